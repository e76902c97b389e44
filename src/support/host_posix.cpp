// The host layer on Linux.
#include "support/host.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

extern char** environ;

#include "support/console.h"
#include "support/fs.h"

namespace 宿主 {

std::string 完整路径(const std::string&) { return {}; }

std::vector<std::string> 命令行参数(int argc, char** argv) { return {argv, argv + argc}; }

namespace {

constexpr size_t 保护长 = size_t{1} << 20;  // inaccessible below the stack
uintptr_t 栈底 = 0;                        // lowest usable address of the big stack
std::string_view 耗尽文本;
constexpr size_t 备用栈长 = 64 * 1024;

struct 任务 {
  int (*主)(void*);
  void* 参;
  int 码 = 0;
};

void* 跑(void* p) {
  auto* t = static_cast<任务*>(p);
  // The fault handler needs a stack of its own on the thread that faults:
  // mapped for this thread and, before it ends, switched off and unmapped
  // here (a sanitizer runtime unmaps whatever alternate stack a thread
  // still has when it exits).
  void* 备栈 = ::mmap(nullptr, 备用栈长, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  bool 装上 = false;
  if (备栈 != MAP_FAILED) {
    stack_t 备{};
    备.ss_sp = 备栈;
    备.ss_size = 备用栈长;
    装上 = ::sigaltstack(&备, nullptr) == 0;
    if (!装上) ::munmap(备栈, 备用栈长);
  }
  t->码 = t->主(t->参);
  if (装上) {
    stack_t 关{};
    关.ss_flags = SS_DISABLE;
    ::sigaltstack(&关, nullptr);
    ::munmap(备栈, 备用栈长);
  }
  return nullptr;
}

void 段错误(int 号, siginfo_t* 信息, void*) {
  const auto a = reinterpret_cast<uintptr_t>(信息->si_addr);
  if (栈底 && a < 栈底 && a + 保护长 >= 栈底) {
    [[maybe_unused]] ssize_t r = ::write(2, 耗尽文本.data(), 耗尽文本.size());
    ::_exit(1);
  }
  ::signal(号, SIG_DFL);
  ::raise(号);
}

// Maps a stack of 长 bytes (reserved, committed only as it is touched) with
// an inaccessible guard area below it; nullptr when the mapping fails.
void* 建栈(size_t 长) {
  void* p = ::mmap(nullptr, 长 + 保护长, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  ::mprotect(p, 保护长, PROT_NONE);
  return static_cast<char*>(p) + 保护长;
}

}  // namespace

int 大栈运行(int (*主)(void*), void* 参, std::string_view 栈耗尽) {
  任务 t{主, 参};
  耗尽文本 = 栈耗尽;
  for (const size_t 长 : {size_t{2} << 30, size_t{512} << 20}) {
    void* 栈 = 建栈(长);
    if (!栈) continue;
    pthread_attr_t 属性;
    ::pthread_attr_init(&属性);
    ::pthread_attr_setstack(&属性, 栈, 长);
    struct sigaction 动作 {};
    动作.sa_sigaction = 段错误;
    动作.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&动作.sa_mask);
    ::sigaction(SIGSEGV, &动作, nullptr);
    栈底 = reinterpret_cast<uintptr_t>(栈);
    pthread_t 线;
    if (::pthread_create(&线, &属性, 跑, &t) == 0) {
      ::pthread_attr_destroy(&属性);
      ::pthread_join(线, nullptr);
      return t.码;
    }
    ::pthread_attr_destroy(&属性);
    栈底 = 0;
    ::munmap(static_cast<char*>(栈) - 保护长, 长 + 保护长);
  }
  跑(&t);
  return t.码;
}

bool 线程启动(线程& t, size_t 栈长, void* (*入口)(void*), void* 参) {
  void* p = ::mmap(nullptr, 栈长, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (p == MAP_FAILED) return false;
  ::mprotect(p, 保护长, PROT_NONE);
  pthread_attr_t 属性;
  ::pthread_attr_init(&属性);
  ::pthread_attr_setstack(&属性, static_cast<char*>(p) + 保护长, 栈长 - 保护长);
  pthread_t 线;
  const bool 好 = ::pthread_create(&线, &属性, 入口, 参) == 0;
  ::pthread_attr_destroy(&属性);
  if (!好) {
    ::munmap(p, 栈长);
    return false;
  }
  t.柄 = static_cast<uintptr_t>(线);
  t.栈 = p;
  t.在 = true;
  return true;
}

void 线程汇合(线程& t, size_t 栈长) {
  if (!t.在) return;
  ::pthread_join(static_cast<pthread_t>(t.柄), nullptr);
  ::munmap(t.栈, 栈长);
  t = {};
}

uint32_t 进程号() { return static_cast<uint32_t>(::getpid()); }

void 设环境变量(const char* 名, const std::string& 值) {
  if (值.empty()) ::unsetenv(名);
  else ::setenv(名, 值.c_str(), 1);
}

std::optional<int64_t> 启动并等待(const std::string& 程序, const std::vector<std::string>& 参数) {
  std::vector<char*> 向量;
  for (const std::string& a : 参数) 向量.push_back(const_cast<char*>(a.c_str()));
  向量.push_back(nullptr);
  // A failed exec reports its errno through a pipe that a successful one closes.
  int 管[2];
  if (::pipe2(管, O_CLOEXEC) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t 子 = ::fork();
  if (子 < 0) {
    const int e = errno;
    ::close(管[0]);
    ::close(管[1]);
    errno = e;
    return std::nullopt;
  }
  if (子 == 0) {
    ::close(管[0]);
    ::execve(程序.c_str(), 向量.data(), environ);
    const int e = errno;
    [[maybe_unused]] ssize_t w = ::write(管[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(管[1]);
  int 错号 = 0;
  ssize_t n;
  while ((n = ::read(管[0], &错号, sizeof 错号)) < 0 && errno == EINTR) {
  }
  ::close(管[0]);
  int 状态 = 0;
  while (::waitpid(子, &状态, 0) < 0)
    if (errno != EINTR) break;
  if (n == static_cast<ssize_t>(sizeof 错号)) {
    errno = 错号;
    return std::nullopt;
  }
  return WIFEXITED(状态) ? WEXITSTATUS(状态) : 1;
}

std::string 执行文件路径() {
  char 缓[32768];
  const ssize_t n = ::readlink("/proc/self/exe", 缓, sizeof 缓);
  if (n > 0 && n < static_cast<ssize_t>(sizeof 缓)) return std::string(缓, static_cast<size_t>(n));
  return {};
}

namespace {
bool 含零(const std::string& s) { return s.find('\0') != std::string::npos; }
}  // namespace

bool 建目录独占(const std::string& 路径) {
  // One exclusive step; mkdir never follows a link at the last component.
  return !含零(路径) && ::mkdir(路径.c_str(), 0700) == 0;
}

void 删除会话文件(const std::string& 目录, const std::vector<std::string>& 文件) {
  const int fd = ::open(目录.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const std::string 前缀 = 目录 + "/";
  for (const std::string& f : 文件) {
    if (含零(f)) continue;
    if (f.size() > 前缀.size() && f.starts_with(前缀) &&
        f.find('/', 前缀.size()) == std::string::npos) {
      if (fd >= 0) ::unlinkat(fd, f.c_str() + 前缀.size(), 0);
    } else {
      ::unlink(f.c_str());
    }
  }
  if (fd >= 0) ::close(fd);
}

bool 删除目录(const std::string& 路径) { return !含零(路径) && ::rmdir(路径.c_str()) == 0; }

std::optional<std::vector<std::string>> 列目录(const std::string& 目录) {
  DIR* d = 含零(目录) ? nullptr : ::opendir(目录.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> 名;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") 名.push_back(std::move(n));
  }
  ::closedir(d);
  return 名;
}

namespace {
// Judges the directory through a descriptor that refuses a link, so a name
// swapped for a link after the open changes nothing: a directory owned by
// the effective user (and, with 无写, without group or other write bits),
// whose mode is then set to 0700.  With 须成 the new mode must hold.
bool 私有化目录(const std::string& 路径, bool 无写, bool 须成) {
  const int fd = ::open(路径.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool 好 = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            !(无写 && (st.st_mode & 022));
  if (好) {
    const bool 改 = ::fchmod(fd, 0700) == 0;
    if (须成) 好 = 改 && ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == 0700;
  }
  ::close(fd);
  return 好;
}
}  // namespace

bool 设为私有目录(const std::string& 路径) { return 私有化目录(路径, false, true); }
bool 可信缓存目录(const std::string& 路径) { return 私有化目录(路径, true, false); }

bool 新建私有文件(const std::string& 路径, std::string_view 内容) {
  const int fd = ::open(路径.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool 好 = 写满并关闭(fd, 内容);
  if (!好) ::unlink(路径.c_str());
  return 好;
}

std::optional<std::string> 读可信文件(const std::string& 路径, int64_t 上限) {
  const int fd = ::open(路径.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> r;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<int64_t>(st.st_uid) == 取有效用户() &&
      !(st.st_mode & 022) && st.st_size <= 上限) {
    std::string 内容(static_cast<size_t>(st.st_size), '\0');
    size_t 已读 = 0;
    while (已读 < 内容.size()) {
      const ssize_t n = ::read(fd, 内容.data() + 已读, 内容.size() - 已读);
      if (n <= 0) break;
      已读 += static_cast<size_t>(n);
    }
    内容.resize(已读);
    r = std::move(内容);
  }
  ::close(fd);
  return r;
}

namespace {
// Where an output at the path goes: the regular file to replace (a link to
// one is followed), or nothing when it is to be written in place.
std::optional<std::string> 替换目标(const std::string& 路径) {
  struct stat st;
  if (::lstat(路径.c_str(), &st) != 0) return errno == ENOENT ? std::optional(路径) : std::nullopt;
  if (S_ISREG(st.st_mode)) return 路径;
  char 实[PATH_MAX];
  if (!S_ISLNK(st.st_mode) || ::stat(路径.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      !::realpath(路径.c_str(), 实))
    return std::nullopt;
  return std::string(实);
}

// The directory part of the path with its last slash; empty for a bare name.
std::string 目录部(const std::string& 路径) {
  const size_t i = 路径.rfind('/');
  return i == std::string::npos ? std::string() : 路径.substr(0, i + 1);
}

// Writes all of the bytes: 0, or the errno (ENOSPC for a write that makes
// no progress).
int 写满(int fd, const void* 字节, size_t 长) {
  const char* p = static_cast<const char*>(字节);
  while (长 > 0) {
    const ssize_t n = ::write(fd, p, 长);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    p += n;
    长 -= static_cast<size_t>(n);
  }
  return 0;
}

// A flock that the file system does not provide (some network file systems).
bool 无锁可用(int e) { return e == ENOLCK || e == EOPNOTSUPP || e == EINVAL; }

// Whether the descriptor's file is still the one at the name (relative to
// the directory descriptor 目, not following a link).
bool 仍在原名(int fd, int 目, const char* 名) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::fstatat(目, 名, &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

constexpr auto 锁等上限 = std::chrono::seconds(锁等秒);

// For a regular file written in place: takes its exclusive lock, trying for
// at most 锁等秒 seconds with a growing back-off and saying once on standard
// error what it waits for.  0 (also where the file system has no flock), the
// errno, or 错误_锁等超时.
int 锁住就地(int fd, const std::string& 名) {
  const auto 起 = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration 歇 = std::chrono::milliseconds(10);
  bool 说过 = false;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    const int e = errno;
    if (e == EINTR) continue;
    if (无锁可用(e)) return 0;
    if (e != EWOULDBLOCK) return e;
    const auto 已等 = std::chrono::steady_clock::now() - 起;
    if (已等 >= 锁等上限) return 错误_锁等超时;
    if (!说过) {
      写标准错误("等待另一进程放开「" + 名 + "」的文件锁……\n");
      说过 = true;
    }
    std::this_thread::sleep_for(std::min(歇, 锁等上限 - 已等));
    歇 = std::min<std::chrono::steady_clock::duration>(歇 * 2, std::chrono::milliseconds(500));
  }
}

mode_t 掩码() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Readies a regular file for writing in place before any of its bytes
// changes: its lock, then for an output marked executable the execute bits
// 标记可执行 would give (refused, with 须能运行, when they cannot be added),
// then its length (旧长).  0, or why it may not be written.
int 就地准备(int fd, const std::string& 名, bool 可执行, bool 须能运行, int64_t& 旧长) {
  if (const int e = 锁住就地(fd, 名)) return e;
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  const mode_t 要 = 0111 & ~掩码();
  if (可执行 && (st.st_mode & 要) != 要 && ::fchmod(fd, (st.st_mode & 07777) | 要) != 0 && 须能运行)
    return 错误_无执行权限;
  旧长 = st.st_size;
  return 0;
}

// Writes zeros from 从 up to 到; 0, or the errno.
int 写零(int fd, int64_t 从, int64_t 到) {
  static const char 零[1 << 16] = {};
  while (从 < 到) {
    const ssize_t n = ::pwrite(fd, 零, static_cast<size_t>(std::min<int64_t>(sizeof 零, 到 - 从)), 从);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    从 += n;
  }
  return 0;
}

// Reserves the blocks of a file written in place from 已备 up to 长 before
// any of its bytes is overwritten, and moves 已备 on.  Where the file system
// cannot reserve, the part past the old end (旧长) is written with zeros
// instead.  On a failure the file keeps its old bytes and length: 0, or the
// errno.
int 就地预留(int fd, int64_t& 已备, int64_t 长, int64_t 旧长) {
  if (长 <= 已备) return 0;
  int e;
  while ((e = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 已备, 长 - 已备) == 0 ? 0 : errno) == EINTR) {
  }
  if (e == EOPNOTSUPP || e == ENOSYS) e = 写零(fd, std::max(已备, 旧长), 长);
  if (!e) {
    已备 = 长;
    return 0;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size != 旧长)
    while (::ftruncate(fd, 旧长) != 0 && errno == EINTR) {
    }
  return e;
}

// Writes the bytes over a file in place from its start and cuts it to their
// length; 0, or the errno.
int 就地写完(int fd, const void* 字节, size_t 长) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  if (const int e = 写满(fd, 字节, 长)) return e;
  while (::ftruncate(fd, static_cast<off_t>(长)) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

// The content of the file: 0, or the errno.
int 读全(const std::string& 路径, std::string& 内容) {
  const int fd = ::open(路径.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int e = 0;
  char 块[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, 块, sizeof 块);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) e = errno;
    if (n <= 0) break;
    内容.append(块, static_cast<size_t>(n));
  }
  ::close(fd);
  return e;
}

// Copies the complete new file over the old one in place, for a target that
// may be written but not replaced (名 as the user gave it): 0, or the errno.
int 就地复制(const std::string& 新, const std::string& 终, const std::string& 名, bool 可执行, bool 须能运行) {
  const int 出 = ::open(终.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (出 < 0) return errno;
  int64_t 旧长 = 0, 已备 = 0;
  std::string 内容;
  int e = 就地准备(出, 名, 可执行, 须能运行, 旧长);
  if (!e) e = 读全(新, 内容);
  if (!e) e = 就地预留(出, 已备, static_cast<int64_t>(内容.size()), 旧长);
  if (!e) e = 就地写完(出, 内容.data(), 内容.size());
  if (::close(出) != 0 && !e && errno != EINTR) e = errno;
  return e;
}
}  // namespace

void 清理遗留输出(const std::string& 目录部) {
  DIR* d = 含零(目录部) ? nullptr : ::opendir(目录部.empty() ? "." : 目录部.c_str());
  if (!d) return;
  const int 目 = ::dirfd(d);
  static std::mutex 锁;
  static std::set<std::pair<dev_t, ino_t>> 已清理;
  struct stat st;
  bool 首次 = ::fstat(目, &st) == 0;
  if (首次) {
    std::lock_guard<std::mutex> 守(锁);
    首次 = 已清理.insert({st.st_dev, st.st_ino}).second;
  }
  if (!首次) {
    ::closedir(d);
    return;
  }
  std::vector<std::string> 名;
  while (const dirent* e = ::readdir(d))
    if (输出临时进程号(e->d_name)) 名.emplace_back(e->d_name);
  // A compile holds the lock of its new file until the rename, in whatever
  // pid namespace it runs: one that can be locked at once was left behind.
  for (const std::string& n : 名) {
    const int f = ::openat(目, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f < 0) continue;
    int r;
    while ((r = ::flock(f, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0 && 仍在原名(f, 目, n.c_str())) ::unlinkat(目, n.c_str(), 0);
    ::close(f);
  }
  ::closedir(d);
}

替换文件::~替换文件() {
  if (!新_.empty()) ::unlink(新_.c_str());  // while its lock still holds
  if (柄_ >= 0) ::close(static_cast<int>(柄_));
}

int 替换文件::开(const std::string& 目标, bool 可执行, bool 须能运行) {
  名_ = 目标;
  可执行_ = 可执行;
  须能运行_ = 须能运行;
  const mode_t 模式 = 可执行 ? 0755 : 0644;
  if (const std::optional<std::string> 终 = 替换目标(目标)) {
    终_ = *终;
    int fd = -1;
    const int e = 新建输出临时(目录部(终_), 新_, [&](const std::string& 名) {
      fd = ::open(名.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 模式);
      if (fd < 0) return errno;
      // Locked until the rename, so no other compile takes it for a
      // leftover.  One that locked it first and removed it leaves a name
      // that is gone: then another name.
      int l = 0;
      while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        if (!无锁可用(errno)) l = errno;
        break;
      }
      if (!l && !仍在原名(fd, AT_FDCWD, 名.c_str())) l = EEXIST;
      if (l) {
        ::close(fd);
        fd = -1;
      }
      return l;
    });
    if (e == 0) {
      柄_ = fd;
      return 0;
    }
    if (e != EACCES && e != EPERM) return e;
  }
  终_ = 目标;
  // Cut to its length only at the end, under the lock: a second compile
  // truncating now would leave the tail of one output after the other.
  const int fd = ::open(目标.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 模式);
  if (fd < 0) return errno;
  柄_ = fd;
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return 0;  // a device or a pipe takes the bytes as they come
  就地_ = true;
  return 就地准备(fd, 名_, 可执行_, 须能运行_, 旧长_);
}

int 替换文件::写(std::span<const uint8_t> 字节) {
  if (柄_ < 0) return EBADF;
  const int fd = static_cast<int>(柄_);
  if (!就地_) return 写满(fd, 字节.data(), 字节.size());
  待写_.insert(待写_.end(), 字节.begin(), 字节.end());
  const int e = 就地预留(fd, 已备_, static_cast<int64_t>(待写_.size()), 旧长_);
  if (e) ::close(static_cast<int>(std::exchange(柄_, -1)));  // the old file stays as it was
  return e;
}

int 替换文件::完成() {
  if (柄_ < 0) return EBADF;
  const int fd = static_cast<int>(std::exchange(柄_, -1));
  if (新_.empty()) {
    int e = 就地_ ? 就地写完(fd, 待写_.data(), 待写_.size()) : 0;
    if (::close(fd) != 0 && !e && errno != EINTR) e = errno;
    待写_ = {};
    return e;
  }
  // A second descriptor keeps the lock until the rename; closing the first
  // reports what a network file system had not written yet.
  const int 锁 = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  int e = 锁 < 0 ? errno : 0;
  if (::close(fd) != 0 && !e && errno != EINTR) e = errno;
  if (!e && ::rename(新_.c_str(), 终_.c_str()) == 0) {
    ::close(锁);
    新_.clear();
    return 0;
  }
  if (!e) {
    e = errno;
    // A sticky directory keeps another user's file from being replaced; one
    // that may be written is written in place, as linkers do.
    if (e == EPERM || e == EACCES) e = 就地复制(新_, 终_, 名_, 可执行_, 须能运行_);
  }
  ::unlink(新_.c_str());
  if (锁 >= 0) ::close(锁);
  新_.clear();
  return e;
}

void 标记可执行(const std::string& 路径) {
  struct stat st;
  if (::stat(路径.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  ::chmod(路径.c_str(), (st.st_mode & 07777) | (0111 & ~掩码()));
}

}  // namespace 宿主
