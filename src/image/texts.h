// Message texts and profiling stage names of the image writers.
#pragma once
#include <string_view>

namespace 映像::文案 {

inline constexpr std::string_view 整数溢出 = "整数溢出";
inline constexpr std::string_view PE映像过大前 = "原生后端:PE 映像过大(";
inline constexpr std::string_view PE映像过大后 = " 字节)";
inline constexpr std::string_view ELF映像过大前 = "原生后端:ELF 映像过大(";
inline constexpr std::string_view ELF映像过大后 = " 字节,代码与数据须在 0x10000000 的全局区之前结束)";
inline constexpr std::string_view PE导入项过多 = "原生后端:PE 导入项超过 64 槽(需扩容 .rdata 布局)";
inline constexpr std::string_view PE导入名溢出 = "原生后端:PE 导入名区溢出到 DLL 名(需调整 .rdata 布局)";
inline constexpr std::string_view 缓存越过导入槽 = "原生后端:内联缓存字越过动态导入槽(需扩容全局区布局)";
inline constexpr std::string_view 缺共享对象写入器 = "原生后端内部错误:未接入 ELF 共享库写入器";
inline constexpr std::string_view 写文件失败前 = "无法写入文件「";
inline constexpr std::string_view 写文件失败中 = "」(";
inline constexpr std::string_view 写文件失败后 = ")";
inline constexpr std::string_view 路径含NUL = "路径/名称含 NUL 字符";

// The resource section.  Each icon text is followed by the path as given
// and 图标后.
inline constexpr std::string_view 图标无效前 = "--图标:不是有效的 .ico 文件「";
inline constexpr std::string_view 图标目录损坏前 = "--图标:.ico 目录损坏「";
inline constexpr std::string_view 图标越界前 = "--图标:.ico 图像越界「";
inline constexpr std::string_view 图标后 = "」";
inline constexpr std::string_view 版本信息过长 = "--版本信息:文本过长,版本资源超过 65535 字节";

// Profiling stages inside the compile entry's stage "组装".
inline constexpr std::string_view 阶段回填 = "  回填";
inline constexpr std::string_view 阶段PE回填 = "  PE回填";
inline constexpr std::string_view 阶段PE导入数据 = "  PE导入/数据";
inline constexpr std::string_view 阶段PE镜像 = "  PE镜像";
inline constexpr std::string_view 阶段ELF镜像 = "  ELF镜像";

}  // namespace 映像::文案
