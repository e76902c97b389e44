// The non-template parts of the shared generator state.
#include "backend/gen/state.h"

#include "support/compile_error.h"

namespace 生成 {

std::string_view 种文本(const 节点* n) {
  if (n->种 == 种_直调) return "DIRECTCALL";
  if (n->种 == 种_槽值) return "SLOTVAL";
  return 种名(n->种);
}

void 生成状态::报错(int64_t 行, std::string_view 消息) {
  throw 编译错误("第 " + std::to_string(行) + " 行: " + std::string(消息));
}

绑定* 生成状态::查名(std::string_view 名) {
  for (size_t i = 作用域.size(); i-- > 0;)
    if (绑定** b = 作用域[i].找(名)) return *b;
  return nullptr;
}

}  // namespace 生成
