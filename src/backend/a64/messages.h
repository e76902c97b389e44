// Message texts of the AArch64 encoder and back-patching.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace a64消息 {

inline constexpr std::string_view ADRP超范围 = "共享库:地址距离超过 ARM64 ADRP 相对寻址范围";
inline constexpr std::string_view 共享库须给布局 = "原生后端内部错误:ELF 共享库回填须给出布局地址";
inline constexpr std::string_view 可执行无globalpic = "原生后端内部错误:可执行文件不能有 globalpic 待补";
inline constexpr std::string_view 并行标签重复 = "原生后端(a64)内部错误:并行编译标签重复「";
inline constexpr std::string_view 不能存x10 = "原生后端内部错误:存全局 不能存 x10(x10 用于全局区基址)";

// 原系统 with a literal x86-64 number that AArch64 Linux has no call for
inline std::string 无对应系统调用(int64_t 号) {
  return std::string("原系统 的调用号 ").append(std::to_string(号)).append(" 在 AArch64 上没有对应的系统调用");
}
inline std::string 分支超范围(std::string_view 指令, std::string_view 标) {
  return std::string("原生后端内部错误:").append(指令).append(" 到标签「").append(标).append("」的距离超出范围");
}
// A direct branch or call reaches 128 MiB either way; there are no veneers.
inline std::string 代码过大(int64_t 码长) {
  return std::string("原生后端:AArch64 代码过大(").append(std::to_string(码长)).append(" 字节),跳转超出 ±128 MiB 范围");
}
inline std::string 标签未对齐(std::string_view 标) {
  return std::string("原生后端内部错误:标签「").append(标).append("」不在指令边界上");
}
inline std::string 寄存器无效(std::string_view 指令, int64_t 号) {
  return std::string("原生后端内部错误:").append(指令).append(" 的寄存器编号 ").append(std::to_string(号)).append(" 无效");
}
inline std::string 操作数超范围(std::string_view 指令, int64_t 值) {
  return std::string("原生后端内部错误:").append(指令).append(" 的操作数 ").append(std::to_string(值)).append(" 超出编码范围");
}
inline std::string 余寄存器冲突(int64_t 号) {
  return std::string("原生后端内部错误:余 的商寄存器 x").append(std::to_string(号)).append(" 不能与被除数或除数相同");
}
inline std::string 访存字无效(uint32_t 字) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08x", static_cast<unsigned>(字));
  return std::string("原生后端内部错误:内存大偏移 的访存字 ").append(b).append(" 无效");
}
inline std::string 浮点运算无效(std::string_view 运算) {
  return std::string("原生后端内部错误:浮点加减乘除 的运算「").append(运算).append("」无效");
}

// decorator slots come from the collector's root area of the globals
inline constexpr std::string_view 装饰槽容量不足 = "原生后端:全局区容量不足(装饰槽)";

}  // namespace a64消息
