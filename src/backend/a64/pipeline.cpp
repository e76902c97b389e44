// Program generation: the stages of one compile, the start-up code at
// _start and the seeding of the generation queue.
#include <cstdlib>

#include "backend/a64/backend.h"
#include "backend/abi.h"
#include "backend/trimming.h"
#include "backend/feature_scan.h"
#include "frontend/field_check.h"
#include "frontend/lint.h"

namespace a64 {

namespace {

std::string 环境(const char* 名) {
  const char* v = std::getenv(名);
  return v ? std::string(v) : std::string();
}

}  // namespace

void 原生a64后端::生成程序() {
  载入器.载入运行时();
  载入模块* 主 = &载入器.载入模块树();
  静态检查::检查(模块序, 静态检查选项);
  字段检查::检查(模块序);
  // constant folding of the declarations runs here once it exists
  预分配全局();
  裁剪准备();
  // export collection for shared libraries runs here once the bridge exists

  // ---- features: the scan for HTTPS and system libraries runs here once
  // those builtins exist; 需要输出值 is also set by the print generator
  for (载入模块* m : 模块序) {
    for (节点* s : m->语句) 扫描输出值(s);
    for (函数记录* f : m->函数)
      for (节点* s : f->体) 扫描输出值(s);
  }
  需要HTTPS = false;
  动态链接 = false;
  需要调度 = 共享库 || 动态链接;
  if (共享库 || 动态链接) 头长 = 512;
  当前模块 = 主;

  // ---- start-up code
  落标("_start");
  const std::string 单 = std::getenv("TKC_TARGET_SINGLE") ? 环境("TKC_TARGET_SINGLE") : 环境("TKC_COMPILER_SINGLE");
  if (动态链接 || 单 == "1") {
    移64(9, 1);
    存全局(0x80F0, 9);
  }
  if (!共享库) {
    // The process's argument count, argument vector and environment vector.
    出栈槽(0, 0);
    存全局(0x28, 0);
    加立即(1, 31, 8);
    存全局(0x30, 1);
    加立即(2, 0, 1);
    移64(9, 3);
    逻辑左移(2, 2, 9);
    加(1, 1, 2);
    存全局(0x38, 1);
  }
  生成全部模板();
  载入模块* rt = *模块表.找("#原生运行时");
  if (!rt->语句.empty()) 调用(函数标签("#原生运行时", "#运行时初始化"));
  跳("rt程序入口");
  载入模块& TLS = 载入器.载入TLS(需要HTTPS);
  // the TLS module's declarations are folded here once constant folding exists

  裁剪::排程序种子<原生a64后端, 直调节点>(*this, 种_直调, 主, TLS);

  生成运行时完整();
  裁剪生成队列(函数标签(主->名, "#顶层"));
  裁剪生成初始化();
  释放表();
}

// A function the back end makes itself: no parameters, line 1.
函数记录& 原生a64后端::新函数(std::string_view 名, const 载入模块& m) {
  函数记录& f = 函数存.emplace_back();
  f.名 = 池().存(名);
  f.模块 = m.名;
  f.行 = 1;
  return f;
}

void 原生a64后端::释放表() {
  任务队列.clear();
  已排任务.clear();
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
void 原生a64后端::扫描输出值(const 节点* n) {
  if (!需要输出值) 需要输出值 = 特征::打印非字面(n);
}

}  // namespace a64
