/*
 * Builds the resource section of a PE image. 资源节 collects icons, version information and manifest
 * in a list, and 资源树 lays that list out as directories by type, id and language, followed by the
 * data. The list holds views of the bytes, so the buffers behind it must live until the tree is
 * written. 资源树 first computes the offsets and then appends the parts; both passes must use the
 * same sizes and order, or the stored offsets point at the wrong bytes.
 */
#include "image/pe_resources.h"

#include <optional>
#include <string>
#include <utility>

#include "image/texts.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 映像 {

// ---- building blocks ----

int64_t 读16(const 字节缓冲& a, int64_t 位置) {
  a.检查位置(位置, 2);
  return int64_t(a[位置]) | int64_t(a[位置 + 1]) << 8;
}

int64_t 读32(const 字节缓冲& a, int64_t 位置) { return int64_t(a.读32(位置)); }

// Counts from the start of the buffer: a length of 10 with 倍数 4 gets two zeros, a length of 12
// gets none.
void 补齐(字节缓冲& a, int64_t 倍数) {
  const int64_t 余 = a.缓长() % 倍数;
  if (余) 补零(a, 倍数 - 余);
}

字节缓冲 宽串(std::string_view 文本) {
  // An input byte yields at most one 16-bit unit, since a surrogate pair takes four bytes, so this
  // capacity suffices.
  字节缓冲 出(2 * static_cast<int64_t>(文本.size()) + 2);
  const size_t n = 文本.size();
  for (size_t i = 0; i < n;) {
    uint32_t c = static_cast<uint8_t>(文本[i]);
    size_t 续 = 0;
    if (c < 0x80) {
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F, 续 = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F, 续 = 2;
    } else {
      c &= 0x07, 续 = 3;
    }
    for (size_t j = 0; j < 续 && i + 1 + j < n; ++j) c = c << 6 | (static_cast<uint8_t>(文本[i + 1 + j]) & 0x3F);
    i += 1 + 续;
    // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into 0xD83D
    // and 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      下16(出, (c >> 10) + 0xD800);
      下16(出, (c & 0x3FF) + 0xDC00);
    } else {
      下16(出, c);
    }
  }
  下16(出, 0);
  return 出;
}

// ---- version information ----

namespace {

// A decimal integer between optional blanks (spaces, tabs), with an optional
// "-"; nothing when the text is anything else or does not fit 64 bits.
std::optional<int64_t> 串转整数(std::string_view t) {
  auto 空白 = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0, n = t.size();
  while (i < n && 空白(t[i])) ++i;
  const bool 负 = i < n && t[i] == '-';
  if (负) ++i;
  const size_t 起 = i;
  uint64_t v = 0;
  for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
    const uint64_t d = static_cast<uint64_t>(t[i] - '0');
    // Tested before multiplying so that nothing wraps. The bound lets v reach 2^63, the magnitude
    // of the smallest int64_t, but not pass it.
    if (v > (uint64_t(INT64_MAX) + 1 - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  if (i == 起) return std::nullopt;
  while (i < n && 空白(t[i])) ++i;
  if (i != n) return std::nullopt;
  // 2^63 is valid only with a minus sign; the unsigned subtraction below then negates it without
  // signed overflow.
  if (!负 && v > uint64_t(INT64_MAX)) return std::nullopt;
  return 负 ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

std::span<const uint8_t> 字节(const 字节缓冲& b) { return b.字节(); }

}  // namespace

// A bad piece does not stop the scan: "1.x.70000.4" gives 1, 0, 0, 4. Pieces after the fourth are
// ignored.
std::array<int64_t, 4> 版本段(std::string_view 文本) {
  std::array<int64_t, 4> r{0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    const size_t 点 = 文本.find('.');
    const std::optional<int64_t> v = 串转整数(文本.substr(0, 点));
    if (v && *v >= 0 && *v <= 0xFFFF) r[i] = *v;
    if (点 == std::string_view::npos) break;
    文本.remove_prefix(点 + 1);
  }
  return r;
}

字节缓冲 版本节点(std::string_view 键, std::span<const uint8_t> 值, int64_t 值长, int64_t 类型,
                  std::span<const 字节缓冲> 子) {
  字节缓冲 a;
  下16(a, 0);  // wLength, once the node is complete
  // Stored as given, because its unit depends on the node: text values count 16-bit units, binary
  // ones bytes.
  下16(a, 值长);
  下16(a, 类型);
  a.合并(宽串(键));
  补齐(a, 4);
  a.添数组(值);
  for (const 字节缓冲& c : 子) {
    // The child was padded relative to its own start, so it has to begin on a multiple of 4 here
    // for its inner alignment to hold.
    补齐(a, 4);
    a.合并(c);
  }
  if (a.缓长() > 0xFFFF) throw 编译错误(std::string(文案::版本信息过长));
  // The length includes the children but not the padding a parent may add after this node.
  改16(a, 0, a.缓长());
  return a;
}

字节缓冲 版本信息(const PE信息& 信息, std::string_view 输出名) {
  const auto 段 = 版本段(信息.版本.value_or("0.0.0.0"));
  const std::string 版本文本 = std::to_string(段[0]) + "." + std::to_string(段[1]) + "." + std::to_string(段[2]) +
                               "." + std::to_string(段[3]);
  const int64_t MS = 段[0] << 16 | 段[1], LS = 段[2] << 16 | 段[3];

  字节缓冲 固定;
  // Thirteen 32-bit fields make the 0x34 bytes announced as the root's value length. File version
  // and product version get the same numbers.
  for (int64_t v : {int64_t(0xFEEF04BD), int64_t(0x00010000), MS, LS, MS, LS, int64_t(0x3F), int64_t(0),
                    int64_t(0x00040004), int64_t(1), int64_t(0), int64_t(0), int64_t(0)})
    下32(固定, v);

  const std::string 输出(输出名);
  const std::string& 产品名 = 信息.产品名 ? *信息.产品名 : 输出;
  std::vector<std::pair<std::string_view, std::string_view>> 项 = {
      {"FileDescription", 信息.说明 ? *信息.说明 : 产品名},
      {"FileVersion", 版本文本},
      {"InternalName", 输出},
      {"OriginalFilename", 信息.原始文件名 ? *信息.原始文件名 : 输出},
      {"ProductName", 产品名},
      {"ProductVersion", 版本文本},
  };
  if (信息.公司 && !信息.公司->empty()) 项.emplace_back("CompanyName", *信息.公司);
  if (信息.版权 && !信息.版权->empty()) 项.emplace_back("LegalCopyright", *信息.版权);

  std::vector<字节缓冲> 串节点;
  串节点.reserve(项.size());
  for (const auto& [键, 文本] : 项) {
    const 字节缓冲 u = 宽串(文本);
    串节点.push_back(版本节点(键, 字节(u), u.缓长() >> 1, 1));
  }
  // The key spells language 0804 and code page 04B0 in hexadecimal and must agree with the
  // Translation pair below.
  const 字节缓冲 串表 = 版本节点("080404B0", {}, 0, 1, 串节点);
  const 字节缓冲 串信息 = 版本节点("StringFileInfo", {}, 0, 1, std::span(&串表, 1));

  字节缓冲 译;
  下16(译, 0x804);
  下16(译, 0x4B0);
  const 字节缓冲 译节点 = 版本节点("Translation", 字节(译), 4, 0);
  const 字节缓冲 变量信息 = 版本节点("VarFileInfo", {}, 0, 1, std::span(&译节点, 1));

  const 字节缓冲 根子[] = {串信息, 变量信息};
  return 版本节点("VS_VERSION_INFO", 字节(固定), 0x34, 0, 根子);
}

// ---- manifest ----

namespace {
constexpr std::string_view 清单文 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <dependency>\n"
    "    <dependentAssembly>\n"
    "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
    "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
    "    </dependentAssembly>\n"
    "  </dependency>\n"
    "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
    "    <security>\n"
    "      <requestedPrivileges>\n"
    "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
    "      </requestedPrivileges>\n"
    "    </security>\n"
    "  </trustInfo>\n"
    "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"
    "    <application>\n"
    "      <supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>\n"
    "      <supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>\n"
    "      <supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\n"
    "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\n"
    "    </application>\n"
    "  </compatibility>\n"
    "</assembly>\n";
}  // namespace

std::string_view 清单文本() { return 清单文; }

字节缓冲 清单() {
  字节缓冲 a(static_cast<int64_t>(清单文.size()));
  a.添串(清单文);
  return a;
}

// ---- icons ----

图标资源 读图标(const std::string& 路径) {
  auto 失败 = [&](std::string_view 前) { throw 编译错误(std::string(前) + 路径 + std::string(文案::图标后)); };
  字节缓冲 d;
  {
    const std::string 文 = 读文件(路径);
    d.保留(static_cast<int64_t>(文.size()));
    d.添串(文);
  }
  const int64_t 长 = d.缓长();
  // The length test comes first so that the six header bytes can be read.
  if (长 < 6 || 读16(d, 0) != 0 || 读16(d, 2) != 1) 失败(文案::图标无效前);
  const int64_t n = 读16(d, 4);
  if (n == 0 || 6 + 16 * n > 长) 失败(文案::图标目录损坏前);

  图标资源 r;
  r.组.保留(6 + 14 * n);
  下16(r.组, 0);
  下16(r.组, 1);
  下16(r.组, n);
  r.图们.reserve(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    const int64_t e = 6 + 16 * k;
    const int64_t 大小 = 读32(d, e + 8), 偏移 = 读32(d, e + 12);
    // Both values are widened to 64 bits before the addition, so the sum cannot wrap.
    if (偏移 + 大小 > 长) 失败(文案::图标越界前);
    r.图们.emplace_back(d.data() + 偏移, d.data() + 偏移 + 大小);
    // A group entry shares the first 12 bytes of the file's 16-byte entry, then holds a 16-bit
    // resource id instead of a 32-bit offset. The id must match the one 资源节 gives the image.
    r.组.添数组({d.data() + e, 12});
    下16(r.组, k + 1);
  }
  return r;
}

// ---- directory tree ----

namespace {
void 目录头(字节缓冲& 出, int64_t 项数) {
  for (int i = 0; i < 3; ++i) 下32(出, 0);  // characteristics, time stamp, versions
  下16(出, 0);                             // named entries
  下16(出, 项数);
}
}  // namespace

字节组 资源树(std::span<const 资源项> 列表, int64_t 节RVA) {
  // Types in order of first appearance, each with its resources.
  std::vector<int64_t> 类型序;
  std::vector<std::vector<size_t>> 组;
  for (size_t i = 0; i < 列表.size(); ++i) {
    size_t t = 0;
    while (t < 类型序.size() && 类型序[t] != 列表[i].类型) ++t;
    if (t == 类型序.size()) {
      类型序.push_back(列表[i].类型);
      组.emplace_back();
    }
    组[t].push_back(i);
  }

  const size_t n = 列表.size();
  std::vector<int64_t> 名录(类型序.size()), 语录(n), 数据项(n), 数据位(n);
  // Sizing pass: a directory takes 16 bytes plus 8 per entry, so a language directory with its
  // single entry takes 24. Four resources of four types need 48 for the root, 96 for the id
  // directories, 96 for the languages and 64 for the data entries, which puts the first data at
  // 304.
  int64_t 计 = 16 + 8 * static_cast<int64_t>(类型序.size());
  for (size_t t = 0; t < 类型序.size(); ++t) {
    名录[t] = 计;
    计 += 16 + 8 * static_cast<int64_t>(组[t].size());
  }
  for (size_t r = 0; r < n; ++r) 语录[r] = 计, 计 += 24;
  for (size_t r = 0; r < n; ++r) 数据项[r] = 计, 计 += 16;
  for (size_t r = 0; r < n; ++r) {
    计 = (计 + 7) & ~int64_t(7);
    数据位[r] = 计;
    计 += static_cast<int64_t>(列表[r].数据.size());
  }

  字节缓冲 出(计);
  目录头(出, static_cast<int64_t>(类型序.size()));
  for (size_t t = 0; t < 类型序.size(); ++t) {
    下32(出, 类型序[t]);
    // The high bit marks an offset to a further directory; without it, as in the language entries,
    // the offset leads to a data entry.
    下32(出, 0x80000000 | 名录[t]);
  }
  size_t 下一 = 0;  // language directories are handed out in the order written
  for (size_t t = 0; t < 类型序.size(); ++t) {
    目录头(出, static_cast<int64_t>(组[t].size()));
    for (size_t r : 组[t]) {
      下32(出, 列表[r].号);
      // Language directory r leads to resource r of the list, while this counter follows the
      // grouped order. The two agree only if each type's entries stand together in the list.
      下32(出, 0x80000000 | 语录[下一++]);
    }
  }
  for (size_t r = 0; r < n; ++r) {
    目录头(出, 1);
    下32(出, 0x804);
    下32(出, 数据项[r]);
  }
  for (size_t r = 0; r < n; ++r) {
    // Data entries hold an RVA, unlike the directories, whose offsets count from the start of the
    // section.
    下32(出, 节RVA + 数据位[r]);
    下32(出, static_cast<int64_t>(列表[r].数据.size()));
    下32(出, 0);
    下32(出, 0);
  }
  for (size_t r = 0; r < n; ++r) {
    // Repeats the rounding to 8 of the sizing pass.
    补齐(出, 8);
    出.添数组(列表[r].数据);
  }
  return std::move(出).取出();
}

// ---- section ----

std::string_view 基名(std::string_view 路径) {
  // "out/app.exe" gives "app.exe"; a path ending in a separator gives an empty name.
  const size_t 斜 = 路径.find_last_of("/\\");
  return 斜 == std::string_view::npos ? 路径 : 路径.substr(斜 + 1);
}

字节组 资源节(PE信息& 信息, int64_t 节RVA) {
  const std::string 名(基名(信息.出路径 ? std::string_view(*信息.出路径) : std::string_view("program.exe")));
  // Has to happen before 版本信息 reads the field, and keeps the extension that is cut from 输出名 below.
  if (!信息.原始文件名 || 信息.原始文件名->empty()) 信息.原始文件名 = 名;
  std::string_view 输出名 = 名;
  if (输出名.ends_with(".exe") || 输出名.ends_with(".EXE")) 输出名.remove_suffix(4);

  std::vector<资源项> 列表;
  // Declared outside the branch because the list keeps views into its images until 资源树 has copied
  // them.
  std::optional<图标资源> 图;
  if (信息.图标 && !信息.图标->empty()) {
    图 = 读图标(*信息.图标);
    // Types are added in ascending order, 3, 14, 16, 24, as a resource directory requires.
    for (size_t k = 0; k < 图->图们.size(); ++k) 列表.push_back({3, static_cast<int64_t>(k) + 1, 图->图们[k]});
    列表.push_back({14, 1, 字节(图->组)});
  }
  const 字节缓冲 版 = 版本信息(信息, 输出名);
  const 字节缓冲 清 = 清单();
  列表.push_back({16, 1, 字节(版)});
  列表.push_back({24, 1, 字节(清)});
  return 资源树(列表, 节RVA);
}

}  // namespace 映像
