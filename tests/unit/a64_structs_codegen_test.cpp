// AArch64 structs, classes and interfaces: the exact words of a parent link,
// and one program under qemu that runs the template start-up code, instance
// creation, class defaults and both forms of 是.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "a64_backend_fixture.h"
#include "backend/request.h"
#include "driver_scratch.h"
#include "modules_test_util.h"

using namespace a64测试;

namespace {

using 夹具 = 后端夹具;

constexpr uint32_t BL = 0x94000000;

// A struct of one field whose template word is at 0x9000: the dictionary
// of capacity 1 into the word, then the entry (field name, false); tag
// words and tag-valued arguments go through x9, payloads through x1.
TEST(A64StructsCodegen, TemplateCreationAndOneEntry) {
  夹具 f;
  结构体记录 s;
  s.名 = "点";
  s.字段 = f.后端.池().列自<文本>({"横"});
  s.模板偏 = 0x9000;
  const 字组 取模板 = {0xd2a2000a, 0xd2920009, 0xf8696941};
  字组 w = {0xd10043ff, 0xd2800029, 0xf90003e9, 0xd2800021, 0xf90007e1, BL, 0x910043ff,
            0xd2a2000a, 0xd2920009, 0xf8296941,  // STR x1, [x10, x9]
            0xd10143ff, 0xd2800029, 0xf90003e9};
  w.insert(w.end(), 取模板.begin(), 取模板.end());
  w.insert(w.end(), {0xf90007e1, 0xd2800029, 0xf9000be9, 0xd2800069, 0xf9000fe9,    // 3: string key
                     0xd2800029, 0xf90013e9, 0xd2800001, 0xf2a00001, 0xf2c00001, 0xf2e00001,
                     0xf90017e1,                                                      // the name's record
                     0xd2800029, 0xf9001be9, 0xd2800049, 0xf9001fe9,                  // 2: bool value
                     0xd2800029, 0xf90023e9, 0xd2800001, 0xf90027e1, BL, 0x910143ff});  // false
  EXPECT_EQ(十六(f.发([&](auto& e) { e.生成结构模板(f.模块, s); })), 十六(w));
}

TEST(A64StructsCodegen, ParentLinkLoadsBothTemplatesAndStoresThePrototype) {
  夹具 f;
  结构体记录 父, 子, 平;
  父.名 = "父";
  父.模板偏 = 0x9008;
  子.名 = "子";
  子.是类 = true;
  子.父 = "父";
  子.父结构 = &父;
  子.模板偏 = 0x9000;
  // x1 := the child's template (x9 the unsaved index), x9 := the parent's
  // (x11 the index, saved around the load), then STR x9, [x1, #24]
  EXPECT_EQ(十六(f.发([&](auto& e) { e.生成结构父(f.模块, 子); })),
            十六({0xd2a2000a, 0xd2920009, 0xf8696941, 0xd2a2000a, 0xd10043ff, 0xf90003eb, 0xd292010b, 0xf86b6949,
                  0xf94003eb, 0x910043ff, 0xf9000c29}));
  // no parent: nothing; a parent name that was never resolved: the internal error
  平.名 = "平";
  EXPECT_TRUE(f.发([&](auto& e) { e.生成结构父(f.模块, 平); }).empty());
  子.父结构 = nullptr;
  EXPECT_EQ(错误文本([&] { f.后端.生成结构父(f.模块, 子); }), "原生后端:类「子」的父类「父」未解析");
}

bool 有qemu() { return std::system("qemu-aarch64-static --version >/dev/null 2>&1") == 0; }

std::string 运行(const std::string& 路径) {
  std::string 出;
  FILE* p = popen(("qemu-aarch64-static " + 路径).c_str(), "r");
  if (!p) return 出;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) 出.append(buf, n);
  const int 态 = pclose(p);
  if (!WIFEXITED(态) || WEXITSTATUS(态) != 0) 出 += "[exit " + std::to_string(WEXITSTATUS(态)) + "]";
  return 出;
}

// A parent declared after its child, a three-level chain, templates as
// values, a dictionary inheriting from a template, field defaults evaluated
// per construction, named and raw construction, a static field, and the
// interface test on values that lack the method.
TEST(A64StructsRun, TemplatesInstancesAndIsA) {
  if (!有qemu()) GTEST_SKIP() << "qemu-aarch64-static not installed";
  载入测试::环境设定 缓存("TKC_CACHE_DIR", "0");
  临时目录 d;
  const std::string 源 = R"(变量 计 = 0
函数 下一个():
    计 += 1
    返回 计
类 早(晚):
    属性 e = 1
类 晚:
    属性 w = 2
类 甲:
    属性 a = 下一个()
    静态 变量 数 = 10
类 乙(甲):
    属性 b = 2
类 丙(乙):
    属性 c = 3
结构体 点 { x, y }
接口 会叫:
    叫(声 字符串) -> 字符串
函数 main():
    打印(是(早(), 晚), 是(晚(), 早))
    变量 c = 丙()
    变量 c2 = 丙(7)
    打印(c.a, c2.a, c2.b, 是(c, 甲), 是(c, 点), 是(丙, 乙), 是(丙, 丙), 是(1, 点))
    变量 d = 继承(乙, {"k": 1})
    打印(是(d, 甲), 是(d, 丙), d.b)
    变量 p = 点{y: 5}
    打印(p, 点(1, 2) == 点(1, 2), 是(p, 点), 点)
    甲.数 += 1
    打印(甲.数, 包含(c, "数"), 是(c, 会叫), 是({"叫": 1}, 会叫), 是(3, 会叫))
)";
  {
    std::ofstream(d / "t.tk") << 源;
  }
  编译请求 请求;
  请求.源路径 = d / "t.tk";
  请求.输出路径 = d / "t";
  请求.三元组 = "aarch64-linux-gnu";
  ASSERT_EQ(错误文本([&] { 原生a64后端::编译arm检查(请求); }), "(no error)");
  EXPECT_EQ(运行(请求.输出路径),
            "真 假\n"
            "1 7 2 真 假 真 假 假\n"
            "真 假 假\n"
            "{\"x\": 假, \"y\": 5 (原型 …)} 真 真 {\"x\": 假, \"y\": 假}\n"
            "11 真 假 假 假\n");
}

}  // namespace
