// The install layout: the executable's path, the directory part of a path and
// the install root found from the install manifest.
#include "modules/install_layout.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "support/files.h"
#include "support/fs.h"
#include "support/host.h"
#include "support/utf8.h"

namespace 安装布局 {

namespace {

// Just enough JSON to read a manifest: the whole text must be one valid JSON
// value (nesting at most 128 deep, integers within 64 bits); the members
// "product" and "schema" of a top-level object are kept, the last one when a
// name repeats.
class 清单读取 {
 public:
  explicit 清单读取(std::string_view s) : s_(s) {}

  // The top level must be an object, and anything but white space after it makes the text invalid.
  // The results are meaningful only when this returns true.
  bool 读(std::optional<std::string>& 产品, std::optional<double>& 模式) {
    空白();
    if (!对象(&产品, &模式)) return false;
    空白();
    return i_ == s_.size();
  }

 private:
  void 空白() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool 字面(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  // Reads exactly four hex digits, high digit first: "00e9" gives 233. The cursor may stop midway
  // on failure, which is harmless because the whole parse then fails.
  bool 十六(uint32_t& v) {
    if (i_ + 4 > s_.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s_[i_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }
  // Expects the cursor on the opening quote and leaves it after the closing one. 出 is written only
  // on success; null means validate and skip.
  bool 串(std::string* 出) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    std::string o;
    while (i_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') {
        if (出) *出 = std::move(o);
        return true;
      }
      if (c < 0x20) return false;
      if (c != '\\') {
        o += static_cast<char>(c);
        continue;
      }
      if (i_ >= s_.size()) return false;
      char e = s_[i_++];
      switch (e) {
        case '"': o += '"'; break;
        case '\\': o += '\\'; break;
        case '/': o += '/'; break;
        case 'b': o += '\b'; break;
        case 'f': o += '\f'; break;
        case 'n': o += '\n'; break;
        case 'r': o += '\r'; break;
        case 't': o += '\t'; break;
        case 'u': {
          uint32_t v;
          if (!十六(v)) return false;
          if (v >= 0xD800 && v < 0xDC00 && s_.substr(i_, 2) == "\\u") {
            i_ += 2;
            uint32_t lo;
            if (!十六(lo) || lo < 0xDC00 || lo >= 0xE000) return false;
            v = 0x10000 + ((v - 0xD800) << 10) + (lo - 0xDC00);
          }
          追加UTF8(o, v);
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool 数(double* 出) {
    size_t 起 = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    auto 位 = [&] {
      size_t a = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ > a;
    };
    if (!位()) return false;
    bool 整 = true;
    if (i_ < s_.size() && s_[i_] == '.') {
      整 = false;
      ++i_;
      if (!位()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      整 = false;
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!位()) return false;
    }
    const std::string_view 文 = s_.substr(起, i_ - 起);
    // Without a fraction or exponent the value must fit int64_t: 9223372036854775808 fails in
    // from_chars. Other forms go through strtod and skip this range test.
    if (整) {
      int64_t v;
      const auto r = std::from_chars(文.data(), 文.data() + 文.size(), v);
      if (r.ec != std::errc()) return false;
      if (出) *出 = static_cast<double>(v);
      return true;
    }
    // strtod needs a terminating zero, which a view into the manifest does not provide, hence the
    // copy.
    if (出) *出 = std::strtod(std::string(文).c_str(), nullptr);
    return true;
  }
  static constexpr int 最深 = 128;

  // Chooses the parser by the first character; whatever matches no other case is tried as a
  // number, which fails without a digit. 深 is the depth an array or object starting here would
  // have.
  bool 值(int 深) {
    空白();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '{') return 对象(nullptr, nullptr, 深);
    if (c == '[') {
      // Bounds the recursion: the 128th nested array is accepted, the 129th refused. Scalars are
      // not counted.
      if (深 > 最深) return false;
      ++i_;
      空白();
      if (i_ < s_.size() && s_[i_] == ']') {
        ++i_;
        return true;
      }
      for (;;) {
        if (!值(深 + 1)) return false;
        空白();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        if (i_ < s_.size() && s_[i_] == ']') {
          ++i_;
          return true;
        }
        return false;
      }
    }
    if (c == '"') return 串(nullptr);
    if (c == 't') return 字面("true");
    if (c == 'f') return 字面("false");
    if (c == 'n') return 字面("null");
    return 数(nullptr);
  }
  // 深: how many arrays and objects this one is nested in, itself included.
  bool 对象(std::optional<std::string>* 产品, std::optional<double>* 模式, int 深 = 1) {
    if (深 > 最深 || i_ >= s_.size() || s_[i_] != '{') return false;
    ++i_;
    空白();
    if (i_ < s_.size() && s_[i_] == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      空白();
      std::string 键;
      if (!串(&键)) return false;
      空白();
      if (i_ >= s_.size() || s_[i_] != ':') return false;
      ++i_;
      空白();
      // The value is first validated as any JSON, then read again from here if its member is
      // wanted, so a value of the wrong type does not make the manifest invalid.
      size_t 起 = i_;
      if (!值(深 + 1)) return false;
      // 值 passes null for both outputs, so members of nested objects with these names are ignored.
      if (产品 && 键 == "product") {
        std::string v;
        size_t 后 = i_;
        i_ = 起;
        if (串(&v)) *产品 = v;
        else 产品->reset();
        // The cursor returns to the end of the validated value, wherever the second read stopped.
        i_ = 后;
      } else if (模式 && 键 == "schema") {
        double v;
        size_t 后 = i_;
        i_ = 起;
        if (s_[i_] != '"' && 数(&v)) *模式 = v;
        else 模式->reset();
        i_ = 后;
      }
      空白();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < s_.size() && s_[i_] == '}') {
        ++i_;
        return true;
      }
      return false;
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::string 实际程序路径() {
  std::string p = 宿主::执行文件路径();
  return p.empty() ? 程序路径() : p;
}

// The separator is kept so that a file name can be appended directly: "/opt/bin/x" gives
// "/opt/bin/".
std::string 父目录(std::string_view 路径) {
  std::string q(路径);
  for (char& c : q)
    if (c == '\\') c = '/';
  const std::size_t i = q.rfind('/');
  if (i == std::string::npos) return {};
  q.resize(i + 1);
  return q;
}

bool 清单合格(std::string_view 文本) {
  std::optional<std::string> 产品;
  std::optional<double> 模式;
  if (!清单读取(文本).读(产品, 模式)) return false;
  // The number is compared as a double, so a schema written 1.0 or 1e0 qualifies as well as 1.
  return 产品 && *产品 == "tovik" && 模式 && *模式 == 1.0;
}

std::string 根自(std::string_view 程序) {
  const std::string d = 父目录(程序);
  if (d.empty()) return {};
  // The executable's own directory is tried before its parent. For "/opt/bin/x" these are
  // "/opt/bin/" and "/opt/bin/../", which 真实路径 later resolves.
  for (const std::string& c : {d, d + "../"}) {
    const std::string 清单 = c + "tovik-install.json";
    if (!文件存在(清单)) continue;
    try {
      if (!清单合格(读文件(清单))) continue;
    } catch (...) {
      // A manifest that cannot be read counts as no match, so the search goes on to the parent
      // directory.
      continue;
    }
    if (std::optional<std::string> 实 = 真实路径(c)) {
      for (char& ch : *实)
        if (ch == '\\') ch = '/';
      return *实;
    }
  }
  return {};
}

std::string 根() { return 根自(实际程序路径()); }

std::string 默认包根() {
  std::string r = 根();
  if (!r.empty()) return r;
  // Cleared so that the message below cannot report an error number left by an earlier call.
  errno = 0;
  if (std::optional<std::string> 实 = 真实路径(".")) return *实;
  throw std::runtime_error("无法解析路径「.」(" + 错误原因(errno) + ")");
}

}  // namespace 安装布局
