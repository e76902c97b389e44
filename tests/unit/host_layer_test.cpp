// The host layer's pieces that every host shares: the Windows split of a
// command line and the reason texts of errno values and Win32 codes.
#include <gtest/gtest.h>

#include <cerrno>

#include "support/files.h"
#include "support/host.h"

namespace {

using V = std::vector<std::string>;

TEST(宿主, 分命令行) {
  const struct {
    std::string 行;
    V 片;
  } 例[] = {
      {"prog  \"a b\"   c", {"prog", "a b", "c"}},
      {"", {}},
      {" \t ", {}},
      {"\"C:\\目录 一\\tovik-windows-x86_64.exe\" 程 序.tk", {"C:\\目录 一\\tovik-windows-x86_64.exe", "程", "序.tk"}},
      {"a\"b\"c", {"a\"b\"c"}},                 // quotes inside a piece are ordinary
      {"\"ab\"cd", {"ab", "cd"}},               // a closing quote ends the piece
      {"x \"\" y", {"x", "", "y"}},              // an empty quoted piece
      {"x \"不闭合 到尾", {"x", "不闭合 到尾"}},   // an unclosed quote runs to the end
      {"a\\\"b c", {"a\\\"b", "c"}},             // a backslash escapes nothing
  };
  for (const auto& e : 例) EXPECT_EQ(宿主::分命令行(e.行), e.片) << e.行;
}

TEST(宿主, Win32代码的原因) {
  // Codes with an errno meaning arrive as that errno (宿主::Win32错误号);
  // the others as 10000 + code.
  EXPECT_EQ(错误原因(10000 + 32), "文件被占用");
  EXPECT_EQ(错误原因(10000 + 145), "目录非空");
  EXPECT_EQ(错误原因(10000 + 206), "路径过长");
  EXPECT_EQ(错误原因(10000 + 0), "系统调用失败");
  EXPECT_EQ(错误原因(10000 + 1392), "错误 1392");
  EXPECT_EQ(错误原因(2), "文件或目录不存在");
  EXPECT_EQ(错误原因(99), "错误 99");
  // Codes a compile can meet on its way: each has its text.
  const struct {
    uint32_t 码;
    const char* 文;
  } 例[] = {
      {2, "文件或目录不存在"},      {3, "文件或目录不存在"},   {4, "打开的文件过多"},
      {5, "权限不足"},              {6, "文件描述符无效"},     {8, "内存不足"},
      {14, "内存不足"},             {17, "已存在"},            {19, "只读文件系统"},
      {21, "是目录"},               {23, "输入/输出错误"},     {32, "文件被占用"},
      {33, "文件被占用"},           {39, "磁盘空间不足"},      {50, "不支持的操作"},
      {53, "文件或目录不存在"},     {65, "权限不足"},          {80, "已存在"},
      {87, "参数错误"},             {109, "管道已断开"},       {112, "磁盘空间不足"},
      {120, "功能未实现"},          {123, "文件名无效"},       {145, "目录非空"},
      {161, "路径无效"},            {183, "已存在"},           {206, "路径过长"},
      {223, "文件过大"},            {267, "不是目录"},         {995, "操作中止"},
      {1117, "输入/输出错误"},      {1224, "文件被占用"},      {1295, "超出磁盘配额"},
      {1921, "符号链接层数过多"},
  };
  for (const auto& e : 例) EXPECT_EQ(错误原因(宿主::Win32错误号(e.码)), e.文) << e.码;
}

TEST(宿主, 错误号的原因) {
  // Every errno a compile can meet on its way has a text of its own.
  const struct {
    int 号;
    const char* 文;
  } 例[] = {
      {EPERM, "不允许的操作"},       {ENOENT, "文件或目录不存在"},   {EACCES, "权限不足"},
      {EEXIST, "已存在"},            {ENOTDIR, "不是目录"},          {EISDIR, "是目录"},
      {ENOSPC, "磁盘空间不足"},      {EROFS, "只读文件系统"},        {ETXTBSY, "文件正被执行"},
      {ENOLCK, "没有可用的锁"},      {EOPNOTSUPP, "不支持的操作"},   {ENOTSUP, "不支持的操作"},
      {EDQUOT, "超出磁盘配额"},      {EFBIG, "文件过大"},            {ENAMETOOLONG, "文件名过长"},
      {ELOOP, "符号链接层数过多"},   {EIO, "输入/输出错误"},         {EBUSY, "设备或资源忙"},
      {EINVAL, "参数无效"},          {EMFILE, "打开的文件过多"},     {ENFILE, "打开的文件过多"},
      {ENOMEM, "内存不足"},          {EAGAIN, "资源暂时不可用"},     {EINTR, "被信号中断"},
      {ENXIO, "没有这个设备或地址"}, {ENODEV, "没有这个设备"},       {ENOTEMPTY, "目录非空"},
      {EXDEV, "不能跨文件系统"},     {EMLINK, "链接过多"},           {ESTALE, "文件句柄已失效"},
      {EPIPE, "管道已断开"},         {EBADF, "文件描述符无效"},      {EFAULT, "地址无效"},
      {宿主::错误_锁等超时, "另一进程持有它的文件锁,已等 10 秒"},
      {宿主::错误_无执行权限, "没有执行权限,也无法加上"},
  };
  for (const auto& e : 例) EXPECT_EQ(错误原因(e.号), e.文) << e.号;
}

}  // namespace
