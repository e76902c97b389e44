// Windows host: UTF-8 and UTF-16 text, the Windows path text and the mapping
// of Win32 codes onto errno values.  Only the Windows host sources include it.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace 窗 {

// UTF-8 to UTF-16 (code page 65001); empty when the text is empty or the
// conversion fails.
std::wstring 宽(std::string_view 文本);
// UTF-16 to UTF-8.
std::string 窄(std::wstring_view 文本);

// The path as the kernel32 file functions take it: "\" separators; from 240
// bytes on, a relative path made absolute first, and a drive path prefixed
// with "\\?\" (a UNC path with "\\?\UNC\").
std::string 路径文本(std::string_view 路径);
// 路径文本 in UTF-16.
std::wstring 宽路径(std::string_view 路径);

// Sets errno from the Win32 code (宿主::Win32错误号): the errno of the same
// meaning where there is one, else 10000 + the code (错误原因 words both).
void 设错误号(DWORD 码);
inline void 设错误号() { 设错误号(::GetLastError()); }

// Up to 大小 bytes from the handle; fewer when a read fails or meets the end.
std::string 读满(HANDLE h, size_t 大小);
// Writes every byte to the handle: 0, or the errno of the failure (ENOSPC
// when a write makes no progress).
int 写满(HANDLE h, std::string_view 字节);

// The next byte of standard input (0..255), or -1 at its end, on an error,
// or when 毫秒 >= 0 and nothing came from a pipe within that time.  Shared by
// line input and key input, so that neither loses what the other read ahead.
int 标准输入字节(int 毫秒);

// One argument as the Windows split of a command line (CommandLineToArgvW's
// rules) reads it back: quoted when it holds a blank, a tab or a quote.
std::string 引号(const std::string& 文本);

// A function of kernel32.dll looked up by name; nullptr when it is missing.
void* kernel32函数(const char* 名);

}  // namespace 窗
