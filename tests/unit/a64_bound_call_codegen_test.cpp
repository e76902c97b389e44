// Exact words of AArch64 calls through the run-time argument binder: the
// call site's register contract (x9 record, x10 pairs, x12 count, x13
// receiver, x14 mode) and the bridge routine "rt绑定调用", emitted once,
// inline behind the first site and jumped over.
#include <gtest/gtest.h>

#include "a64_backend_fixture.h"
#include "image/labels.h"

using namespace a64测试;

namespace {

// A function context: the frame's first slots taken, one scope open.
struct 夹具 : 后端夹具 {
  夹具() {
    后端.槽 = 4;
    后端.作用域入();
  }
};

// The routine with its branches resolved and the binder's BL left at 0.
const 字组 桥 = {
    0xA9BF7BFD, 0x910003FD, 0xD10303FF, 0x910003F0, 0xA8817E1F, 0xEB1D021F, 0x54000040, 0x17FFFFFD,
    0xD28000EF, 0xF81B03AF, 0xF81B83A9, 0xF90003EF, 0xF90007E9, 0xF81903AC, 0xF81983AC, 0xF81A03AA,
    0xD280008F, 0xF9000BEF, 0xD101C3AF, 0xF9000FEF, 0xD280004F, 0xF10001BF, 0x54000041, 0x14000002,
    0xD28000AF, 0xF90013EF, 0xF90017ED, 0xD280002F, 0xF9001BEF, 0xF9001FEE, 0x94000000, 0xF9400829,
    0xF940002A, 0xD11003FF, 0x910003EC, 0xF100015F, 0x54000041, 0x14000009, 0xF9400120, 0xF9000180,
    0xF9400520, 0xF9000580, 0x91004129, 0x9100418C, 0xD100054A, 0x17FFFFF6, 0xF85B83AB, 0xF9400169,
    0xD63F0120, 0x910003BF, 0xA8C17BFD, 0xD65F03C0,
};

TEST(A64BoundCallCodegen, FirstSiteCarriesTheBridgeOnce) {
  夹具 f;
  auto& B = f.后端;
  const int64_t F = B.分配槽(), R = B.分配槽();  // -80, -96
  B.生成动态绑定调用(F, {}, 0, 0, 1);
  B.生成动态绑定调用(F, {}, R, 1, 1);
  // the binder's label lands on its own BL, so the routine's words read as
  // in the table once resolved
  const int64_t 桥位 = *B.标.位置("rt绑定调用");
  B.标.落(B.标.取(运行时标("原生_绑定实参")), 桥位 + 0x78);
  B.回填();
  const 字组 w = f.字();

  // site 1: no arguments, no receiver, mode 0; then B over the routine
  const 字组 站1 = {0x910003EA, 0xD280000C, 0xD280000D, 0xF85B83A9, 0xD280000E};
  ASSERT_EQ(w.size(), 7 + 桥.size() + 7);
  EXPECT_EQ(十六(字组(w.begin(), w.begin() + 5)), 十六(站1));
  EXPECT_EQ(桥位, 4 * 7);
  EXPECT_EQ(w[5], 0x94000000u | 2);                        // BL rt绑定调用
  EXPECT_EQ(w[6], 0x14000000u | (桥.size() + 1));          // B past the routine
  EXPECT_EQ(十六(字组(w.begin() + 7, w.begin() + 7 + 桥.size())), 十六(桥));
  // site 2: the receiver's payload after the zero, mode 1, no second routine
  const 字组 站2 = {0x910003EA, 0xD280000C, 0xD280000D, 0xF85A83AD, 0xF85B83A9, 0xD280002E};
  const size_t 二 = 7 + 桥.size();
  EXPECT_EQ(十六(字组(w.begin() + 二, w.begin() + 二 + 6)), 十六(站2));
  EXPECT_EQ(w.back(), 0x94000000u | (0x4000000u - (w.size() - 1 - 7)));  // BL back to the routine
}

}  // namespace
