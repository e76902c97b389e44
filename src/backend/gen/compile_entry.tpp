// The steps of a compile entry that both targets share: reading the main
// file and setting the back end's options from the request.
#pragma once
#include <memory>
#include <string>

#include "middle/exports.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules/reader.h"
#include "modules/runtime_shards.h"
#include "support/fs.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 生成 {

// The runtime record made on a thread of its own while the main file is
// read and parsed, when the main file is large enough to pay for it.
inline std::unique_ptr<运行时分片::预备> 预备运行时(const std::string& 源路径) {
  return 运行时分片::预备::开始(取文件信息(源路径).大小);
}

// Reads, lexes and parses the main file into a program record, embeds its
// resource directories and rejects C mixing.  The caller keeps the source
// text in 源 until the back end is made from the record.
inline 模块记录 读主程序(const std::string& 源路径, std::string& 源) {
  源 = 读文件(源路径);
  模块记录 m = 语法器::解析(词法器::词法(源), 源);
  骨架::填充(m, 源路径, 源);
  骨架::检查C混写(m, 源路径);
  return m;
}

// The request's options on the back end; 库名 is the output path's last
// component after either separator.
template <class 后端, class 请求型>
void 设编译选项(后端& b, const 请求型& 请求) {
  b.调试 = 请求.调试;
  b.调试符号 = 请求.符号 || 请求.调试信息;
  b.调试信息 = 请求.调试信息;
  b.共享库 = 请求.共享库;
  b.静态检查选项 = 请求.检查;
  b.库名 = 导出::文件名(请求.输出路径);
}

}  // namespace 生成
