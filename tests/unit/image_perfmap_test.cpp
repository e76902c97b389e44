#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "image/output.h"
#include "image/perfmap.h"
#include "backend/x86/image.h"
#include "image_test_util.h"
#include "support/compile_error.h"
#include "support/host.h"

using namespace 映像;

namespace {
std::string 读文件(const std::string& 路径) {
  std::ifstream f(路径, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
}  // namespace

TEST(ImagePerfMap, Hex) {
  EXPECT_EQ(映射十六进制(0), "0");
  EXPECT_EQ(映射十六进制(255), "ff");
  EXPECT_EQ(映射十六进制(4096), "1000");
  EXPECT_EQ(映射十六进制(0x140001010), "140001010");
}

TEST(ImagePerfMap, Lines) {
  // Insertion order is not address order; other labels neither appear nor
  // end a function.
  const 符号项 标[] = {
      {"fn:主:尾", 0x80},  {"_start", 0x0},     {"fn:a:b c", 0x10}, {"rt程序入口", 0x20},
      {"fn:早", 0x30},     {"fn:晚", 0x30},     {"fn:", 0x50},      {"fn:空:零", 0x90},
      {"fn:空:后", 0x90},
  };
  EXPECT_EQ(符号表文本(标, 0xA0, 0x140001000),
            "140001010 20 a.b_c\n"
            "140001030 20 晚\n"
            "140001050 30 \n"
            "140001080 10 主.尾\n"
            "140001090 10 空.后\n");
  EXPECT_EQ(符号表文本({}, 0x10, 0x4000B0), "");
  const 符号项 末[] = {{"fn:m:f", 0x10}};
  EXPECT_EQ(符号表文本(末, 0x10, 0x4000B0), "");  // empty at the end of the code
}

TEST(ImagePerfMap, FileIsCreatedOrTruncated) {
  映像测试::临时目录 d;
  const std::string 路径 = d / "map";
  { std::ofstream(路径) << "old contents that must go\n"; }
  const 符号项 标[] = {{"fn:m:f", 4}};
  写符号表(路径, 标, 0x10, 0x4000B0);
  EXPECT_EQ(读文件(路径), "4000b4 c m.f\n");
  写符号表(路径, {}, 0x10, 0x4000B0);
  EXPECT_EQ(读文件(路径), "");
}

TEST(ImagePerfMap, FromTheBackEndsLabels) {
  // Labels in the order they were first bound, at the code base of the target.
  映像测试::临时目录 d;
  x86编码器 e("x86_64-windows-gnu");
  e.落标("fn:主:乙");
  e.发4(0);
  e.落标("fn:主:甲");
  e.落标("rt内部");
  e.发4(0);
  e.落标("fn:主:乙");  // bound again: later in the code, first in the order
  e.发8(0);
  const std::string 路径 = d / "map";
  写符号表(路径, e);
  EXPECT_EQ(读文件(路径), "140001004 4 主.甲\n140001008 8 主.乙\n");
}

TEST(ImageOutput, UnwritablePathIsReported) {
  映像测试::临时目录 d;
  const std::string 路径 = d / "no/such/dir/out";
  try {
    写文件(路径, 字节组{1, 2, 3});
    ADD_FAILURE() << "write into a missing directory succeeded";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "无法写入文件「" + 路径 + "」(文件或目录不存在)");
  }
  try {
    写文件(d.路径.string(), 字节组{1});
    ADD_FAILURE() << "write onto a directory succeeded";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "无法写入文件「" + d.路径.string() + "」(是目录)");
  }
  // A zero byte must not cut the path short and write elsewhere.
  try {
    写文件(d / "a" + std::string(1, '\0') + "b", 字节组{1});
    ADD_FAILURE() << "a path with a zero byte was written";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "路径/名称含 NUL 字符");
  }
  EXPECT_FALSE(std::filesystem::exists(d / "a"));
}

TEST(ImageOutput, ExecuteBitsFollowTheUmask) {
  映像测试::临时目录 d;
  const std::string 路径 = d / "prog";
  const std::string 另 = d / "prog2";
  const mode_t 旧 = ::umask(027);
  写文件(路径, 字节组{1, 2, 3});
  宿主::标记可执行(路径);
  写文件(另, 字节组{4}, true);  // the new file has them before it is renamed
  ::umask(旧);
  struct stat st;
  ASSERT_EQ(::stat(路径.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  ASSERT_EQ(::stat(另.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  EXPECT_EQ(读文件(路径), std::string("\1\2\3"));
  宿主::标记可执行(d / "missing");  // ignored
}
