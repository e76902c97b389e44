#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

#include "image/assemble.h"
#include "backend/x86/image.h"
#include "image_test_util.h"
#include "support/compile_error.h"

using namespace 映像;

TEST(ImageAssemble, KindOrder) {
  struct 例 {
    bool 是PE, 共享库, 动态链接;
    映像种类 种类;
  } 表[] = {
      {true, true, true, 映像种类::PE},           {true, false, false, 映像种类::PE},
      {false, true, true, 映像种类::ELF共享对象}, {false, false, true, 映像种类::动态ELF},
      {false, false, false, 映像种类::静态ELF},
  };
  for (const auto& e : 表) EXPECT_EQ(选映像种类(e.是PE, e.共享库, e.动态链接), e.种类);
}

namespace {

struct 记录 {
  std::vector<std::string> 事件;
  std::vector<地址基> 基;
};

组装接口 接口于(记录& r) {
  组装接口 i;
  i.回填 = [&r](const 地址基& b) {
    r.事件.push_back("回填");
    r.基.push_back(b);
    return std::vector<int64_t>{};
  };
  i.组装ELF = [&r] {
    r.事件.push_back("组装ELF");
    return 字节组{0x7F, 'E', 'L', 'F', 9};
  };
  i.剖记 = [&r](std::string_view 阶段, double 起始) {
    r.事件.push_back("剖记" + std::string(阶段));
    return 起始 + 1;
  };
  return i;
}

}  // namespace

TEST(ImageAssemble, FixupsOnceThenTheWritersStages) {
  const 字节组 码(0x21, 0x90), 数据(5, 1);
  struct 例 {
    bool 是PE, 共享库, 动态链接;
    int64_t 头长;
    std::vector<std::string> 事件;
  } 表[] = {
      {false, false, false, 静态头长, {"回填", "剖记  回填", "剖记  ELF镜像"}},
      {false, false, true, 动态头长, {"回填", "剖记  回填", "剖记  ELF镜像"}},
      {false, true, true, 动态头长, {"回填", "剖记  回填", "组装ELF"}},
      {true, true, true, 静态头长, {"回填", "剖记  PE回填", "剖记  PE导入/数据", "剖记  PE镜像"}},
  };
  for (const auto& e : 表) {
    记录 r;
    组装参数 参数{{码, 数据, {}, 0, e.头长, e.共享库}, e.是PE, e.动态链接};
    const 字节组 像 = 组装(参数, 接口于(r));
    EXPECT_EQ(r.事件, e.事件);
    ASSERT_EQ(r.基.size(), 1u);
    EXPECT_EQ(r.基[0].是PE, e.是PE);
    EXPECT_EQ(r.基[0].码长, 0x21);
    EXPECT_EQ(r.基[0].数据长, 5);
    if (e.共享库 && !e.是PE) {
      EXPECT_EQ(像, (字节组{0x7F, 'E', 'L', 'F', 9}));
    }
  }
}

TEST(ImageAssemble, AddressBases) {
  // The addresses the fixup pass receives agree with where the writers put things.
  struct 例 {
    bool 是PE;
    int64_t 头长, 码长, 数据长;
    int64_t 代码, 数据, 全局, 槽3;
  } 表[] = {
      {true, 0, 0x1234, 0x100, 0x140001000, 0x140005D00, 0x140006000, 0x140005258},
      {false, 静态头长, 0x1234, 0x100, 0x4000B0, 0x4012F0, 0x10000000, 0x10300018},
      {false, 动态头长, 0x1234, 0x100, 0x400200, 0x401440, 0x10000000, 0x10300018},
  };
  for (const auto& e : 表) {
    地址基 b{e.是PE, e.头长, e.码长, e.数据长};
    EXPECT_EQ(b.代码绝对基(), e.代码);
    EXPECT_EQ(b.数据绝对基(), e.数据);
    EXPECT_EQ(b.全局基(), e.全局);
    EXPECT_EQ(b.导入槽地址(3), e.槽3);
  }
}

TEST(ImageAssemble, FixupErrorLeavesNoImage) {
  记录 r;
  auto i = 接口于(r);
  i.回填 = [](const 地址基&) -> std::vector<int64_t> { throw 编译错误("原生后端:未定义的标签「x」"); };
  const 字节组 码(4, 0);
  组装参数 参数{{码, {}, {}, 0, 静态头长, false}, false, false};
  try {
    组装(参数, i);
    ADD_FAILURE() << "no error";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "原生后端:未定义的标签「x」");
  }
  EXPECT_TRUE(r.事件.empty());
}

TEST(ImageAssemble, EncoderAddressesAgree) {
  // The fixup pass gets from the layout the same addresses that the encoder
  // itself generates against.
  for (const char* 目标 : {"x86_64-windows-gnu", "x86_64-linux-gnu"}) {
    for (int64_t 头长 : {静态头长, 动态头长}) {
      x86编码器 e(目标);
      e.头长 = 头长;
      e.码.补零到(0x1234);
      e.数据.补零到(0x100);
      const 地址基 b{e.是PE(), 头长, e.码.缓长(), e.数据.缓长()};
      const 回填地址 mine = 回填地址于(b), 其 = e.标准回填地址();
      EXPECT_EQ(mine.代码基, 其.代码基) << 目标;
      EXPECT_EQ(mine.数据基, 其.数据基) << 目标;
      EXPECT_EQ(mine.全局基, 其.全局基) << 目标;
      if (e.是PE()) {
        EXPECT_EQ(mine.导入表基, 其.导入表基);
      }
      EXPECT_EQ(b.代码绝对基(), e.代码绝对基()) << 目标;
      EXPECT_EQ(b.数据绝对基(), e.数据绝对基(e.码.缓长())) << 目标;
    }
  }
}

TEST(ImageAssemble, SharedObjectNeedsItsWriter) {
  x86编码器 e;
  e.共享库 = true;
  e.头长 = 动态头长;
  e.指令_绝对(x86::rax, 0);  // a RIP-relative data address in a shared object
  try {
    组装(e);
    ADD_FAILURE() << "no error";
  } catch (const 编译错误& err) {
    EXPECT_EQ(err.文本(), "原生后端内部错误:未接入 ELF 共享库写入器");
  }
  x86映像选项 o;
  o.共享库地址 = [](const x86编码器&) { return x86编码器::共享库回填地址(0x2000, 0x5000); };
  o.组装ELF = [](x86编码器& b) { return 字节组(b.码.字节().begin(), b.码.字节().end()); };
  const 字节组 像 = 组装(e, o);
  // lea rax, [rip + d]: d reaches data 0x2000 from the end of the instruction at 0x200 + 7.
  ASSERT_EQ(像.size(), 7u);
  EXPECT_EQ(映像测试::读LE(像, 3, 4), static_cast<uint64_t>(0x2000 - (0x200 + 7)));
}

using 映像测试::错误于;

// An image whose code and data would reach the global area at 0x10000000
// (PE: pass the image size limit) is refused before the fixup pass and
// before any writer; one that just fits is laid out.
TEST(ImageAssemble, OversizedImageIsRefused) {
  const std::string ELF过大 = "原生后端:ELF 映像过大(";
  const std::string ELF尾 = " 字节,代码与数据须在 0x10000000 的全局区之前结束)";
  // The code buffer is only measured before the refusal, never read.
  constexpr int64_t 大 = PE映像上限;
  std::unique_ptr<uint8_t[]> 块(new uint8_t[大]);
  struct 例 {
    bool 是PE, 动态链接;
    int64_t 头长, 码长;
    std::string 消息;
  } 表[] = {
      {false, false, 静态头长, ELF段上限 - 静态头长 + 1, ELF过大 + "264245248" + ELF尾},
      {false, true, 动态头长, ELF段上限 - 动态头长, ELF过大 + "264245248" + ELF尾},
      {true, false, 静态头长, 大, "原生后端:PE 映像过大(1879326720 字节)"},
  };
  for (const 例& e : 表) {
    记录 r;
    组装参数 参数{{std::span<const uint8_t>(块.get(), e.码长), {}, {}, 0, e.头长, false}, e.是PE, e.动态链接};
    EXPECT_EQ(错误于([&] { 组装(参数, 接口于(r)); }), e.消息);
    EXPECT_TRUE(r.事件.empty()) << e.消息;
  }
  // The writers' own layouts: the last length that fits, then one byte more.
  const int64_t 满 = ELF段上限 - 静态头长;
  EXPECT_EQ(静态ELF布局::计算(满, 0, {}, 0).文件长, ELF段上限);
  EXPECT_EQ(错误于([&] { 静态ELF布局::计算(满, 1, {}, 0); }), ELF过大 + "264245248" + ELF尾);
  EXPECT_EQ(ELF段长(静态头长, 满, 0, false, 0x1000), ELF段上限);
  const 动态ELF布局 空 = 动态ELF布局::计算(动态头长, 0, 0, {}, 0);
  const int64_t 余 = ELF段上限 - (空.动态节文件偏移 + 空.动态节长);
  EXPECT_EQ(动态ELF布局::计算(动态头长, 余 & ~int64_t{15}, 0, {}, 0).文件长, ELF段上限);
  EXPECT_EQ(ELF段长(动态头长, 余 & ~int64_t{15}, 0, true, 0x1000), ELF段上限);
  EXPECT_EQ(错误于([&] { 动态ELF布局::计算(动态头长, 余 + 16, 0, {}, 0); }), ELF过大 + "264245248" + ELF尾);
}
