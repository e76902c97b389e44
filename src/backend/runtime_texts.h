// Texts that the core runtime routines of generated programs write or throw.
// Every routine set (Linux, Windows, both architectures) interns these.
#pragma once
#include <string_view>

namespace 运行时文本 {

inline constexpr std::string_view 真 = "真";
inline constexpr std::string_view 假 = "假";
inline constexpr std::string_view 空格 = " ";
inline constexpr std::string_view 换行 = "\n";

inline constexpr std::string_view 除以零 = "除以零";
inline constexpr std::string_view 取模为零 = "取模为零";
inline constexpr std::string_view 整数溢出 = "整数溢出";
inline constexpr std::string_view 类型不支持 = "类型不支持";
inline constexpr std::string_view 内存不足 = "内存不足";
inline constexpr std::string_view 共享库未捕获 = "共享库协程出现未捕获异常";
inline constexpr std::string_view 共享库重入 = "共享库不支持同线程重入";
inline constexpr std::string_view 错误缓冲区内存不足 = "错误缓冲区内存不足";

}  // namespace 运行时文本
