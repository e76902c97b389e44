// The feature scans of program generation that both back ends share.
#pragma once
#include "frontend/ast.h"

namespace 特征 {

// Whether the tree holds a print (打印 or print, not qualified, no receiver)
// of something other than string literals: the core value printer is
// emitted only then.  Nodes of kinds the back ends make themselves
// (ordinals 200 and above) are not entered.
inline bool 打印非字面(const 节点* n) {
  if (!n) return false;
  if (n->种 == 节点种::CALL) {
    auto* c = n->as<调用节点>();
    if ((c->名 == "打印" || c->名 == "print") && !c->接收 && !(c->模块 && !c->模块->empty()))
      for (节点* a : c->参数)
        if (a->种 != 节点种::STR) return true;
  }
  if (static_cast<int>(n->种) >= 200) return false;
  bool 有 = false;
  遍历子节点(n, [&](const 节点* c) {
    if (!有) 有 = 打印非字面(c);
  });
  return 有;
}

// Whether the tree holds a web request that may need TLS: a call of 内置CA证书,
// or of 取网页 / 网页请求 (httpget / httpreq) unless it is a plain call whose
// first argument is a string literal beginning, in any letter case, with
// "http://".
inline bool 用到HTTPS(const 节点* n) {
  if (!n) return false;
  if (n->种 == 节点种::CALL) {
    auto* c = n->as<调用节点>();
    const std::string_view 名 = c->名;
    if (名 == "内置CA证书") return true;
    if (名 == "取网页" || 名 == "网页请求" || 名 == "httpget" || 名 == "httpreq") {
      const bool 普通 = !c->接收 && !(c->模块 && !c->模块->empty());
      bool 明文 = false;
      if (普通 && !c->参数.empty() && c->参数[0]->种 == 节点种::STR) {
        const std::string_view v = c->参数[0]->as<字面节点>()->值;
        if (v.size() >= 7) {
          std::string 头(v.substr(0, 7));
          for (char& ch : 头)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
          明文 = 头 == "http://";
        }
      }
      if (!明文) return true;
    }
  }
  if (static_cast<int>(n->种) >= 200) return false;
  bool 有 = false;
  遍历子节点(n, [&](const 节点* c) {
    if (!有) 有 = 用到HTTPS(c);
  });
  return 有;
}

// Whether the tree names a raw dynamic-loading builtin: a call of one of
// them, or the name used as a value (an identifier).  Such a program is
// dynamically linked on Linux.
inline bool 用到系统库(const 节点* n) {
  if (!n) return false;
  std::string_view 名;
  if (n->种 == 节点种::CALL) 名 = n->as<调用节点>()->名;
  else if (n->种 == 节点种::IDENT) 名 = n->as<字面节点>()->值;
  if (名 == "原载入库" || 名 == "原取符号" || 名 == "原调用" || 名 == "原调用签名" || 名 == "原库错误") return true;
  if (static_cast<int>(n->种) >= 200) return false;
  bool 有 = false;
  遍历子节点(n, [&](const 节点* c) {
    if (!有) 有 = 用到系统库(c);
  });
  return 有;
}

}  // namespace 特征
