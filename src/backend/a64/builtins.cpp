// The raw system call with its number translation, and the emitter
// operations of printing and 长度.
#include <algorithm>
#include <array>
#include <iterator>

#include "backend/a64/backend.h"
#include "backend/a64/messages.h"
#include "support/abi.h"
#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "middle/messages.h"
#include "support/compile_error.h"

namespace a64 {

namespace {

constexpr int64_t AT_FDCWD = -100;
constexpr int64_t 无此调用 = -38;  // -ENOSYS

// The x86-64 numbers that the AArch64 emission rewrites into calls of
// another shape; each loads its own AArch64 number.
constexpr int64_t 改写号[] = {2, 21, 22, 33, 43, 57, 83, 84, 87, 89, 201, 7};

// x86-64 number, AArch64 number
constexpr std::pair<int16_t, int16_t> 调用对[] = {
    {0, 63}, {1, 64}, {3, 57}, {5, 80},              // read write close fstat
    {8, 62}, {9, 222}, {10, 226}, {11, 215},         // lseek mmap mprotect munmap
    {12, 214}, {13, 134}, {14, 135}, {15, 139},      // brk rt_sigaction rt_sigprocmask rt_sigreturn
    {16, 29}, {17, 67}, {18, 68}, {19, 65},          // ioctl pread64 pwrite64 readv
    {20, 66}, {24, 124}, {25, 216}, {26, 227},       // writev sched_yield mremap msync
    {27, 232}, {28, 233}, {29, 194}, {30, 196},      // mincore madvise shmget shmat
    {31, 195}, {32, 23}, {35, 101}, {36, 102},       // shmctl dup nanosleep getitimer
    {38, 103}, {39, 172}, {40, 71}, {41, 198},       // setitimer getpid sendfile socket
    {42, 203}, {44, 206}, {45, 207},                 // connect sendto recvfrom
    {46, 211}, {47, 212}, {48, 210}, {49, 200},      // sendmsg recvmsg shutdown bind
    {50, 201}, {51, 204}, {52, 205}, {53, 199},      // listen getsockname getpeername socketpair
    {54, 208}, {55, 209}, {59, 221}, {60, 93},       // setsockopt getsockopt execve exit
    {61, 260}, {62, 129}, {63, 160}, {64, 190},      // wait4 kill uname semget
    {65, 193}, {66, 191}, {67, 197}, {68, 186},      // semop semctl shmdt msgget
    {69, 189}, {70, 188}, {71, 187}, {72, 25},       // msgsnd msgrcv msgctl fcntl
    {73, 32}, {74, 82}, {75, 83}, {76, 45},          // flock fsync fdatasync truncate
    {77, 46}, {79, 17}, {80, 49}, {81, 50},          // ftruncate getcwd chdir fchdir
    {91, 52}, {93, 55}, {95, 166}, {96, 169},        // fchmod fchown umask gettimeofday
    {97, 163}, {98, 165}, {99, 179}, {100, 153},     // getrlimit getrusage sysinfo times
    {101, 117}, {102, 174}, {103, 116}, {104, 176},  // ptrace getuid syslog getgid
    {105, 146}, {106, 144}, {107, 175}, {108, 177},  // setuid setgid geteuid getegid
    {109, 154}, {110, 173}, {112, 157}, {113, 145},  // setpgid getppid setsid setreuid
    {114, 143}, {115, 158}, {116, 159}, {117, 147},  // setregid getgroups setgroups setresuid
    {118, 148}, {119, 149}, {120, 150}, {121, 155},  // getresuid setresgid getresgid getpgid
    {122, 151}, {123, 152}, {124, 156}, {125, 90},   // setfsuid setfsgid getsid capget
    {126, 91}, {127, 136}, {128, 137}, {129, 138},   // capset rt_sigpending rt_sigtimedwait rt_sigqueueinfo
    {130, 133}, {131, 132}, {135, 92}, {137, 43},    // rt_sigsuspend sigaltstack personality statfs
    {138, 44}, {140, 141}, {141, 140}, {142, 118},   // fstatfs getpriority setpriority sched_setparam
    {143, 121}, {144, 119}, {145, 120},              // sched_getparam sched_setscheduler sched_getscheduler
    {146, 125}, {147, 126},                          // sched_get_priority_max sched_get_priority_min
    {148, 127}, {149, 228}, {150, 229}, {151, 230},  // sched_rr_get_interval mlock munlock mlockall
    {152, 231}, {153, 58}, {155, 41}, {157, 167},    // munlockall vhangup pivot_root prctl
    {159, 171}, {160, 164}, {161, 51}, {162, 81},    // adjtimex setrlimit chroot sync
    {163, 89}, {164, 170}, {165, 40}, {166, 39},     // acct settimeofday mount umount2
    {167, 224}, {168, 225}, {169, 142}, {170, 161},  // swapon swapoff reboot sethostname
    {171, 162}, {175, 105}, {176, 106}, {179, 60},   // setdomainname init_module delete_module quotactl
    {180, 42}, {186, 178}, {187, 213}, {188, 5},     // nfsservctl gettid readahead setxattr
    {189, 6}, {190, 7}, {191, 8}, {192, 9},          // lsetxattr fsetxattr getxattr lgetxattr
    {193, 10}, {194, 11}, {195, 12}, {196, 13},      // fgetxattr listxattr llistxattr flistxattr
    {197, 14}, {198, 15}, {199, 16}, {200, 130},     // removexattr lremovexattr fremovexattr tkill
    {202, 98}, {203, 122}, {204, 123}, {206, 0},     // futex sched_setaffinity sched_getaffinity io_setup
    {207, 1}, {208, 4}, {209, 2}, {210, 3},          // io_destroy io_getevents io_submit io_cancel
    {212, 18}, {216, 234}, {217, 61}, {218, 96},     // lookup_dcookie remap_file_pages getdents64 set_tid_address
    {219, 128}, {220, 192}, {221, 223}, {222, 107},  // restart_syscall semtimedop fadvise64 timer_create
    {223, 110}, {224, 108}, {225, 109}, {226, 111},  // timer_settime timer_gettime timer_getoverrun timer_delete
    {227, 112}, {228, 113}, {229, 114}, {230, 115},  // clock_settime clock_gettime clock_getres clock_nanosleep
    {231, 94}, {233, 21}, {234, 131}, {237, 235},    // exit_group epoll_ctl tgkill mbind
    {238, 237}, {239, 236}, {240, 180}, {241, 181},  // set_mempolicy get_mempolicy mq_open mq_unlink
    {242, 182}, {243, 183}, {244, 184}, {245, 185},  // mq_timedsend mq_timedreceive mq_notify mq_getsetattr
    {246, 104}, {247, 95}, {248, 217}, {249, 218},   // kexec_load waitid add_key request_key
    {250, 219}, {251, 30}, {252, 31}, {254, 27},     // keyctl ioprio_set ioprio_get inotify_add_watch
    {255, 28}, {256, 238}, {257, 56}, {258, 34},     // inotify_rm_watch migrate_pages openat mkdirat
    {259, 33}, {260, 54}, {262, 79}, {263, 35},      // mknodat fchownat newfstatat unlinkat
    {264, 38}, {265, 37}, {266, 36}, {267, 78},      // renameat linkat symlinkat readlinkat
    {268, 53}, {269, 48}, {270, 72}, {271, 73},      // fchmodat faccessat pselect6 ppoll
    {272, 97}, {273, 99}, {274, 100}, {275, 76},     // unshare set_robust_list get_robust_list splice
    {276, 77}, {277, 84}, {278, 75}, {279, 239},     // tee sync_file_range vmsplice move_pages
    {280, 88}, {281, 22}, {283, 85}, {285, 47},      // utimensat epoll_pwait timerfd_create fallocate
    {286, 86}, {287, 87}, {288, 242}, {289, 74},     // timerfd_settime timerfd_gettime accept4 signalfd4
    {290, 19}, {291, 20}, {292, 24}, {293, 59},      // eventfd2 epoll_create1 dup3 pipe2
    {294, 26}, {295, 69}, {296, 70}, {297, 240},     // inotify_init1 preadv pwritev rt_tgsigqueueinfo
    {298, 241}, {299, 243}, {300, 262}, {301, 263},  // perf_event_open recvmmsg fanotify_init fanotify_mark
    {302, 261}, {303, 264}, {304, 265}, {305, 266},  // prlimit64 name_to_handle_at open_by_handle_at clock_adjtime
    {306, 267}, {307, 269}, {308, 268}, {309, 168},  // syncfs sendmmsg setns getcpu
    {310, 270}, {311, 271}, {312, 272}, {313, 273},  // process_vm_readv process_vm_writev kcmp finit_module
    {314, 274}, {315, 275}, {316, 276}, {317, 277},  // sched_setattr sched_getattr renameat2 seccomp
    {318, 278}, {319, 279}, {320, 294}, {321, 280},  // getrandom memfd_create kexec_file_load bpf
    {322, 281}, {323, 282}, {324, 283}, {325, 284},  // execveat userfaultfd membarrier mlock2
    {326, 285}, {327, 286}, {328, 287}, {329, 288},  // copy_file_range preadv2 pwritev2 pkey_mprotect
    {330, 289}, {331, 290}, {332, 291}, {333, 292},  // pkey_alloc pkey_free statx io_pgetevents
    {334, 293}, {424, 424}, {425, 425}, {426, 426},  // rseq pidfd_send_signal io_uring_setup io_uring_enter
    {427, 427}, {428, 428}, {429, 429}, {430, 430},  // io_uring_register open_tree move_mount fsopen
    {431, 431}, {432, 432}, {433, 433}, {434, 434},  // fsconfig fsmount fspick pidfd_open
    {435, 435}, {436, 436}, {437, 437}, {438, 438},  // clone3 close_range openat2 pidfd_getfd
    {439, 439}, {440, 440}, {441, 441}, {442, 442},  // faccessat2 process_madvise epoll_pwait2 mount_setattr
    {443, 443}, {444, 444}, {445, 445},              // quotactl_fd landlock_create_ruleset landlock_add_rule
    {446, 446}, {447, 447}, {448, 448},              // landlock_restrict_self memfd_secret process_mrelease
    {449, 449}, {450, 450},                          // futex_waitv set_mempolicy_home_node
};

constexpr int64_t 调用表长 = [] {
  int64_t n = 0;
  for (auto [x, a] : 调用对) n = std::max<int64_t>(n, x + 1);
  return n;
}();

// The AArch64 number at each x86-64 number, -1 where there is none: the
// compile-time translation and, as int16 words in the data pool, the one of
// rt原系统.
constexpr std::array<int16_t, 调用表长> 调用表 = [] {
  std::array<int16_t, 调用表长> t{};
  t.fill(-1);
  for (auto [x, a] : 调用对) t[x] = a;
  return t;
}();

}  // namespace

bool 系统调用改写(int64_t x86号) {
  return std::find(std::begin(改写号), std::end(改写号), x86号) != std::end(改写号);
}

// Linux x86-64 system-call numbers, which the runtime text and programs use on
// both Linux targets, and the AArch64 numbers of the same calls: every x86-64
// call that AArch64 Linux has, under the same name.  The rewritten numbers are
// no keys, and neither is clone, whose last two arguments AArch64 takes in the
// other order.
std::optional<int64_t> 系统调用号(int64_t x86号) {
  if (x86号 < 0 || x86号 >= 调用表长 || 调用表[x86号] < 0) return std::nullopt;
  return 调用表[x86号];
}

// ---------------------------------------------------------------- emitter: printing, 长度

void 原生a64后端::发写串(int64_t 串偏) {
  移数据绝对(1, 串偏);
  调用("rt写串");
}

void 原生a64后端::发错误写串(int64_t 串偏) {
  移数据绝对(1, 串偏);
  调用("rt错误写串");
}

void 原生a64后端::载取载址字(int64_t 偏) { 出内存(1, 1, 偏); }

// ---------------------------------------------------------------- the raw primitives

bool 原生a64后端::是本端内置调用(std::string_view 名) { return 内置名::a64是内置调用(名); }

bool 原生a64后端::生成本端原语(const 调用节点* n, std::string_view 名) {
  return 生成原语(n, 名);
}

// ---------------------------------------------------------------- raw system calls

// 原系统(number, a1, ..., a6) with Linux x86-64 numbers: a literal number is
// translated, and the calls that AArch64 Linux has only in another form are
// rewritten, here; any other number at run time, by rt原系统.
void 原生a64后端::发原系统(const 调用节点* n, const int64_t* s) {
  const bool 字面号 = n->参数[0]->种 == 节点种::INT;
  const int64_t x86号 = 字面号 ? *整规则::字面整(n->参数[0]) : -1;
  // A literal number without an AArch64 counterpart would reach another call.
  std::optional<int64_t> a64号;
  if (字面号 && !系统调用改写(x86号) && !(a64号 = 系统调用号(x86号))) 报错(n->行, a64消息::无对应系统调用(x86号));
  for (int k = 1; k <= 6; ++k) 出槽(k - 1, s[k] + 8);
  if (字面号 && 系统调用改写(x86号)) {
    发改写调用(x86号);
  } else if (字面号) {
    移64(8, *a64号);
    系统调用();
  } else {
    出槽(8, s[0] + 8);
    调用("rt原系统");
    要原系统例程 = true;
  }
  移寄存器(1, 0);
  移64(0, 1);
}

// The call of a rewritten x86-64 number in the form AArch64 Linux has, with
// the arguments in x0-x5 as the x86-64 call takes them; the result in x0.  The
// kernel keeps every register but x0.
void 原生a64后端::发改写调用(int64_t x86号) {
  switch (x86号) {
    case 2:   // open → openat
    case 89:  // readlink → readlinkat
      移寄存器(3, 2);
      [[fallthrough]];
    case 21:  // access → faccessat
    case 83:  // mkdir → mkdirat
      移寄存器(2, 1);
      移寄存器(1, 0);
      移64(0, AT_FDCWD);
      移64(8, x86号 == 2 ? 56 : x86号 == 89 ? 78 : x86号 == 21 ? 48 : 34);
      系统调用();
      break;
    case 84:  // rmdir → unlinkat with AT_REMOVEDIR
    case 87:  // unlink → unlinkat
      移寄存器(1, 0);
      移64(2, x86号 == 84 ? 0x200 : 0);
      移64(0, AT_FDCWD);
      移64(8, 35);
      系统调用();
      break;
    case 22:  // pipe → pipe2
      移64(1, 0);
      移64(8, 59);
      系统调用();
      break;
    case 33: {  // dup2 → dup3, which refuses equal descriptors
      // dup2(fd, fd) is fd when fd is open, else -EBADF: fcntl(fd, F_GETFD)
      标签 异 = 新标号("dup2异"), 结 = 新标号("dup2结");
      比较(0, 1);
      条件近跳(NE, 异);
      移寄存器(9, 0);
      移64(1, 1);
      移64(8, 25);
      系统调用();
      测试(0);
      条件近跳(LT, 结);
      移寄存器(0, 9);
      跳(结);
      落标(异);
      移64(2, 0);
      移64(8, 24);
      系统调用();
      落标(结);
      break;
    }
    case 43:  // accept → accept4
      移64(3, 0);
      移64(8, 242);
      系统调用();
      break;
    case 57:  // fork → clone(SIGCHLD)
      移64(0, 17);
      移64(1, 0);
      移64(2, 0);
      移64(3, 0);
      移64(4, 0);
      移64(8, 220);
      系统调用();
      break;
    case 201:  // time → the seconds of clock_gettime(CLOCK_REALTIME)
      减栈(16);
      移64(0, 0);
      加立即(1, 31, 0);
      移64(8, 113);
      系统调用();
      出栈槽(0, 0);
      加栈(16);
      break;
    case 7: {  // poll → ppoll with the timeout in milliseconds as a timespec
      标签 无超 = 新标号("poll无超"), 超结 = 新标号("poll超结");
      减栈(16);
      移寄存器(9, 2);
      测试(9);
      条件近跳(LT, 无超);
      移64(10, 1000);
      除(11, 9, 10);
      乘(12, 11, 10);
      减(12, 9, 12);
      移64(13, 1000000);
      乘(12, 12, 13);
      入栈槽(0, 11);
      入栈槽(8, 12);
      加立即(2, 31, 0);
      跳(超结);
      落标(无超);
      移64(2, 0);
      落标(超结);
      移64(3, 0);
      移64(4, 0);
      移64(8, 73);
      系统调用();
      加栈(16);
      break;
    }
  }
}

// rt原系统: the call whose x86-64 number is in x8 and arguments in x0-x5,
// translated through the table and rewritten as 发原系统 does for a literal;
// the kernel's result in x0, -ENOSYS for a number without an AArch64 call.
void 原生a64后端::生成原系统例程() {
  数据对齐();
  const int64_t 表偏 = 数据.缓长();
  for (int16_t a : 调用表) 数据.添16(a);
  标签 无 = 新标号("原系统无");
  constexpr size_t 改数 = std::size(改写号);
  标签 改[改数];
  for (标签& L : 改) L = 新标号("原系统改");

  落标("rt原系统");
  比较立即(8, 调用表长 - 1);
  条件近跳(HI, 无);  // unsigned: negative numbers too
  移数据绝对(10, 表偏);
  出内存有号16倍寄存(11, 10, 8);
  测试(11);
  条件近跳(LT, 无);
  移寄存器(8, 11);
  系统调用();
  返回指令();
  // No table entry: a rewritten number, else no call.
  落标(无);
  for (size_t i = 0; i < 改数; ++i) {
    比较立即(8, 改写号[i]);
    条件近跳(EQ, 改[i]);
  }
  移64(0, 无此调用);
  返回指令();
  for (size_t i = 0; i < 改数; ++i) {
    落标(改[i]);
    发改写调用(改写号[i]);
    返回指令();
  }
}

}  // namespace a64
