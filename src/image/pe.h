// PE32+ executables and DLLs for Windows x86-64.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "image/layout.h"

namespace 映像 {

// The kernel32 functions every image imports, in slot order: generated code
// calls function n through import-address-table entry n.
inline constexpr std::array<std::string_view, 55> kernel32导入 = {
    "GetStdHandle", "WriteFile", "ExitProcess", "VirtualAlloc", "CreateFileA",
    "ReadFile", "CloseHandle", "SetFilePointer", "DeleteFileA", "CreateDirectoryA",
    "GetFileAttributesA", "GetCommandLineA", "GetEnvironmentVariableA", "GetConsoleMode", "GetTickCount64",
    "MultiByteToWideChar", "WideCharToMultiByte", "GetCommandLineW", "GetEnvironmentVariableW", "CreateFileW",
    "DeleteFileW", "CreateDirectoryW", "GetFileAttributesW", "GetCurrentDirectoryW", "LoadLibraryA",
    "GetProcAddress", "FindFirstFileW", "FindNextFileW", "FindClose", "CreatePipe",
    "CreateProcessW", "WaitForSingleObject", "GetExitCodeProcess", "SetHandleInformation", "TerminateProcess",
    "WriteConsoleW", "GetOEMCP", "GetConsoleOutputCP", "GetACP", "CreateThread",
    "ExitThread", "TlsAlloc", "TlsGetValue", "TlsSetValue", "GetActiveProcessorCount",
    "Sleep", "GetSystemTimeAsFileTime", "SystemTimeToTzSpecificLocalTime", "GetModuleHandleW", "GetLastError",
    "GetFileAttributesExW", "SetFileAttributesW", "VirtualFree", "GetCurrentThreadId", "LoadLibraryW",
};
inline constexpr std::string_view kernel32名 = "kernel32.dll";

// Builders of the sections whose contents hold their own RVAs: export
// directory (DLL only), resources, base relocations.  An absent builder
// gives an empty section.
struct PE节来源 {
  std::function<字节组(int64_t 导出RVA)> 导出;
  std::function<字节组(int64_t 资源RVA)> 资源;
  std::function<字节组(std::span<const int64_t> 位置, int64_t 代码RVA)> 重定位;
};

// The 0x400-byte header area: DOS header, PE signature, COFF and optional
// headers with the data directories, and the section table.  The checksum
// field stays 0.
字节缓冲 PE头区(const PE布局& l);

// The 0x2D00-byte import area for .rdata at `只读RVA`: the kernel32
// descriptor from 0x2000, lookup and address tables, hint/name entries and
// the DLL name.
字节缓冲 PE导入区(int64_t 只读RVA, std::span<const std::string_view> 名 = kernel32导入);

// The base relocation section for the 64-bit absolute fields at these code
// offsets, the code section lying at RVA 代码RVA.
字节组 重定位节(std::span<const int64_t> 位置, int64_t 代码RVA);

// The whole image.  `输入.码` is already fixed up; `重定位位置` are the code
// offsets of its 64-bit absolute fields.
字节组 组装PE(const 映像输入& 输入, std::span<const int64_t> 重定位位置, const PE节来源& 节, double 起始 = 0,
              const 剖记函数& 记 = {});

}  // namespace 映像
