// The host layer's pieces that are the same on every host.
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <set>

#include "support/files.h"
#include "support/fs.h"
#include "support/host.h"
#include "support/system.h"

std::string 错误原因(int n) {
  switch (n) {
    case EPERM: return "不允许的操作";
    case ENOENT: return "文件或目录不存在";
    case EACCES: return "权限不足";
    case EEXIST: return "已存在";
    case ENOTDIR: return "不是目录";
    case EISDIR: return "是目录";
    case ENOSPC: return "磁盘空间不足";
    case EROFS: return "只读文件系统";
    default: break;
  }
  // A Win32 code that no errno stands for (windows/text.cpp).
  if (n >= 10000) {
    switch (n - 10000) {
      case 0: return "系统调用失败";
      case 32: case 33: case 1224: return "文件被占用";
      case 145: return "目录非空";
      case 123: return "文件名无效";
      case 87: return "参数错误";
      case 206: return "路径过长";
      case 995: return "操作中止";
      default: return "错误 " + std::to_string(n - 10000);
    }
  }
  return "错误 " + std::to_string(n);
}

namespace 宿主 {

std::vector<std::string> 分命令行(std::string_view s) {
  std::vector<std::string> r;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) return r;
    size_t 起;
    if (s[i] == '"') {
      起 = ++i;
      while (i < s.size() && s[i] != '"') ++i;
      r.emplace_back(s.substr(起, i - 起));
      if (i < s.size()) ++i;
    } else {
      起 = i;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
      r.emplace_back(s.substr(起, i - 起));
    }
  }
}


namespace {
// Calls 建 with 前 + six random letters or digits + 尾 until it answers
// other than EEXIST (at most 100 names); 0 and the name in 名, or the errno
// (EEXIST when every name was taken).
int 试独占名(const std::string& 前, const std::string& 尾, std::string& 名,
            const std::function<int(const std::string&)>& 建) {
  static constexpr char 字[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int 次 = 0; 次 < 100; ++次) {
    const std::string 随机 = 安全随机32();
    if (随机.size() != 32) return EIO;
    std::string 试 = 前;
    for (int i = 0; i < 6; ++i) 试 += 字[static_cast<unsigned char>(随机[i]) % 62];
    试 += 尾;
    const int e = 建(试);
    if (e == EEXIST) continue;
    if (e == 0) 名 = std::move(试);
    return e;
  }
  return EEXIST;
}

constexpr std::string_view 临时头 = ".tovik-", 临时尾 = ".tmp";
std::mutex 自己的锁;
std::set<std::string> 自己的;  // names of this process's open new output files

// By name alone: the random part tells this process's files apart, however
// their directory is spelled.
std::string 文件名部(const std::string& 路径) {
  const size_t i = 路径.find_last_of(是Windows ? "/\\:" : "/");
  return i == std::string::npos ? 路径 : 路径.substr(i + 1);
}

// The pid in the name of a new output file, or 0 for any other name.
uint32_t 输出临时进程号(std::string_view 名) {
  // ".tovik-" digits "-" six letters or digits ".tmp"
  if (!名.starts_with(临时头) || !名.ends_with(临时尾)) return 0;
  名.remove_prefix(临时头.size());
  名.remove_suffix(临时尾.size());
  const size_t 横 = 名.find('-');
  if (横 == std::string_view::npos || 横 == 0 || 横 > 10 || 名.size() - 横 - 1 != 6) return 0;
  uint64_t 号 = 0;
  for (const char c : 名.substr(0, 横)) {
    if (c < '0' || c > '9') return 0;
    号 = 号 * 10 + static_cast<uint64_t>(c - '0');
  }
  for (const char c : 名.substr(横 + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return 0;
  return 号 > 0 && 号 <= UINT32_MAX ? static_cast<uint32_t>(号) : 0;
}
}  // namespace

int 新建输出临时(const std::string& 目录部, std::string& 名, const std::function<int(const std::string&)>& 建) {
  const uint32_t 自己 = 进程号();
  if (const std::optional<std::vector<std::string>> 有 = 列目录(目录部.empty() ? "." : 目录部)) {
    for (const std::string& n : *有) {
      const uint32_t 号 = 输出临时进程号(n);
      if (号 == 0) continue;
      if (号 == 自己) {
        std::lock_guard<std::mutex> 锁(自己的锁);
        if (自己的.contains(n)) continue;
      } else if (进程在跑(号)) {
        continue;
      }
      删除文件(目录部 + n);
    }
  }
  const int e = 试独占名(目录部 + std::string(临时头) + std::to_string(自己) + "-", std::string(临时尾), 名, 建);
  if (e == 0) {
    std::lock_guard<std::mutex> 锁(自己的锁);
    自己的.insert(文件名部(名));
  }
  return e;
}

void 放下输出临时(const std::string& 名) {
  std::lock_guard<std::mutex> 锁(自己的锁);
  自己的.erase(文件名部(名));
}

int 写出文件(const std::string& 路径, std::span<const uint8_t> 字节, bool 可执行) {
  替换文件 f;
  if (const int e = f.开(路径, 可执行)) return e;
  if (const int e = f.写(字节)) return e;
  return f.完成();
}

}  // namespace 宿主
