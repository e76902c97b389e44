// The host layer's pieces that are the same on every host.
#include <cerrno>
#include <cstdint>
#include <functional>

#include "support/files.h"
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
    case ETXTBSY: return "文件正被执行";
    case ENOLCK: return "没有可用的锁";
    case EOPNOTSUPP: return "不支持的操作";
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP: return "不支持的操作";
#endif
#ifdef EDQUOT
    case EDQUOT: return "超出磁盘配额";
#endif
    case EFBIG: return "文件过大";
    case ENAMETOOLONG: return "文件名过长";
    case ELOOP: return "符号链接层数过多";
    case EIO: return "输入/输出错误";
    case EBUSY: return "设备或资源忙";
    case EINVAL: return "参数无效";
    case EMFILE: case ENFILE: return "打开的文件过多";
    case ENOMEM: return "内存不足";
    case EAGAIN: return "资源暂时不可用";
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK: return "资源暂时不可用";
#endif
    case EINTR: return "被信号中断";
    case ENXIO: return "没有这个设备或地址";
    case ENODEV: return "没有这个设备";
    case ENOTEMPTY: return "目录非空";
    case EXDEV: return "不能跨文件系统";
    case EMLINK: return "链接过多";
#ifdef ESTALE
    case ESTALE: return "文件句柄已失效";
#endif
    case EPIPE: return "管道已断开";
    case EBADF: return "文件描述符无效";
    case EFAULT: return "地址无效";
    case EOVERFLOW: return "值过大";
    case ENOSYS: return "功能未实现";
    case ETIMEDOUT: return "操作超时";
    case 宿主::错误_锁等超时: return "另一进程持有它的文件锁,已等 " + std::to_string(宿主::锁等秒) + " 秒";
    case 宿主::错误_无执行权限: return "没有执行权限,也无法加上";
    default: break;
  }
  // A Win32 code that no errno stands for (宿主::Win32错误号).
  if (n >= 10000) {
    switch (n - 10000) {
      case 0: return "系统调用失败";
      case 32: case 33: case 1224: return "文件被占用";
      case 145: return "目录非空";
      case 123: return "文件名无效";
      case 87: return "参数错误";
      case 206: return "路径过长";
      case 995: return "操作中止";
      case 161: return "路径无效";
      case 1295: return "超出磁盘配额";    // where no errno stands for it
      case 1006: return "文件句柄已失效";  // likewise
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
}  // namespace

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

int 新建输出临时(const std::string& 目录部, std::string& 名, const std::function<int(const std::string&)>& 建) {
  清理遗留输出(目录部);
  return 试独占名(目录部 + std::string(临时头) + std::to_string(进程号()) + "-", std::string(临时尾), 名, 建);
}

int Win32错误号(uint32_t 码) {
  switch (码) {
    case 2: case 3: case 15: case 53: case 67: return ENOENT;  // file, path, drive, network path, share
    case 4: return EMFILE;
    case 5: case 65: case 1920: return EACCES;
    case 6: return EBADF;
    case 8: case 14: case 1450: return ENOMEM;
    case 1: case 50: return EOPNOTSUPP;
    // 17, 20, 21 and 28 read as the runtime's table reads them
    case 17: return EEXIST;
    case 19: return EROFS;
    case 20: return ENOTDIR;
    case 21: return EISDIR;
    case 23: case 29: case 30: case 31: case 59: case 64: case 1117: return EIO;
    case 28: case 39: case 112: return ENOSPC;
    case 80: case 183: return EEXIST;
    case 109: case 232: return EPIPE;
    case 111: return ENAMETOOLONG;
    case 120: return ENOSYS;
    case 223: return EFBIG;
    case 267: return ENOTDIR;
    case 1921: return ELOOP;
#ifdef EDQUOT
    case 1295: return EDQUOT;
#endif
#ifdef ESTALE
    case 1006: return ESTALE;
#endif
    default: return 10000 + static_cast<int>(码);
  }
}

int 写出文件(const std::string& 路径, std::span<const uint8_t> 字节, bool 可执行, bool 须能运行) {
  替换文件 f;
  if (const int e = f.开(路径, 可执行, 须能运行)) return e;
  if (const int e = f.写(字节)) return e;
  return f.完成();
}

}  // namespace 宿主
