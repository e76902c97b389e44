// The non-template parts of the shared generator state.
#include "backend/gen/state.h"

#include "backend/feature_scan.h"
#include "middle/name_hints.h"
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

// A function the back end makes itself: no parameters, line 1.
函数记录& 生成状态::新函数(std::string_view 名, const 载入模块& m) {
  函数记录& f = 函数存.emplace_back();
  f.名 = 池().存(名);
  f.模块 = m.名;
  f.行 = 1;
  return f;
}

生成状态::生成状态(后端目标 目标, const 生成状态& 主, int64_t& 全局槽)
    : 载入器(目标, 主.源路径, 主.程序, 全局槽) {
  载入器.模块表 = 主.载入器.模块表;
  载入器.模块序 = 主.载入器.模块序;
  载入器.已载 = 主.载入器.已载;
  载入器.隐式模块 = 主.载入器.隐式模块;
  载入器.钩子 = 主.载入器.钩子;
  模块全局 = 主.模块全局;
  全局项 = 主.全局项;
  调试 = 主.调试;
  库名 = 主.库名;
  导出表 = 主.导出表;
  静态检查选项 = 主.静态检查选项;
  是过滤模块 = 主.是过滤模块;
  需要HTTPS = 主.需要HTTPS;
  取主标志(主);
  键哈希表 = 主.键哈希表;
  声明已折叠 = true;  // the main instance folds every body before a wave
  工作 = std::make_unique<并行::工作记录>();
  工作池 = std::make_unique<节点池>();
}

// Drops the compile-time tables once the program is generated.
void 生成状态::释放表() {
  任务队列.clear();
  已排任务.clear();
  已记标.clear();
  挂载索引.clear();
  挂载表.clear();
  引用方法.clear();
  是过滤模块.clear();
  待生成.clear();
  作用域.clear();
  循环栈.clear();
  整名.clear();
  模块全局.clear();
  全局项.clear();
  函数存.clear();
  绑定存.clear();
  载入器.释放();
}

// Whether a print of a value other than string literals appears: the core
// value printer is emitted only then.
void 生成状态::扫描输出值(const 节点* n) {
  if (!需要输出值) 需要输出值 = 特征::打印非字面(n);
}


std::string 生成状态::建议名(std::string_view 名) { return 名提示::建议名(名, 模块表); }

std::string 生成状态::建议变量名(std::string_view 名) { return 名提示::建议变量名(名, 作用域, 模块表); }

}  // namespace 生成
