// The on-disk parse cache: parsed module records of standard-library texts
// (and of the runtime text), one file per text in a private directory, keyed
// by the whole source text.  Nothing here ever reports an error to the user:
// every failure is a miss or a skipped store.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/ast.h"
#include "support/bytebuf.h"

// ---- location and file safety

// The cache directory, or "" when caching is off (TKC_CACHE_DIR "0", "off"
// or "无") or no acceptable directory exists.  Creates it when missing.
std::string 解析缓存_目录();
// The directory when it is (or has been made) a real directory owned by the
// effective user and writable by nobody else, now with mode 0700; else "".
std::string 解析缓存_私有目录(const std::string& 目录);
// Whether a directory named by the user may hold the cache.
bool 解析缓存_显式目录允许(const std::string& 目录);
// On a Windows host: the absolute "/"-separated form of a directory path, or
// "" when it is refused (device and namespace forms, pieces ending in "." or
// a blank, a colon other than a drive's) or cannot be made absolute.
std::string 解析缓存_Windows绝对目录(const std::string& 路径);
// Text containment, ASCII case and trailing slashes ignored.
bool 解析缓存_规范路径在根内(std::string_view 路径, std::string_view 根);
// A regular file owned by the effective user, writable by nobody else, of
// at most 16 MiB.
bool 解析缓存_文件安全(const std::string& 路径);
// Whether a module path names a standard-library text (built in or on disk).
bool 解析缓存_是库路径(std::string_view 路径);

// ---- keys and file names

std::string_view 解析缓存_格式();  // "TKV5"
// The identity of this compiler build: a hash fixed when the compiler was
// built, over its sources and embedded texts.
std::string_view 解析缓存_构建标签();
int64_t 解析缓存_区间哈希(const uint8_t* 基, int64_t 起, int64_t 止);
int64_t 解析缓存_串哈希(std::string_view 文本);
// 目录 + "/p-" + build tag + "-TKV5-" + byte length + "-" + signed hash + ".bin".
std::string 解析缓存_路径(std::string_view 文本, std::string_view 目录);

// ---- value codec

// A value of the cache payload.
struct 缓存值 {
  enum 种类 : uint8_t { 布尔, 整数, 字符串, 数组, 字典, 浮点, 空值, 函数, 指针, 通道 };
  种类 种 = 布尔;
  bool 真 = false;
  int64_t 整 = 0;
  double 浮 = 0;
  std::string 串;
  std::vector<缓存值> 元素;
  std::vector<std::pair<std::string, 缓存值>> 项;  // insertion order, keys distinct

  static 缓存值 布尔值(bool b);
  static 缓存值 整数值(int64_t v);
  static 缓存值 串值(std::string s);
  static 缓存值 浮点值(double v);
  static 缓存值 数组值(std::vector<缓存值> v);
  // Sets a key: a new key goes last, an existing one keeps its place.
  void 置(std::string 键, 缓存值 v);
  bool operator==(const 缓存值&) const = default;
};

// A read position over an image: the next offset and the end (exclusive).
struct 读游标 {
  int64_t 位 = 0;
  int64_t 止 = 0;
};

void 解析缓存_写变(字节缓冲& 缓, int64_t 值);
void 解析缓存_写串(字节缓冲& 缓, std::string_view 串);
void 解析缓存_写值(字节缓冲& 缓, const 缓存值& 值, int 深度);
int64_t 解析缓存_读变(const uint8_t* 基, 读游标& 游标);
std::string 解析缓存_读串(const uint8_t* 基, 读游标& 游标);
缓存值 解析缓存_读值(const uint8_t* 基, 读游标& 游标, int 深度);
// Failures of the codec are thrown as 解析缓存错误 carrying the message.
class 解析缓存错误 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- entries

// The entry image for a module record under its source text, or nothing
// when the record cannot be encoded or the entry would exceed 16 MiB.
std::optional<std::string> 解析缓存_编码(std::string_view 键, const 模块记录& 值);
// The module record of a valid entry image for this key, or null.
std::unique_ptr<模块记录> 解析缓存_解码(std::string_view 图像, std::string_view 键);
bool 解析缓存_是魔数(const uint8_t* 基, int64_t 位);
bool 解析缓存_字节相同(const uint8_t* 甲, const uint8_t* 乙, int64_t 数);

// The cached record of exactly this text, or null.  An unsafe or damaged
// entry file is deleted.  With 延迟体 the function bodies stay encoded in the
// kept image until each is first asked for (the runtime's: most are never).
std::unique_ptr<模块记录> 解析缓存_取(std::string_view 键, bool 延迟体 = false);
// Stores the record under the text (written to a temporary file, then
// renamed into place).  True when the entry is in place.
bool 解析缓存_存(std::string_view 键, const 模块记录& 值);

// The generic-value form of an entry, for tests of the entry layout: the
// image of a root value, and the root value of an image (null when invalid).
std::optional<std::string> 解析缓存_编码值(std::string_view 键, const 缓存值& 值);
std::unique_ptr<缓存值> 解析缓存_解码值(std::string_view 图像, std::string_view 键);
