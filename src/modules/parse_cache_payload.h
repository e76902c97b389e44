// The payload of a parse-cache entry: a module record as one tagged value.
// Failures are thrown as 解析缓存错误.
#pragma once
#include <memory>

#include "frontend/ast.h"
#include "modules/parse_cache.h"
#include "support/bytebuf.h"

void 载荷_写模块(字节缓冲& 缓, const 模块记录& 模块);
// Reads one module record from the cursor and leaves the cursor after it.
// Given the image that 基 points into, the reader keeps it and leaves the
// function bodies encoded until they are first asked for.
std::unique_ptr<模块记录> 载荷_读模块(const uint8_t* 基, 读游标& 游标,
                                     std::shared_ptr<const std::string> 图像 = nullptr);
