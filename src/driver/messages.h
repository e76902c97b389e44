// Message texts of the driver.  Texts ending in "\n" are printed with one
// more line feed, so an empty line follows them.
#pragma once
#include <string>
#include <string_view>

namespace 原生驱动::消息 {
// The two version lines; the target line is fixed, not taken from the table.
inline std::string 版本行(std::string_view 版本) {
  return "tovik 编译器 · 规格 v" + std::string(版本) + " · 纯 tovik 原生后端\n";
}
inline constexpr std::string_view 版本目标行 = "目标:linux/amd64 / linux/arm64 / windows/amd64\n";

inline std::string 多余参数(std::string_view 名, std::string_view 参数) {
  return std::string(名) + ": 多余的参数「" + std::string(参数) + "」\n";
}
inline constexpr std::string_view 忽略缺值 = "--lint-ignore 需要检查类别\n";
inline std::string 忽略无效(std::string_view 原因) {
  return "--lint-ignore: " + std::string(原因) + "\n";
}
inline std::string 版本信息无效(std::string_view 名, std::string_view 原因) {
  return std::string(名) + ": --版本信息 " + std::string(原因) + "\n";
}
inline std::string 未知目标(std::string_view 名, std::string_view 目标, std::string_view 候选) {
  return std::string(名) + ": 未知目标「" + std::string(目标) + "」(支持: " + std::string(候选) +
         ")\n";
}
inline constexpr std::string_view 交互不可检查 = "--lint 选项不能与 --交互 同用,请检查源文件\n";
inline constexpr std::string_view 交互不可符号 = "--sym/--debug-info 不能与 --交互 同用\n";
inline constexpr std::string_view 交互不可共享库 = "--共享库 不能与 --交互 同用\n";
inline constexpr std::string_view 符号仅限ELF = "--sym/--debug-info 仅支持 Linux ELF64 目标\n";
inline std::string 会覆盖源文件(std::string_view 名, std::string_view 源) {
  return std::string(名) + ": 默认输出路径就是源文件「" + std::string(源) +
         "」,编译会覆盖它;请用 -o/--输出 指定输出路径\n";
}
inline constexpr std::string_view 按回车退出 = "按回车键退出…";
inline constexpr std::string_view 已生成 = "已生成 ";
inline constexpr std::string_view 运行时错误 = "运行时错误:";

// Debug run.
inline std::string 调试仅宿主(std::string_view 名) {
  return std::string(名) + ": 调试运行只支持宿主目标(交叉目标请加 -o 产出二进制)\n";
}
inline std::string 调试启动失败(std::string_view 名, std::string_view 原因) {
  return std::string(名) + ": 调试程序启动失败: " + std::string(原因) + "\n";
}
// A refusal of the session directory, after the program name.
inline std::string 会话失败(std::string_view 名, std::string_view 原因) {
  return std::string(名) + ": " + std::string(原因) + "\n";
}

// Private session directory.
inline constexpr std::string_view 会话无基目录 = "REPL:没有可用的私有目录(TMPDIR/LOCALAPPDATA 均为空)";
inline std::string 会话基目录失败(std::string_view 基) {
  return "REPL:无法创建会话基目录「" + std::string(基) + "」";
}
inline constexpr std::string_view 会话无随机 = "REPL:安全随机不可用,拒绝创建会话目录";
inline constexpr std::string_view 会话非私有 = "REPL:会话目录不是当前用户的私有目录";
inline constexpr std::string_view 会话碰撞 = "REPL:无法独占创建会话目录(连续 8 次碰撞)";

// Version-information parser.
inline std::string 版本项格式(std::string_view 项) {
  return "格式应为 键=值(用 ; 分隔):「" + std::string(项) + "」";
}
inline std::string 版本未知键(std::string_view 键) {
  return "未知键「" + std::string(键) + "」(可用:产品名/说明/公司/版权/版本)";
}
}  // namespace 原生驱动::消息

// Interactive session.  ESC-coloured texts are built in repl.cpp.
namespace 原生驱动::会话消息 {
inline constexpr std::string_view 欢迎标题 = "tovik 交互会话";
inline constexpr std::string_view 欢迎编辑说明 = "(:帮助 看命令,:退出 或 Ctrl-D 结束;方向键编辑/历史,Tab 缩进)";
inline constexpr std::string_view 欢迎简 = "tovik 交互会话(:帮助 看命令,:退出 或 Ctrl-D 结束)";
inline constexpr std::string_view 提示 = ">>> ";
inline constexpr std::string_view 续行提示 = "...  ";
inline constexpr std::string_view 已放弃 = "(已放弃未完成的输入)";
inline constexpr std::string_view 已清空 = "(会话已清空)";
inline std::string 未知命令(std::string_view 行) {
  return "未知命令「" + std::string(行) + "」——:帮助 查看可用命令";
}
inline constexpr std::string_view 无法解析的输入 = "无法解析的输入";
inline std::string 退出码结束(int 码) { return "会话程序以退出码 " + std::to_string(码) + " 结束"; }
inline constexpr std::string_view 重跑全部 = "(会话重跑:本轮输出与上轮不再构成前缀,显示全部)";
inline std::string 无法写入(std::string_view 路径, std::string_view 原因) {
  return "无法写入文件「" + std::string(路径) + "」(" + std::string(原因) + ")";
}

// Fragments of the lexer's and parser's messages that tell unparsable and
// unfinished input apart.
inline constexpr std::string_view 片_无法解析的语句 = "无法解析的语句";
inline constexpr std::string_view 片_无法解析 = "无法解析";
inline constexpr std::string_view 片_非调用语句 = "表达式语句只能是函数调用";
inline constexpr std::string_view 片_文件结束 = "文件结束";
inline constexpr std::string_view 片_未闭合 = "未闭合";
}  // namespace 原生驱动::会话消息
