// The parse cache's directory, file names, entry layout and the two public
// operations.  An entry file is
//   "TKV3", key length (8), key bytes, payload length (8), payload hash (8),
//   payload, "TKV3"
// with all integers little-endian; it is written to a temporary file and
// renamed into place, and a reader validates the whole file before use.
#include "modules/parse_cache.h"

#include <cerrno>
#include <random>

#include "support/key_hash.h"
#include "modules/messages.h"
#include "modules/parse_cache_payload.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/host.h"
#include "support/utf8.h"

// The build identity, generated when the compiler is built.
std::string_view 编译器构建标识();

namespace {

constexpr int64_t 文件上限 = 16777216;
// The file limit less the 32 fixed bytes of an entry (4 + 8 + 8 + 8 + 4): 16777216 - 32 =
// 16777184.
constexpr int64_t 键上限 = 16777184;
// The write bits of group and others: mode 0644 passes, 0664 does not.
constexpr int 写掩码 = 022;
// Stored little-endian, the low byte comes first, so the file shows the letters in reading order.
constexpr uint32_t 魔数 = 'T' | 'K' << 8 | 'V' << 16 | '3' << 24;

// Folds ASCII letters only; bytes of other UTF-8 characters pass unchanged.
std::string 小写正斜杠(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c == '\\') c = '/';
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

int64_t 随机后缀() {
  static std::mt19937_64 源{std::random_device{}()};
  return static_cast<int64_t>(源() % 1000000000);
}

}  // namespace

// ------------------------------------------------------------ directory

std::string 解析缓存_目录() {
  // An empty result means no caching at all. An explicit directory that is refused does not fall
  // back to the default one.
  const std::string v = 环境值("TKC_CACHE_DIR");
  if (v == "0" || v == "off" || v == "无") return {};
  if (!v.empty()) return 解析缓存_显式目录允许(v) ? 解析缓存_私有目录(v) : std::string();
  if constexpr (宿主::是Windows) {
    const std::string 本地 = 环境值("LOCALAPPDATA");
    if (本地.empty()) return {};
    return 解析缓存_私有目录(本地 + "\\tovik\\cache");
  }
  const std::string 家 = 环境值("HOME");
  if (家.empty()) return {};
  return 解析缓存_私有目录(家 + "/.cache/tovik");
}

std::string 解析缓存_私有目录(const std::string& 参数) {
  if (参数.empty()) return {};
  // Any exception, such as a directory that cannot be created, becomes "no cache" and does not
  // stop the compile.
  try {
    std::string 目录 = 参数;
    if constexpr (宿主::是Windows) {
      目录 = 解析缓存_Windows绝对目录(目录);
      if (!解析缓存_显式目录允许(目录)) return {};
    }
    const 文件信息 信 = 取文件信息(目录);
    if (信.种 == 文件信息::缺失) 建目录(目录);
    else if (信.种 != 文件信息::目录) return {};
    if constexpr (宿主::是Windows) {
      // Asked again now that the directory exists.
      if (取文件信息(目录).种 != 文件信息::目录 || !解析缓存_显式目录允许(目录)) return {};
    }
    return 宿主::可信缓存目录(目录) ? 目录 : std::string();
  } catch (...) {
    return {};
  }
}

namespace {
// The pieces between "/", empty ones kept.
std::vector<std::string_view> 分段(std::string_view s) {
  std::vector<std::string_view> r;
  for (;;) {
    const size_t k = s.find('/');
    r.push_back(s.substr(0, k));
    if (k == std::string_view::npos) return r;
    s.remove_prefix(k + 1);
  }
}
// Windows drops trailing dots and spaces from names, so two different spellings could mean one
// directory.
bool 点或空格尾(std::string_view 段) { return !段.empty() && (段.back() == '.' || 段.back() == ' '); }
std::string 正斜杠(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

// Only the user's LOCALAPPDATA directory may hold an explicit cache directory
// on Windows; elsewhere ownership and mode decide alone.
bool 解析缓存_显式目录允许(const std::string& 参数) {
  if constexpr (!宿主::是Windows) return true;
  try {
    const std::string 本地 = 解析缓存_Windows绝对目录(环境值("LOCALAPPDATA"));
    std::string 目录 = 解析缓存_Windows绝对目录(参数);
    if (本地.empty() || 目录.empty() || !解析缓存_规范路径在根内(目录, 本地)) return false;
    const std::optional<std::string> 实本地 = 真实路径(本地);
    if (!实本地) return false;
    int 种 = 取文件信息(目录).种;
    // The directory may not exist yet, so the walk climbs to its nearest existing ancestor and
    // gives up once it would leave the root.
    while (种 == 文件信息::缺失) {
      if (!解析缓存_规范路径在根内(目录, 本地) || 目录 == 本地) return false;
      const size_t k = 目录.rfind('/');
      // In C:/x the last slash is at position 2, so the walk stops before it reaches the bare
      // drive.
      if (k == std::string::npos || 码点位置(目录, k) <= 2) return false;
      目录.resize(k);
      种 = 取文件信息(目录).种;
    }
    if (种 != 文件信息::目录) return false;
    const std::optional<std::string> 实 = 真实路径(目录);
    // Both sides are compared with links resolved, so a link inside LOCALAPPDATA that leads
    // elsewhere is refused.
    return 实 && 解析缓存_规范路径在根内(*实, *实本地);
  } catch (...) {
    return false;
  }
}

std::string 解析缓存_Windows绝对目录(const std::string& 路径) {
  if (路径.empty() || 路径.find('\0') != std::string::npos) return {};
  const std::string s = 正斜杠(路径);
  // After the slashes are turned, these are the Windows device-path prefixes, which bypass normal
  // path handling.
  if (s.starts_with("//?") || s.starts_with("//.")) return {};
  for (std::string_view 段 : 分段(s))
    if (段 != "." && 段 != ".." && 点或空格尾(段)) return {};
  std::string 全 = 正斜杠(宿主::完整路径(路径));
  if (全.empty()) return {};
  const std::vector<std::string_view> 段们 = 分段(全);
  for (size_t i = 0; i < 段们.size(); ++i) {
    const std::string_view 段 = 段们[i];
    if (段.empty()) continue;
    if (点或空格尾(段)) return {};
    // A colon is accepted only in a leading drive piece such as C:. Elsewhere in a Windows path it
    // can name an alternate data stream.
    if (段.find(':') != std::string_view::npos && !(i == 0 && 段.size() == 2 && 段[1] == ':')) return {};
  }
  return 全;
}

bool 解析缓存_规范路径在根内(std::string_view 路径, std::string_view 根) {
  std::string a = 小写正斜杠(路径), r = 小写正斜杠(根);
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  if (r.empty()) return false;
  // The slash check keeps the match on a whole component: root c:/a accepts c:/a/b but not c:/ab.
  return a == r || (a.size() > r.size() && a.starts_with(r) && a[r.size()] == '/');
}

bool 解析缓存_文件安全(const std::string& 路径) {
  const 文件信息 信 = 取文件信息(路径);
  return 信.种 == 文件信息::普通 && 信.属主 == 取有效用户() && !(信.模式 & 写掩码) &&
         信.大小 <= 文件上限;
}

bool 解析缓存_是库路径(std::string_view p) {
  return p.starts_with("#内嵌/标准库/") || p.find("/标准库/") != std::string_view::npos ||
         p.find("\\标准库\\") != std::string_view::npos || p.starts_with("标准库/") ||
         p.starts_with("标准库\\");
}

// ------------------------------------------------------------ names

std::string_view 解析缓存_格式() { return "TKV5"; }

std::string_view 解析缓存_构建标签() { return 编译器构建标识(); }

// The same hash as the dictionary key hash of the generated programs.
int64_t 解析缓存_区间哈希(const uint8_t* 基, int64_t 起, int64_t 止) {
  // An empty or reversed range hashes as length 0; without the test a negative difference would
  // turn into a huge size_t.
  return 常量键::键哈希(基 + 起, 止 > 起 ? static_cast<size_t>(止 - 起) : 0);
}

int64_t 解析缓存_串哈希(std::string_view 文本) {
  return 解析缓存_区间哈希(reinterpret_cast<const uint8_t*>(文本.data()), 0,
                            static_cast<int64_t>(文本.size()));
}

// The build tag and format are in the name, so entries written under another tag or format are not
// looked up. Length and hash only select the file; two texts that share both get one name, and 核对
// settles it by comparing the whole key.
std::string 解析缓存_路径(std::string_view 文本, std::string_view 目录) {
  std::string r(目录);
  r += "/p-";
  r += 解析缓存_构建标签();
  r += '-';
  r += 解析缓存_格式();
  r += '-';
  r += std::to_string(文本.size());
  r += '-';
  r += std::to_string(解析缓存_串哈希(文本));
  r += ".bin";
  return r;
}

// ------------------------------------------------------------ entries

bool 解析缓存_是魔数(const uint8_t* 基, int64_t 位) { return 读下32(基 + 位) == 魔数; }

bool 解析缓存_字节相同(const uint8_t* 甲, const uint8_t* 乙, int64_t 数) {
  int64_t i = 0;
  // Whole words first, then the rest by byte: for 19 bytes, two words and bytes 16 to 18.
  for (; i + 8 <= 数; i += 8)
    if (读下64(甲 + i) != 读下64(乙 + i)) return false;
  for (; i < 数; ++i)
    if (甲[i] != 乙[i]) return false;
  return true;
}

namespace {

// The entry image around a payload that 写 appends; nothing when the key
// or the whole entry is too long or the payload cannot be written.
template <class 写载荷>
std::optional<std::string> 编码(std::string_view 键, 写载荷 写) {
  const int64_t L = static_cast<int64_t>(键.size());
  if (L > 键上限) return std::nullopt;
  字节缓冲 缓(65536);
  缓.添32(魔数);
  缓.添64(L);
  缓.添串(键);
  // The payload's length and hash are unknown until 写 has run, so two zero words hold their place
  // here and are filled in afterwards.
  const int64_t 长位 = 缓.缓长();
  缓.添64(0);
  缓.添64(0);
  const int64_t 起 = 缓.缓长();
  try {
    写(缓);
  } catch (...) {
    return std::nullopt;
  }
  const int64_t 止 = 缓.缓长();
  缓.补64(长位, 止 - 起);
  缓.补64(长位 + 8, 解析缓存_区间哈希(缓.data(), 起, 止));
  缓.添32(魔数);
  if (缓.缓长() > 文件上限) return std::nullopt;
  return 缓.取串();
}

// The payload range of a valid entry image for this key.
std::optional<读游标> 核对(std::string_view 图像, std::string_view 键) {
  const auto* d = reinterpret_cast<const uint8_t*>(图像.data());
  const int64_t T = static_cast<int64_t>(图像.size());
  if (T < 32 || T > 文件上限) return std::nullopt;
  if (!解析缓存_是魔数(d, 0)) return std::nullopt;
  const int64_t L = static_cast<int64_t>(读下64(d + 4));
  // L comes from the file and is bounded before it serves as an offset, which keeps the reads
  // below inside the image.
  if (L < 0 || L > T - 32) return std::nullopt;
  if (L != static_cast<int64_t>(键.size())) return std::nullopt;
  if (!解析缓存_字节相同(d + 12, reinterpret_cast<const uint8_t*>(键.data()), L)) return std::nullopt;
  const int64_t N = static_cast<int64_t>(读下64(d + 12 + L));
  // The payload must fill the file exactly. With T = 100 and L = 5, N has to be 63: the payload
  // runs from 33 to 96 and the closing mark takes the last 4 bytes.
  if (N < 0 || N != T - 32 - L) return std::nullopt;
  if (static_cast<int64_t>(读下64(d + 20 + L)) != 解析缓存_区间哈希(d, 28 + L, 28 + L + N))
    return std::nullopt;
  if (!解析缓存_是魔数(d, 28 + L + N)) return std::nullopt;
  return 读游标{28 + L, 28 + L + N};
}

}  // namespace

std::optional<std::string> 解析缓存_编码(std::string_view 键, const 模块记录& 值) {
  return 编码(键, [&](字节缓冲& 缓) { 载荷_写模块(缓, 值); });
}

std::optional<std::string> 解析缓存_编码值(std::string_view 键, const 缓存值& 值) {
  return 编码(键, [&](字节缓冲& 缓) { 解析缓存_写值(缓, 值, 0); });
}

namespace {

// 留, when given, holds 图像 and is kept by the record for its bodies.
std::unique_ptr<模块记录> 解码于(std::string_view 图像, std::string_view 键, std::shared_ptr<const std::string> 留) {
  std::optional<读游标> 游 = 核对(图像, 键);
  if (!游) return nullptr;
  try {
    // The end is saved first, because the reader is handed the cursor itself. A payload that
    // decodes but leaves bytes over is rejected below.
    const int64_t 止 = 游->止;
    auto m = 载荷_读模块(reinterpret_cast<const uint8_t*>(图像.data()), *游, std::move(留));
    if (游->位 != 止) return nullptr;
    return m;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

std::unique_ptr<模块记录> 解析缓存_解码(std::string_view 图像, std::string_view 键) {
  return 解码于(图像, 键, nullptr);
}

std::unique_ptr<缓存值> 解析缓存_解码值(std::string_view 图像, std::string_view 键) {
  std::optional<读游标> 游 = 核对(图像, 键);
  if (!游) return nullptr;
  try {
    auto v = std::make_unique<缓存值>(
        解析缓存_读值(reinterpret_cast<const uint8_t*>(图像.data()), *游, 0));
    if (游->位 != 游->止 || v->种 != 缓存值::字典) return nullptr;
    int 数组键 = 0;
    // A usable value needs 函数, 语句 and 结构体, each holding an array; a count other than three rejects
    // the entry.
    for (const auto& [k, x] : v->项)
      if ((k == "函数" || k == "语句" || k == "结构体") && x.种 == 缓存值::数组) ++数组键;
    if (数组键 != 3) return nullptr;
    return v;
  } catch (...) {
    return nullptr;
  }
}

std::unique_ptr<模块记录> 解析缓存_取(std::string_view 键, bool 延迟体) {
  const std::string 目录 = 解析缓存_目录();
  if (目录.empty()) return nullptr;
  const std::string 路径 = 解析缓存_路径(键, 目录);
  // This also covers a file that does not exist, which is the ordinary miss.
  if (!解析缓存_文件安全(路径)) {
    删除文件(路径);
    return nullptr;
  }
  std::optional<std::string> 图像 = 宿主::读可信文件(路径, 文件上限);
  if (!图像) return nullptr;
  std::unique_ptr<模块记录> r;
  if (延迟体) {
    // Function bodies left encoded are read later from these bytes, so the image moves into shared
    // storage that the record keeps alive.
    auto 留 = std::make_shared<const std::string>(std::move(*图像));
    r = 解码于(*留, 键, 留);
  } else {
    r = 解析缓存_解码(*图像, 键);
  }
  // An entry that fails to decode is removed, so the next compile does not check it again.
  if (!r) 删除文件(路径);
  return r;
}

bool 解析缓存_存(std::string_view 键, const 模块记录& 值) {
  const std::string 目录 = 解析缓存_目录();
  if (目录.empty()) return false;
  try {
    建目录(目录);
  } catch (...) {
    return false;
  }
  const std::string 路径 = 解析缓存_路径(键, 目录);
  std::optional<std::string> 图像 = 解析缓存_编码(键, 值);
  if (!图像) return false;
  // The temporary file sits beside its target, so the rename stays within one directory and a
  // reader meets no half-written entry. The random suffix keeps parallel compiles off each other's
  // temporaries.
  const std::string 临时 = 路径 + ".tmp-" + std::to_string(随机后缀());
  if (!宿主::新建私有文件(临时, *图像)) return false;
  // Owner-only mode, which passes the write-bit test that 解析缓存_文件安全 makes on the next read.
  设置权限(临时, 0600);
  if (!重命名(临时, 路径)) {
    删除文件(临时);
    return false;
  }
  return true;
}
