// Message texts of the x86-64 encoder and back-patching.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace x86消息 {

inline constexpr std::string_view 绝对立即数寄存器 = "原生后端内部错误:绝对立即数寄存器";
inline constexpr std::string_view 装饰槽容量不足 = "原生后端:全局区容量不足(装饰槽)";
inline constexpr std::string_view 全局区容量不足 = "原生后端内部错误:全局区容量不足";
inline constexpr std::string_view 共享库绝对地址 = "原生后端内部错误:ELF 共享库包含不能迁移的绝对地址";
inline constexpr std::string_view PE无32位绝对 = "原生后端内部错误:PE 不支持 32 位绝对地址(无法重定位)";
inline constexpr std::string_view RIP超范围 = "共享库:地址距离超过 x86_64 RIP 相对寻址范围";
inline constexpr std::string_view 绝对32超范围 = "原生后端内部错误:32 位绝对地址超出范围";
inline constexpr std::string_view 共享库须给布局 = "原生后端内部错误:ELF 共享库回填须给出布局地址";
inline constexpr std::string_view PE线程字 = "原生后端内部错误:PE 可执行文件的线程字须经运行时例程访问";
inline constexpr std::string_view 并行标签重复 = "原生后端内部错误:并行编译标签重复「";
inline constexpr std::string_view 求参不足 = "原生后端内部错误:PE 求参的参数不足";
// run-time errors of the Winsock start-up
inline constexpr std::string_view 网络初始化失败载入 = "网络初始化失败(LoadLibraryA)";
inline constexpr std::string_view 网络初始化失败查找 = "网络初始化失败(GetProcAddress)";
inline constexpr std::string_view 网络初始化失败启动 = "网络初始化失败(WSAStartup)";

inline std::string 相对距离超范围(std::string_view 标) {
  return std::string("原生后端内部错误:到标签「").append(标).append("」的 32 位相对距离超出范围");
}
inline std::string 寄存器无效(std::string_view 指令, int64_t 号) {
  return std::string("原生后端内部错误:").append(指令).append(" 的寄存器编号 ").append(std::to_string(号)).append(" 无效");
}
inline std::string 操作数超范围(std::string_view 指令, int64_t 值) {
  return std::string("原生后端内部错误:").append(指令).append(" 的操作数 ").append(std::to_string(值)).append(" 超出编码范围");
}
inline std::string 不能存rcx(std::string_view 指令) {
  return std::string("原生后端内部错误:").append(指令).append(" 不能存 rcx(rcx 用于地址)");
}

}  // namespace x86消息
