// An AArch64 back end over an empty program with a current module, for tests
// that read the words a generator or emitter operation writes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "a64_test_util.h"
#include "backend/a64/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

namespace a64测试 {

struct 后端夹具 {
  a64::原生a64后端 后端{语法器::解析(词法器::词法(""), ""), "t.tk"};
  载入模块 模块;

  explicit 后端夹具(std::string_view 模块名 = "t") {
    模块.名 = 模块名;
    后端.当前模块 = &模块;
    后端.设当前模块(模块.名);
  }
  // The code words from byte 起 on.
  字组 字(int64_t 起 = 0) const {
    字组 r;
    for (int64_t i = 起; i < 后端.码.缓长(); i += 4) r.push_back(后端.码.读32(i));
    return r;
  }
  // The words f writes.
  字组 发(auto&& f) {
    const int64_t 起 = 后端.码.缓长();
    f(后端);
    return 字(起);
  }
  // The labels of the b26 fixups from the index 起 on, in order.
  std::vector<std::string> 分支目标(size_t 起 = 0) const {
    std::vector<std::string> r;
    for (size_t i = 起; i < 后端.待补.size(); ++i)
      if (后端.待补[i].类 == a64::补类::b26) r.emplace_back(后端.标.名(后端.待补[i].标));
    return r;
  }
};

}  // namespace a64测试
