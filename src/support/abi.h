// Fixed numbers shared by generated code, the runtime text and the image
// writers: global-area offsets, frame-record slots and image addresses.
#pragma once
#include <cstdint>

namespace 生成abi {

// ---- global area (offsets from its base) ----
inline constexpr int64_t 全局_堆顶 = 0x0;          // bump cursor of the current heap chunk; 0 before the first
inline constexpr int64_t 全局_映射末端 = 0x8;      // end of the current heap chunk
inline constexpr int64_t 全局_处理链头 = 0x10;     // handler chain head while no coroutine is current
inline constexpr int64_t 全局_异常标 = 0x18;       // pending exception tag, the same fallback
inline constexpr int64_t 全局_异常载 = 0x20;       // pending exception payload, the same fallback
inline constexpr int64_t 全局_调试字节 = 0xC0;     // one-byte output buffer of rt调试写
inline constexpr int64_t 全局_标准输入 = 0xE0;     // PE: standard handles from GetStdHandle
inline constexpr int64_t 全局_标准输出 = 0xE8;
inline constexpr int64_t 全局_标准错误 = 0xF0;
inline constexpr int64_t 全局_主结果标 = 0x120;    // the main coroutine's result pair
inline constexpr int64_t 全局_主结果载 = 0x128;
inline constexpr int64_t 全局_主协程 = 0x130;      // the main coroutine's record
inline constexpr int64_t 全局_累计分配字节 = 0x160; // running total of rounded allocation sizes
inline constexpr int64_t 全局_表基 = 0x168;        // the collector's allocation table, 0 until made
inline constexpr int64_t 全局_PE堆顶 = 0x1D8;      // PE: bump cursor of the current arena; 0 before the first
inline constexpr int64_t 全局_PE堆末 = 0x1E0;      // PE: end of the current arena
inline constexpr int64_t 全局_分配锁 = 0x8050;     // allocation lock: 0 free, 1 held
inline constexpr int64_t 全局_主线程栈 = 0x8058;   // stack pointer of the main thread
inline constexpr int64_t 全局_GC请求 = 0x8060;     // non-zero while a stop-the-world collection is requested
inline constexpr int64_t 全局_复用块大小 = 0x8070; // size of the block the free lists gave last
inline constexpr int64_t 全局_堆块链 = 0x8220;     // shared library: head of the heap chunk chain
inline constexpr int64_t 全局_分配起 = 0x9000;    // first word handed out to modules
inline constexpr int64_t 全局_根区长 = 0x40000;   // words below are GC roots
inline constexpr int64_t 全局_缓存起 = 0x40000;   // inline-cache pairs from here
inline constexpr int64_t 全局_动态导入槽 = 0x300000; // dynamically linked ELF: dlopen, dlsym, dlerror words
inline constexpr int64_t 全局_共享库导入槽 = -0x3E00; // shared object: the same three words, before the global area
inline constexpr int64_t 全局_主工作者 = 0x8078;  // worker 0's record; a shared library's thread word
inline constexpr int64_t 全局_线程槽PE = 0x8090;  // PE: the TLS index of the thread word
inline constexpr int64_t 全局_线程字就绪 = 0x80E8; // 1 once the first thread word is set

// ---- collector's allocation table ----
inline constexpr int64_t 表_空闲块数 = 0x28;       // blocks on all free lists together

// ---- value tags (rax of a value pair) ----
inline constexpr int64_t 标_空标记 = 0;   // internal empty marker
inline constexpr int64_t 标_整数 = 1;
inline constexpr int64_t 标_布尔 = 2;
inline constexpr int64_t 标_串 = 3;
inline constexpr int64_t 标_数组 = 4;
inline constexpr int64_t 标_字典 = 5;     // dictionaries, struct and class instances
inline constexpr int64_t 标_浮点 = 6;
inline constexpr int64_t 标_函数 = 7;
inline constexpr int64_t 标_指针 = 8;     // pointers and coroutine handles
inline constexpr int64_t 标_通道 = 9;
inline constexpr int64_t 标_空 = 10;      // nil

// ---- records (offsets from the payload address) ----
inline constexpr int64_t 串_字节数 = 0;     // flat string: byte count (a rope sets bit 63)
inline constexpr int64_t 串_字节 = 0x10;    // flat string: the UTF-8 bytes
inline constexpr int64_t 数组_长度 = 0;
inline constexpr int64_t 字典_条目数 = 0;
inline constexpr int64_t 字典_原型指针 = 0x18;

// ---- handler record of a try statement (offsets from its address) ----
inline constexpr int64_t 处理_前链 = 0;
inline constexpr int64_t 处理_rbp = 8;
inline constexpr int64_t 处理_rsp = 0x10;
inline constexpr int64_t 处理_恢复 = 0x18;

// ---- frame record (offsets from rbp) ----
inline constexpr int64_t 帧_魔数 = -0x10;
inline constexpr int64_t 帧_当前行 = -0x40;

// ---- heap of the Linux x86-64 allocator ----
inline constexpr int64_t 堆_首块长 = 0x4000000;   // first heap chunk, 64 MiB
inline constexpr int64_t 堆_扩块长 = 0x10000000;  // least growth chunk, 256 MiB
inline constexpr int64_t 堆_块头长 = 0x20;        // shared library: chunk header

// ---- image addresses ----
inline constexpr int64_t ELF装载基 = 0x400000;
inline constexpr int64_t ELF全局基 = 0x10000000;
inline constexpr int64_t ELF头长_静态 = 176;
inline constexpr int64_t ELF头长_动态 = 512;      // dynamically linked executables and shared objects
inline constexpr int64_t ELF共享库代码基 = 0x200; // virtual address of a shared object's code
inline constexpr int64_t PE映像基 = 0x140000000;
inline constexpr int64_t PE代码RVA = 0x1000;
inline constexpr int64_t PE导入表偏 = 0x2240;     // import address table, from the read-only section
inline constexpr int64_t PE数据偏 = 0x2d00;       // data area, from the read-only section

}  // namespace 生成abi

namespace 生成abi {

// Alignment of image offsets and addresses upward.
constexpr int64_t 对齐16(int64_t n) { return (n + 15) & ~int64_t(15); }
constexpr int64_t 对齐4k(int64_t n) { return (n + 4095) & ~int64_t(4095); }

}  // namespace 生成abi

// ---- layouts the runtime text relies on ----
namespace 生成abi {

// global-area slots
inline constexpr int64_t 全局_协程创建数 = 0x70;
inline constexpr int64_t 全局_协程链头 = 0x188;   // list of all coroutine records
inline constexpr int64_t 全局_控制台模式字 = 0x198; // GetConsoleMode's output word
inline constexpr int64_t 全局_随机种子 = 0x1D0;   // state of the pseudo-random generator, 0 until seeded
inline constexpr int64_t 全局_已写字 = 0x1E8;     // WriteConsoleW's count word
inline constexpr int64_t 全局_终端设置 = 0x250;   // 60 bytes: TCGETS buffer and raw-mode copy
inline constexpr int64_t 全局_后备捕获区 = 0x6000; // capture area while no coroutine is current
inline constexpr int64_t 全局_工作者数 = 0x8020;
inline constexpr int64_t 全局_工作者表 = 0x8028;
inline constexpr int64_t 全局_调度已启动 = 0x8048;
inline constexpr int64_t 全局_强制单工作者 = 0x8088; // read when the scheduler counts its workers
inline constexpr int64_t 全局_后备错误字节 = 0x80F8; // standard-error byte while no worker is known
inline constexpr int64_t 全局_打印锁 = 0x8F00;
// PE: the Winsock function table (18 addresses of ws2_32.dll) and its ready flag
inline constexpr int64_t 全局_网络表 = 0x1F0;
inline constexpr int64_t 全局_网络就绪 = 0x1F8;
// network client: the per-socket timeout table (0 until made) and the
// once-only warning flag of an unknown TOVIK_DNS value
inline constexpr int64_t 全局_网限时表 = 0x200;
inline constexpr int64_t 全局_DNS警告 = 0x290;
inline constexpr int64_t 全局_网限时锁 = 0x298;  // spin lock of the table: 0 free, else the holder coroutine (1 before start-up)
// PE: the thread's last-error value (TEB+0x68) right after the latest 原调用指针
inline constexpr int64_t 全局_Win末错 = 0x2A0;

// the collector's, the scheduler lock's and the stop-the-world slots
inline constexpr int64_t 全局_表项数 = 0x170;     // next entry index, holes included (atomic add)
inline constexpr int64_t 全局_表容量 = 0x178;     // 3,000,000
inline constexpr int64_t 全局_登记字节 = 0x180;   // registered bytes, stacks included (atomic)
inline constexpr int64_t 全局_栈字节 = 0x190;     // of 0x180, the bytes of coroutine stacks
inline constexpr int64_t 全局_调度锁 = 0x8000;
inline constexpr int64_t 全局_停稳数 = 0x8010;    // workers counted as stopped
inline constexpr int64_t 全局_停世发起者 = 0x8018; // initiator's worker index, -1 after a stop
inline constexpr int64_t 全局_工作代际 = 0x8030;  // wait word of idle hubs and of stopped workers
inline constexpr int64_t 全局_停稳计数代 = 0x8038; // wait word of the initiator
inline constexpr int64_t 全局_停世代 = 0x80A0;    // incremented by every initiator
inline constexpr int64_t 全局_等待函数 = 0x80B0;  // WaitOnAddress
inline constexpr int64_t 全局_全唤醒函数 = 0x80B8; // WakeByAddressAll
inline constexpr int64_t 全局_单唤醒函数 = 0x80C0; // WakeByAddressSingle
inline constexpr int64_t 全局_等待模块 = 0x80C8;  // kernelbase.dll, 0 until resolved
inline constexpr int64_t 全局_停世操作 = 0x8120;  // 0 collect, 1 only compact the table
inline constexpr int64_t 全局_栈批 = 0x8130;      // Linux stack batch with free slots

// the scheduler's slots
inline constexpr int64_t 全局_环境向量 = 0x38;    // Linux: envp as the entry found it
// operating-system layer: the argument vector the Linux entry found
inline constexpr int64_t 全局_参数个数 = 0x28;    // argc, 0 in Windows images
inline constexpr int64_t 全局_参数向量 = 0x30;    // argv
inline constexpr int64_t 全局_普通队头 = 0x60;    // ready queues: head and tail words
inline constexpr int64_t 全局_协程完成数 = 0x78;
inline constexpr int64_t 全局_高队头 = 0x8100;
inline constexpr int64_t 全局_低队头 = 0x8110;
inline constexpr int64_t 全局_睡眠队头 = 0x8040; // sorted by wake-up time
inline constexpr int64_t 全局_时钟暂存 = 0x80D0;  // 16 bytes, before the scheduler starts
inline constexpr int64_t 全局_死锁已报 = 0x80E0;
inline constexpr int64_t 全局_单工作者请求 = 0x80F0; // written by the entry of single-worker builds

// AArch64, dynamically linked programs only: the thread block's address,
// which their set-thread-base primitive writes in place of TPIDR_EL0
inline constexpr int64_t 全局_动态线程基 = 0x80F8;

// console input: end-of-input flag, one-byte read buffer, SIGINT action
// record (32 bytes), poll record, raw-mode flag and saved terminal settings
inline constexpr int64_t 全局_输入结束 = 0x40;
inline constexpr int64_t 全局_读字节 = 0x100;
inline constexpr int64_t 全局_信号动作 = 0x1A0;
inline constexpr int64_t 全局_轮询记录 = 0x1C0;
inline constexpr int64_t 全局_原始模式 = 0x208;
inline constexpr int64_t 全局_保存终端 = 0x210;

// shared libraries: the words of the library bridge (x86/library_bridge.cpp)
// and the runtime's library call path (runtime/20_共享库.tk)
inline constexpr int64_t 全局_普通队尾 = 0x68;
inline constexpr int64_t 全局_高队尾 = 0x8108;
inline constexpr int64_t 全局_低队尾 = 0x8118;
inline constexpr int64_t 全局_回收中 = 0x8008;    // the collector's active flag
inline constexpr int64_t 全局_库锁 = 0x8210;      // 0 free, 1 held by the thread inside a call
inline constexpr int64_t 全局_库主人 = 0x8218;    // thread id of that thread
inline constexpr int64_t 全局_库已毒 = 0x8228;    // 1 once a fatal error was recorded
inline constexpr int64_t 全局_库当前错 = 0x8230;  // the calling thread's text buffer during a call
inline constexpr int64_t 全局_库错链 = 0x8238;    // per-thread error nodes
inline constexpr int64_t 全局_库止栈 = 0x8240;    // rsp and rbp of lib:invoke at the runtime call
inline constexpr int64_t 全局_库止帧 = 0x8248;
inline constexpr int64_t 全局_库状态 = 0x8260;    // 0 new, 1 initialising, 2 ready
inline constexpr int64_t 全局_库空串 = 0x82F8;
inline constexpr int64_t 全局_库毒文 = 0x8300;    // 1024 bytes: the text that poisoned the library

// every global slot the runtime text addresses
inline constexpr int64_t 运行时全局槽[] = {
    全局_处理链头, 全局_异常标,     全局_异常载,     全局_协程创建数, 全局_标准输出,
    全局_标准错误, 全局_主协程,     全局_协程链头,   全局_控制台模式字, 全局_已写字,
    全局_终端设置, 全局_后备捕获区, 全局_工作者数,   全局_工作者表,   全局_调度已启动,
    全局_主工作者, 全局_线程槽PE,   全局_线程字就绪, 全局_后备错误字节, 全局_打印锁,
    全局_表基,     全局_表项数,     全局_表容量,     全局_登记字节,   全局_栈字节,
    全局_调度锁,   全局_停稳数,     全局_停世发起者, 全局_工作代际,   全局_停稳计数代,
    全局_分配锁,   全局_GC请求,     全局_复用块大小, 全局_停世代,     全局_等待函数,
    全局_全唤醒函数, 全局_单唤醒函数, 全局_等待模块, 全局_停世操作,   全局_栈批,
    全局_随机种子,
    全局_环境向量, 全局_协程完成数, 全局_主结果标, 全局_主结果载, 全局_睡眠队头, 全局_主线程栈,
    全局_强制单工作者, 全局_时钟暂存, 全局_死锁已报, 全局_单工作者请求,
    全局_根区长,  // end of the collector's scan of the global area
    // scheduler: the ready-queue heads idle hubs poll while they spin
    全局_高队头, 全局_普通队头, 全局_低队头,
    // operating-system layer
    全局_参数个数, 全局_参数向量,
    // console input
    全局_输入结束, 全局_读字节, 全局_信号动作, 全局_轮询记录, 全局_原始模式, 全局_保存终端,
    // network client
    全局_网限时表, 全局_DNS警告, 全局_网限时锁, 全局_Win末错,
    // shared libraries: the call path's reset of the scheduler, its state word
    全局_普通队尾, 全局_高队尾, 全局_低队尾, 全局_回收中, 全局_库状态,
};

// strings: a flat record is [byte count][code points][bytes]; a rope node is
// [bit 63 | total bytes][total code points][left][right]
inline constexpr int64_t 串_码点数 = 8;
inline constexpr int64_t 绳_左 = 0x10;
inline constexpr int64_t 绳_右 = 0x18;
inline constexpr int64_t 绳节点长 = 32;
inline constexpr int64_t 串_扁平上限 = 64;      // a longer concatenation becomes a rope
// strings: a rope's right part may be an append buffer, [bit 63 | bit 62 |
// bytes written][capacity][bytes]; the rope owns its first (total - left
// total) bytes, and appends go in place while the written count is exactly that
inline constexpr int64_t 续写区_标志 = 0x4000000000000000;
inline constexpr int64_t 续写区_容量 = 8;
inline constexpr int64_t 续写区最大容量 = 4080;  // one 4096-byte block
inline constexpr int64_t 续写片上限 = 1024;      // a longer piece makes a plain rope node

// arrays: [length][capacity][element buffer of 16-byte pairs]
inline constexpr int64_t 数组_容量 = 8;
inline constexpr int64_t 数组_缓冲 = 0x10;
inline constexpr int64_t 数组对象长 = 24;
inline constexpr int64_t 数组最小容量 = 4;

// dictionaries: [count][capacity][entries][prototype][index][slot count]
// [unused]; 32-byte entries of key pair and value pair, in insertion order
inline constexpr int64_t 字典_容量 = 8;
inline constexpr int64_t 字典_条目 = 0x10;
inline constexpr int64_t 字典_索引 = 0x20;        // 0: no index, searched linearly
inline constexpr int64_t 字典_槽数 = 0x28;        // a power of two, at least 8
inline constexpr int64_t 字典_位置 = 0x30;        // unused, always 0: removal re-probes an entry's slot
inline constexpr int64_t 字典对象长 = 56;
inline constexpr int64_t 字典条目长 = 32;
inline constexpr int64_t 字典条目_值 = 0x10;      // the value pair within an entry
inline constexpr int64_t 字典最小槽数 = 8;
inline constexpr int64_t 字典新建最小容量 = 4;
inline constexpr int64_t 实例无索引上限 = 8;      // an instance with more fields is indexed
// index slot: (hash with the low half cleared) | (entry number + 1); 0 empty
inline constexpr int64_t 字典槽_条目掩 = 0xFFFFFFFF;

// the dictionary key hash, also computed by the compiler for constant keys
inline constexpr uint64_t 键哈希_起始 = 0x14650FB0739D0383;
inline constexpr uint64_t 键哈希_乘数 = 0x100000001B3;
inline constexpr uint64_t 键哈希_混合乘 = 0x2545F4914F6CDD1D;

// constant-key cache slot, 16 bytes per access site from 全局_缓存起:
// [entry number][prototype holding the entry, 0 for the object's own]
inline constexpr int64_t 缓存槽长 = 16;
inline constexpr int64_t 缓存_条目号 = 0;
inline constexpr int64_t 缓存_所在 = 8;

// function values
inline constexpr int64_t 函数值_显示名 = 0x18;

// the collector's allocation table: one mapping, offsets from its base
inline constexpr int64_t 表长 = 0x27600000;      // reserved lazily; only used pages are resident
inline constexpr int64_t 表_回收中 = 0x00;
inline constexpr int64_t 表_存活字节 = 0x08;
inline constexpr int64_t 表_阈值 = 0x10;          // bytes of growth that trigger a collection
inline constexpr int64_t 表_页节点数 = 0x18;
inline constexpr int64_t 表_标记栈顶 = 0x20;
inline constexpr int64_t 表_大块链 = 0x30;        // free blocks over 4096 bytes
inline constexpr int64_t 表_中止 = 0x38;
inline constexpr int64_t 表_最低址 = 0x40;
inline constexpr int64_t 表_最高末 = 0x48;
inline constexpr int64_t 表_已满 = 0x50;          // once set, registration and collection stop
inline constexpr int64_t 表_上次项数 = 0x58;
inline constexpr int64_t 表_回收次数 = 0x60;
inline constexpr int64_t 表_中止次数 = 0x68;
inline constexpr int64_t 表_最近存活 = 0x70;
inline constexpr int64_t 表_最近项数 = 0x78;
inline constexpr int64_t 表_最近节点 = 0x80;
inline constexpr int64_t 表_存活累计 = 0x88;
inline constexpr int64_t 表_非栈存活 = 0x90;
inline constexpr int64_t 表_空闲链 = 0x100;       // 256 heads, class k holds 16(k+1) bytes
inline constexpr int64_t 表_头末 = 0x900;         // last header word zeroed when the table is made
inline constexpr int64_t 表_桶 = 0x1000;          // 524,288 page buckets (512-byte pages)
inline constexpr int64_t 表_节点 = 0x401000;       // page-member nodes, one word: entry | next << 32
inline constexpr int64_t 表_标记栈 = 0x8500000;
inline constexpr int64_t 表_条目 = 0x10600000;     // entries: [address][size | mark bit]
inline constexpr int64_t 桶数 = 524288;
inline constexpr int64_t 页位 = 9;             // a page number is an address >> 9
inline constexpr int64_t 桶掩 = 0x7FFFF;
inline constexpr int64_t 页节点长 = 8;
inline constexpr int64_t 页节点上限 = 16800000;
inline constexpr int64_t 标记栈上限 = 16800000;
inline constexpr int64_t 表条目长 = 16;
inline constexpr int64_t 条目上限 = 16000000;
inline constexpr int64_t 条目_类别 = 8;           // the size word; its bit 0 is the mark
// coroutine stacks, moved out of the entries: slots that never move
inline constexpr int64_t 表_栈槽 = 0x1FB00000;     // [address][size][category, bit 1][owner or free link]
inline constexpr int64_t 栈槽长 = 32;
inline constexpr int64_t 栈槽上限 = 4000000;
inline constexpr int64_t 栈槽_类别 = 16;
inline constexpr int64_t 栈槽_所属 = 24;
inline constexpr int64_t 表_在用栈槽 = 0x98;
inline constexpr int64_t 表_空闲栈槽 = 0xA0;
inline constexpr int64_t 表_已开栈槽 = 0xA8;
inline constexpr int64_t 表_移栈空洞 = 0xB0;      // entries left as holes by stacks since the last compaction
inline constexpr int64_t 表_交还栈数 = 0xB8;      // stacks released since the last compaction
inline constexpr int64_t 初始阈值 = 33554432;     // 32 MiB
inline constexpr int64_t 阈值上限 = 2147483648;   // an aborted collection doubles up to this
inline constexpr int64_t 满后回收间隔 = 262144;   // entries added before a full table collects
inline constexpr int64_t 小块上限 = 4096;         // largest size with its own free list

// coroutine record
inline constexpr int64_t 协程记录长 = 432;
inline constexpr int64_t 协程_栈底 = 0;
inline constexpr int64_t 协程_栈顶 = 8;
inline constexpr int64_t 协程_栈长 = 0x10;
inline constexpr int64_t 协程_状态 = 0x18;
inline constexpr int64_t 协程_停世结果 = 0x40;  // 0 failed, 1 collected, 2 compacted
inline constexpr int64_t 协程_栈登记 = 0x48;
inline constexpr int64_t 协程_上下文 = 176;     // 128-byte saved context
inline constexpr int64_t 协程_保存栈 = 280;     // saved stack pointer in it
inline constexpr int64_t 协程_上下文末 = 304;
inline constexpr int64_t 协程_链下 = 368;       // next on the all-coroutine list
inline constexpr int64_t 协程态_完 = 3;
inline constexpr int64_t 协程态_停 = 4;         // stopped for a stop-the-world
inline constexpr int64_t 协程_异常头 = 384;
inline constexpr int64_t 协程_异常标 = 392;
inline constexpr int64_t 协程_异常载 = 400;
inline constexpr int64_t 协程_保护线 = 408;
inline constexpr int64_t 协程_异常末 = 416;
inline constexpr int64_t 协程_捕获已用 = 320;  // set once the capture area was used: clean-up zeroes it too
inline constexpr int64_t 协程_优先级 = 416;
// The capture area lives at the top of the coroutine's stack, above the
// stack-top word: the stack-top word is the top minus 栈顶留空 and the
// capture area starts 栈顶捕获偏 above it.  The guard line is lowered by
// 捕获区让出 so that the usable depth stays the same.
inline constexpr int64_t 栈顶留空 = 1104;
inline constexpr int64_t 栈顶捕获偏 = 16;
inline constexpr int64_t 捕获区让出 = 1088;
inline constexpr int64_t 主栈长 = 268435456;     // the main coroutine's heap stack
inline constexpr int64_t 栈保护余量 = 262144;    // guard line above the stack base
inline constexpr int64_t 协程_函数 = 0x20;       // code address of the function it runs
inline constexpr int64_t 协程_参数数 = 0x28;
inline constexpr int64_t 协程_参数 = 0x30;       // argument pairs, 0 without arguments
inline constexpr int64_t 协程_入口字 = 288;      // first-start entry word of the context
inline constexpr int64_t 协程_死址 = 296;        // the return address planted below the entry
inline constexpr int64_t 协程_链前 = 304;        // queue predecessor, always 0
inline constexpr int64_t 协程_链后 = 312;        // ready, sleep and channel wait queues
inline constexpr int64_t 协程_待发标 = 336;      // pending send; while asleep +344 is the wake-up time
inline constexpr int64_t 协程_待发载 = 344;
inline constexpr int64_t 协程_直收标 = 352;      // direct receive slot, filled by a select send
inline constexpr int64_t 协程_直收载 = 360;
inline constexpr int64_t 协程_链上 = 376;        // previous on the all-coroutine list
inline constexpr int64_t 协程_栈批 = 424;        // Linux stack batch the stack was cut from
inline constexpr int64_t 普通栈长 = 4194304;
inline constexpr int64_t 栈批槽数 = 16;
inline constexpr int64_t 协程态_挂起 = 2;

// channel record: [buffer][capacity][write][read][count][senders head, tail]
// [receivers head, tail][closed] and two reserved words
inline constexpr int64_t 通道记录长 = 96;
inline constexpr int64_t 通道_缓冲 = 0;
inline constexpr int64_t 通道_容量 = 8;
inline constexpr int64_t 通道_写位 = 16;
inline constexpr int64_t 通道_读位 = 24;
inline constexpr int64_t 通道_个数 = 32;
inline constexpr int64_t 通道_发头 = 40;
inline constexpr int64_t 通道_发尾 = 48;
inline constexpr int64_t 通道_收头 = 56;
inline constexpr int64_t 通道_收尾 = 64;
inline constexpr int64_t 通道_已关 = 72;

// switch context (128 bytes, at 协程_上下文 of a record or a hub's own
// block): the saved registers from word 0, then the saved stack pointer, the
// entry word (non-zero: armed, never run) and the die word (the return
// address a first start plants).  x86-64 keeps 13 registers in words 0-12;
// AArch64 keeps x19-x28 in words 0-9, x29 and x30 in words 10 and 11.
inline constexpr int64_t 上下文长 = 128;
inline constexpr int64_t 上下文_栈 = 104;
inline constexpr int64_t 上下文_入口 = 112;
inline constexpr int64_t 上下文_死址 = 120;
inline constexpr int64_t 上下文_a64帧指针 = 80;
inline constexpr int64_t 上下文_a64返回 = 88;
static_assert(协程_上下文 + 上下文_栈 == 协程_保存栈 && 协程_上下文 + 上下文_入口 == 协程_入口字 &&
              协程_上下文 + 上下文_死址 == 协程_死址 && 协程_上下文 + 上下文长 == 协程_上下文末);

// worker record
inline constexpr int64_t 工作者记录长 = 128;
inline constexpr int64_t 工作者_当前协程 = 8;
inline constexpr int64_t 工作者_线程块 = 0x10;
inline constexpr int64_t 工作者_状态 = 0x20;
inline constexpr int64_t 工作者_hub上下文 = 0;
inline constexpr int64_t 工作者_hub栈顶 = 24;
inline constexpr int64_t 工作者_停世栈 = 48;   // stack pointer recorded while stopped
inline constexpr int64_t 工作者_序号 = 56;
inline constexpr int64_t 工作者_不停 = 64;     // waiting for a lock or creating a coroutine
inline constexpr int64_t 工作者_持锁 = 72;
inline constexpr int64_t 工作者_在hub = 80;
inline constexpr int64_t 工作者_已计代 = 88;   // stop generation this worker was counted for
inline constexpr int64_t 工作者_栈限 = 96;     // guard line the prologue compares; 0: no check
inline constexpr int64_t 工作者_比较字 = 120;  // Windows WaitOnAddress compare value
inline constexpr int64_t 工作者态_停 = 3;
inline constexpr int64_t 工作者态_建协程 = 5;
inline constexpr int64_t 工作者_错误字节 = 104;
inline constexpr int64_t 工作者_启动优先级 = 112;
inline constexpr int64_t 线程块长 = 80;  // +64: the thread's 16-byte clock scratch

// capture area of the call stack at a throw
inline constexpr int64_t 捕获区长 = 1080;
inline constexpr int64_t 捕获_行 = 0;
inline constexpr int64_t 捕获_帧数 = 8;
inline constexpr int64_t 捕获_省略数 = 0x10;
inline constexpr int64_t 捕获_有效 = 0x18;
inline constexpr int64_t 捕获_标签 = 0x20;
inline constexpr int64_t 捕获_载荷 = 0x28;
inline constexpr int64_t 捕获_重抛 = 0x30;
inline constexpr int64_t 捕获_帧表 = 0x38;     // (descriptor, line) per frame, innermost first
inline constexpr int64_t 捕获最多帧 = 64;

// frame record
inline constexpr int64_t 帧_说明 = -8;         // descriptor string of the function

}  // namespace 生成abi
