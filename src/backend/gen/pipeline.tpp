// Program generation: the stages of one compile, from loading the runtime
// and the module tree to the drained generation queue.
#pragma once
#include <cstdlib>
#include <string>

#include "backend/gen/generator.h"
#include "backend/feature_scan.h"
#include "backend/trimming.h"
#include "middle/field_check.h"
#include "middle/lint.h"
#include "support/background.h"

namespace 生成 {

// Every stage ends with a stage mark of the back end; the mark returns the
// start time of the next stage (a target without stage timing keeps 0).
template <class 后端>
void 生成器<后端>::生成程序() {
  后端& B = 后();
  double t = B.阶段起();
  载入器.载入运行时();
  t = B.阶段记("载入运行时", t);
  载入模块* 主 = &载入器.载入模块树();
  t = B.阶段记("载入模块树", t);
  静态检查::检查(模块序, 静态检查选项);
  t = B.阶段记("静态检查", t);
  // The field check only reads the module tree, and generation changes
  // nothing it reads: it runs beside generation, and its report still wins
  // over anything generation throws.  A small program is checked in line,
  // where a thread would cost more than it saves.
  size_t 用户量 = 0;
  for (const 载入模块* m : 模块序)
    if (!m->是标准库()) 用户量 += m->函数.size() + m->语句.size();
  字段检查::字段分析器 字段(模块序);
  后台任务 字段任务([&字段] { 字段.检查(); }, 用户量 >= 256 && 编译可并行());
  用并行 = 选用并行(用户量);
  t = B.阶段记("字段分析", t);
  try {
    生成其余(主, t);
  } catch (...) {
    字段任务.等待();
    throw;
  }
  字段任务.等待();
  B.报生成细分();
  // the workers' buffers and tables are freed beside the image's assembly
  if (!工作者们.empty()) {
    auto 们 = std::make_shared<std::vector<std::unique_ptr<后端>>>(std::move(工作者们));
    收工作者 = std::make_unique<后台任务>([们] { 们->clear(); }, true);
  }
  释放表();
}

// Everything after the field check, up to the initialisers.
template <class 后端>
void 生成器<后端>::生成其余(载入模块* 主, double t) {
  后端& B = 后();
  // Module declarations fold in the first 生成函数 call, before the first
  // body (func.tpp); this stage mark stays, with nothing left inside it.
  t = B.阶段记("声明字面量折叠", t);
  B.预分配全局();
  // the program's code is about twice its node pool: room for it up front
  B.预留(65536 + 2 * static_cast<int64_t>(池().已用字节()));
  裁剪准备();
  导出表 = 导出::收集导出(模块序, B.共享库);
  t = B.阶段记("全局与裁剪准备", t);

  // ---- features: one walk over every module's top-level statements and
  // function bodies finds web requests that may need TLS (需要HTTPS, which
  // picks the TLS module or its stub below) and the raw dynamic-loading
  // builtins (a dynamically linked image).  A second walk, after the header
  // set-up, sets 需要输出值 for a print of a non-literal; the print generator
  // also sets it when it compiles one.
  {
    bool 用到 = false, 系统库 = false;
    for (载入模块* m : 模块序) {
      for (节点* s : m->语句) {
        用到 = 用到 || 特征::用到HTTPS(s);
        系统库 = 系统库 || 特征::用到系统库(s);
      }
      for (函数记录* f : m->函数)
        for (节点* s : f->体()) {
          用到 = 用到 || 特征::用到HTTPS(s);
          系统库 = 系统库 || 特征::用到系统库(s);
        }
    }
    需要HTTPS = 载入器.需要HTTPS(用到);
    B.动态链接 = 系统库;
  }
  需要调度 = B.共享库 || B.动态链接;
  // A PE image keeps its header size when it links dynamically; a Linux one
  // reaches dlopen, dlsym and dlerror through stubs ahead of the entry.
  if (B.共享库 || (B.动态链接 && !B.是PE())) B.头长 = 512;
  if (B.动态链接 && !B.是PE()) B.生成系统库桩();
  for (载入模块* m : 模块序) {
    for (节点* s : m->语句) 扫描输出值(s);
    for (函数记录* f : m->函数)
      for (节点* s : f->体()) 扫描输出值(s);
  }
  t = B.阶段记("扫描HTTPS", t);

  当前模块 = 主;
  载入模块* rt = *模块表.找("#原生运行时");
  if (B.共享库) {
    // A library has no program entry: the bridge (its _start first), then
    // lib:templates, called on the first admitted call, and lib:initialize,
    // which runs the main module's top level.
    B.生成库桥();
    B.落标("lib:templates");
    B.库模板入口();
    生成全部模板();
    B.发跳("#库模板");
    B.落标("#库模板回");
    if (!rt->语句.empty()) B.发调用(函数标签("#原生运行时", "#运行时初始化"));
    B.库模板出口();
    B.落标("lib:initialize");
    B.发跳(函数标签(主->名, "#顶层"));
  } else {
    // ---- entry code at _start
    B.落标("_start");
    const char* 单变量 = std::getenv("TKC_TARGET_SINGLE") ? "TKC_TARGET_SINGLE" : "TKC_COMPILER_SINGLE";
    const char* 单 = std::getenv(单变量);
    B.发启动码(B.动态链接 || (单 && std::string(单) == "1"));
    生成全部模板();
    // the implicit modules' and the runtime's templates: a block emitted
    // after generation (裁剪生成队列)
    B.发跳("#库模板");
    B.落标("#库模板回");
    if (!rt->语句.empty()) B.发调用(函数标签("#原生运行时", "#运行时初始化"));
    B.发跳("rt程序入口");
  }
  // The TLS module is outside 模块序: its bodies fold as each is generated,
  // but its parameter and field defaults are not folded (its top level holds
  // only method installations, which folding leaves alone anyway).
  载入模块& TLS = 载入器.载入TLS(需要HTTPS);  // 需要HTTPS already holds TKC_MINIMAL_HTTP

  裁剪::排程序种子<后端, 直调节点>(B, 种_直调, 主, TLS);
  t = B.阶段记("模板/任务收集", t);

  B.发运行时例程();
  t = B.阶段记("运行时支撑例程", t);
  裁剪生成队列(函数标签(主->名, "#顶层"));
  t = B.阶段记("函数代码生成", t);
  裁剪生成初始化();
  B.发按需例程();
  B.阶段记("初始化挂载", t);
}

}  // namespace 生成

// The pipeline family's members, instantiated once per target.
#define TOVIK_GEN_PIPELINE(B)                      \
  template void 生成::生成器<B>::生成程序(); \
  template void 生成::生成器<B>::生成其余(载入模块*, double);
