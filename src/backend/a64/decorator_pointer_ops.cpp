// Emitter operations of the decorator and pointer-store generators.
#include "backend/a64/backend.h"

#include "backend/a64/messages.h"
#include "support/abi.h"
#include "support/compile_error.h"

namespace a64 {

int64_t 原生a64后端::取装饰槽(std::optional<int64_t>& 装饰槽) {
  // Thrown before the slot or the global area is touched.
  if (工作者) throw 并行::需主生成{};
  if (装饰槽) return *装饰槽;
  if (全局槽 + 16 > 生成abi::全局_根区长) throw 编译错误(std::string(a64消息::装饰槽容量不足));
  const int64_t s = 分配全局8();
  分配全局8();
  装饰槽 = s;
  return s;
}

void 原生a64后端::槽值存全局(int64_t 偏, int64_t 全局偏) {
  出槽(0, 偏);
  存全局(全局偏, 0);
  出槽(1, 偏 + 8);
  存全局(全局偏 + 8, 1);
}

// x0:x1 is the value to store. The slot's payload word is the destination address and travels in
// x9, so the pair survives.
void 原生a64后端::值存到槽址(int64_t 偏) {
  出槽(9, 偏 + 8);
  入内存(0, 9, 0);
  入内存(1, 9, 8);
}

}  // namespace a64
