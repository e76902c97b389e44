// The resource section of a PE image: version information, the application
// manifest and, with --icon, the icons of a .ico file, under a three-level
// resource directory.  Blocks are built in byte buffers, little-endian.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/bytes.h"

namespace 映像 {

// What one image's resources come from: the output path, the icon and the
// version texts of the command line.  Absent and empty differ where the
// version information says so.  资源节 fills in 原始文件名.
struct PE信息 {
  std::optional<std::string> 出路径;
  std::optional<std::string> 图标;  // path of the .ico file; empty: no icon
  std::optional<std::string> 版本;
  std::optional<std::string> 产品名;
  std::optional<std::string> 说明;
  std::optional<std::string> 原始文件名;
  std::optional<std::string> 公司;
  std::optional<std::string> 版权;
};

// ---- building blocks ----
inline void 下16(字节缓冲& a, int64_t 值) { a.添16(值); }
inline void 下32(字节缓冲& a, int64_t 值) { a.添32(值); }
// In-place stores and reads; the bytes must lie inside the buffer.
inline void 改16(字节缓冲& a, int64_t 位置, int64_t 值) { a.补16(位置, 值); }
inline void 改32(字节缓冲& a, int64_t 位置, int64_t 值) { a.补32(位置, 值); }
int64_t 读16(const 字节缓冲& a, int64_t 位置);
int64_t 读32(const 字节缓冲& a, int64_t 位置);
// Appends zero bytes up to a multiple of `倍数` (which must be positive).
void 补齐(字节缓冲& a, int64_t 倍数);
// The text as UTF-16LE units with a terminating zero unit.  Bytes that are
// not well-formed UTF-8 are decoded leniently: a lead byte takes the
// continuation bytes it announces, whatever they are, as far as the text goes.
字节缓冲 宽串(std::string_view 文本);

// ---- version information (VS_VERSION_INFO) ----
// The four numbers of a dotted version text; pieces that are not decimal
// numbers 0..65535 count as 0, missing ones too.
std::array<int64_t, 4> 版本段(std::string_view 文本);
// One node: header, key, padding to 4, value, then each child padded to 4.
// Throws when the node would exceed the 16-bit length field.
字节缓冲 版本节点(std::string_view 键, std::span<const uint8_t> 值, int64_t 值长, int64_t 类型,
                  std::span<const 字节缓冲> 子 = {});
// The whole version resource; `输出名` is InternalName and the default of the
// product name and of OriginalFilename.
字节缓冲 版本信息(const PE信息& 信息, std::string_view 输出名);

// ---- application manifest: the same 1006 bytes in every image ----
std::string_view 清单文本();
字节缓冲 清单();

// ---- icons ----
struct 图标资源 {
  std::vector<字节组> 图们;  // image k becomes icon resource k + 1
  字节缓冲 组;               // the group directory naming them
};
// Reads a .ico file.  Throws 编译错误 naming the path as given when the file
// is not an icon file, its directory is damaged or an image lies outside it,
// and the file reader's error when it cannot be read.
图标资源 读图标(const std::string& 路径);

// ---- directory tree and section ----
struct 资源项 {
  int64_t 类型 = 0;
  int64_t 号 = 0;
  std::span<const uint8_t> 数据;
};
// The section holding these resources (each type's entries together, types
// and ids ascending), every one under language 0x804; the section lies at
// `节RVA`.
字节组 资源树(std::span<const 资源项> 列表, int64_t 节RVA);

// The last component of a path: after the last "/" or "\".
std::string_view 基名(std::string_view 路径);

// The resource section of an image at `节RVA`: icons and icon group (with an
// icon), version information and manifest.  Sets 信息.原始文件名 to the
// output file's name when it is missing or empty.
字节组 资源节(PE信息& 信息, int64_t 节RVA);

}  // namespace 映像
