// The base relocation section: block layout, and a compiled program whose
// every listed field holds an address inside its own image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/x86/compile_entry.h"
#include "image/pe.h"
#include "image_test_util.h"
#include "x86_test_util.h"

using namespace 映像;

TEST(ImagePeRelocs, Blocks) {
  const std::pair<std::vector<int64_t>, const char*> 表[] = {
      {{}, "00 10 00 00 08 00 00 00"},
      {{0x10}, "00 10 00 00 0C 00 00 00 10 A0 00 00"},
      {{0x28, 0x10}, "00 10 00 00 0C 00 00 00 10 A0 28 A0"},
      {{0xFFF, 0x1000}, "00 10 00 00 0C 00 00 00 FF AF 00 00 00 20 00 00 0C 00 00 00 00 A0 00 00"},
      {{0x10, 0x10}, "00 10 00 00 0C 00 00 00 10 A0 10 A0"},
      {{0x5008, 0x20}, "00 10 00 00 0C 00 00 00 20 A0 00 00 00 60 00 00 0C 00 00 00 08 A0 00 00"},
  };
  for (const auto& [位置, 期] : 表) EXPECT_EQ(x86测试::十六(重定位节(位置, 0x1000)), 期);
}

// Compiled, the image lists every absolute field, and each holds an
// address between the image base and the end of the image.
TEST(ImagePeRelocs, CompiledProgramIsRelocatable) {
  if (!映像测试::有程序("/usr/bin/python3") ||
      映像测试::运行("/usr/bin/python3 -c 'import pefile' 2>/dev/null").退出码 != 0)
    GTEST_SKIP() << "python3-pefile is not installed";
  映像测试::临时目录 d;
  {
    std::FILE* f = std::fopen((d / "p.tk").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("打印(\"你好\", 1 + 2)\n", f);
    std::fclose(f);
  }
  x86::编译({d / "p.tk", d / "p.exe", "x86_64-windows-gnu"});
  const char* 脚本 =
      "import pefile,sys\n"
      "pe=pefile.PE(sys.argv[1]); oh=pe.OPTIONAL_HEADER\n"
      "lo,hi=oh.ImageBase,oh.ImageBase+oh.SizeOfImage\n"
      "n=bad=0\n"
      "for b in pe.DIRECTORY_ENTRY_BASERELOC:\n"
      "  for e in b.entries:\n"
      "    if e.type==0: continue\n"
      "    n+=1; v=pe.get_qword_at_rva(e.rva)\n"
      "    bad+=(e.type!=10 or not lo<=v<hi)\n"
      "print(n, bad, int(bool(oh.DllCharacteristics & 0x40)))\n";
  auto r = 映像测试::运行("/usr/bin/python3 -c '" + std::string(脚本) + "' '" + (d / "p.exe") + "' 2>&1");
  ASSERT_EQ(r.退出码, 0) << r.输出;
  int 个 = 0, 坏 = 0, 动态 = 0;
  ASSERT_EQ(std::sscanf(r.输出.c_str(), "%d %d %d", &个, &坏, &动态), 3) << r.输出;
  EXPECT_GT(个, 100);  // the routine set alone has dozens
  EXPECT_EQ(坏, 0);
  EXPECT_EQ(动态, 1);
}
