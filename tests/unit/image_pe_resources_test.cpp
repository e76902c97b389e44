// The resource section of PE images: UTF-16 texts, the version resource
// walked node by node, the manifest, the .ico reader and its errors, the
// directory tree and the choice of resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "image/pe_resources.h"
#include "image_test_util.h"
#include "support/compile_error.h"
#include "x86_test_util.h"

using namespace 映像;
using 映像测试::读LE;

namespace {

// An empty result means f returned without a 编译错误, so comparing with "" asserts acceptance. Other
// exception types pass through and fail the test.
std::string 错误文本(const std::function<void()>& f) {
  try {
    f();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return "";
}

std::string 十六(const 字节缓冲& b) { return x86测试::十六(b.字节()); }

uint64_t 读(std::span<const uint8_t> b, size_t 位, int 宽) { return 读LE(b, 位, 宽); }

// Decodes little-endian UTF-16 up to the first zero unit or the end of the span. A surrogate pair
// is joined before encoding: 3D D8 00 DE gives 0xD83D and 0xDE00, hence 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600, written as four UTF-8 bytes.
std::string 转UTF8(std::span<const uint8_t> b) {
  std::string s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    char32_t c = char32_t(b[i] | b[i + 1] << 8);
    // The size test keeps the read of the low half, two bytes further on, inside the span.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < b.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((b[i + 2] | b[i + 3] << 8) - 0xDC00);
      i += 2;
    }
    if (c == 0) break;
    if (c < 0x80) {
      s += char(c);
    } else if (c < 0x800) {
      s += char(0xC0 | c >> 6), s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += char(0xE0 | c >> 12), s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
    } else {
      s += char(0xF0 | c >> 18), s += char(0x80 | (c >> 12 & 0x3F)), s += char(0x80 | (c >> 6 & 0x3F)),
          s += char(0x80 | (c & 0x3F));
    }
  }
  return s;
}

// One node of a version block, read the way Windows reads it.  Checks as it
// goes that children start 4-aligned and fill the node exactly.
struct 节点 {
  // 起 counts from the start of the whole block, not from the parent. 长 is in bytes and leaves out
  // padding that follows the node.
  size_t 起 = 0, 长 = 0;
  // 值长 is kept as stored; whether it means bytes or 16-bit units depends on 类型.
  int 值长 = 0, 类型 = 0;
  std::string 键;
  // A view into the parsed bytes, so the block has to outlive its nodes.
  std::span<const uint8_t> 值;
  std::vector<节点> 子;
};

size_t 对4(size_t n) { return (n + 3) & ~size_t(3); }

// Reads three 16-bit fields, the zero-terminated key, the padded value and then the children by
// recursion. Since offsets count from the start of b, alignment does too, so b must begin where
// the root node begins.
节点 解节点(std::span<const uint8_t> b, size_t 起) {
  节点 n;
  n.起 = 起;
  n.长 = 读(b, 起, 2);
  n.值长 = static_cast<int>(读(b, 起 + 2, 2));
  n.类型 = static_cast<int>(读(b, 起 + 4, 2));
  size_t p = 起 + 6;
  while (读(b, p, 2) != 0) p += 2;
  n.键 = 转UTF8(b.subspan(起 + 6, p - 起 - 6));
  // Skips the key's terminator, then pads. For the root, 15 characters end at 6 + 30 = 36, the
  // terminator at 38, and the value starts at 40.
  p = 对4(p + 2);
  // Type 1 marks text, whose length is stored in 16-bit units; other values are counted in bytes.
  const size_t 值字节 = n.类型 == 1 ? 2 * static_cast<size_t>(n.值长) : static_cast<size_t>(n.值长);
  n.值 = b.subspan(p, 值字节);
  p += 值字节;
  const size_t 末 = 起 + n.长;
  // Padding is applied before a child rather than after it, so p stops at the child's unpadded
  // end. Padding after the last child would therefore show up as a mismatch below.
  while (p < 末) {
    n.子.push_back(解节点(b, 对4(p)));
    p = n.子.back().起 + n.子.back().长;
  }
  EXPECT_EQ(p, 末) << n.键;
  return n;
}

// The string entries of a version block, in order.
std::vector<std::pair<std::string, std::string>> 串项(const 字节缓冲& 块) {
  // The strings sit two levels down: the root's first child, then that child's first table. at()
  // throws if a level is absent, which fails the test instead of reading past a vector.
  const 节点 根 = 解节点(块.字节(), 0);
  std::vector<std::pair<std::string, std::string>> r;
  for (const 节点& e : 根.子.at(0).子.at(0).子) r.emplace_back(e.键, 转UTF8(e.值));
  return r;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the caller gets the path.
std::string 写临时(const 映像测试::临时目录& d, const std::string& 名, const 字节组& b) {
  const std::string 路径 = d / 名;
  std::ofstream(路径, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return 路径;
}

// A .ico file: header, one directory entry per image, then the images.
struct 图像 {
  // Written as one byte for both width and height, so a 256-pixel image is given as 0.
  int 宽;
  字节组 字节;
};
字节组 图标文件(const std::vector<图像>& 图) {
  字节缓冲 f;
  下16(f, 0);
  下16(f, 1);
  下16(f, static_cast<int64_t>(图.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image. With two images of
  // 8 and 4 bytes the offsets are 38 and 46, and the file ends at 50.
  int64_t 偏移 = 6 + 16 * static_cast<int64_t>(图.size());
  for (const 图像& g : 图) {
    for (int v : {g.宽, g.宽, 0, 0}) f.添字节(v);
    下16(f, 1);
    下16(f, 32);
    下32(f, static_cast<int64_t>(g.字节.size()));
    下32(f, 偏移);
    偏移 += static_cast<int64_t>(g.字节.size());
  }
  for (const 图像& g : 图) f.添数组(g.字节);
  return std::move(f).取出();
}

}  // namespace

// Each text ends in a zero unit, the empty one included, and units are stored low byte first:
// U+4E2D becomes 2D 4E.
TEST(ImagePeResources, WideTexts) {
  const std::pair<std::string, const char*> 表[] = {
      {"", "00 00"},
      {"A", "41 00 00 00"},
      {"中", "2D 4E 00 00"},
      {"\xF0\x9F\x98\x80", "3D D8 00 DE 00 00"},  // U+1F600, a surrogate pair
      {"a\xE4", "61 00 04 00 00 00"},              // cut short: the bits so far
  };
  for (const auto& [文, 期] : 表) EXPECT_EQ(十六(宽串(文)), 期) << 文;
}

TEST(ImagePeResources, PaddingAndUnsignedReads) {
  // Each pair is a length before and after padding to 4; lengths 0 and 4 must stay as they are.
  for (auto [长, 期] : {std::pair{0, 0}, {1, 4}, {4, 4}, {7, 8}}) {
    字节缓冲 a;
    补零(a, 长);
    补齐(a, 4);
    EXPECT_EQ(a.缓长(), 期) << 长;
  }
  字节缓冲 a;
  // Four FF bytes must read as 4294967295 and not as -1. The 16-bit read at 5 would need a seventh
  // byte, so it has to raise an error.
  a.添数组(字节组{0x4D, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(读16(a, 0), 0x5A4D);
  EXPECT_EQ(读32(a, 2), 4294967295);
  EXPECT_NE(错误文本([&] { 读16(a, 5); }), "");
}

// The result has four parts: missing ones are 0 and a fifth is dropped. Blanks around a number are
// ignored, but a sign, a letter, an inner blank or a value above 65535 turns that part alone into
// 0, leaving its neighbours intact.
TEST(ImagePeResources, VersionNumbers) {
  using 段 = std::array<int64_t, 4>;
  const std::pair<std::string, 段> 表[] = {
      {"2.66", {2, 66, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},
      {"1..3", {1, 0, 3, 0}},
      {" 7 .8", {7, 8, 0, 0}},
      {"\t7\t.8", {7, 8, 0, 0}},
      {"+1.2", {0, 2, 0, 0}},
      {"-1.2", {0, 2, 0, 0}},
      {"-0.2", {0, 2, 0, 0}},
      {"65535.65536", {65535, 0, 0, 0}},
      {"1a.2", {0, 2, 0, 0}},
      {"x.2", {0, 2, 0, 0}},
      {"1 2.3", {0, 3, 0, 0}},
      {"99999999999999999999.1", {0, 1, 0, 0}},
  };
  // The brackets keep leading and trailing blanks visible in a failure message.
  for (const auto& [文, 期] : 表) EXPECT_EQ(版本段(文), 期) << "「" << 文 << "」";
}

TEST(ImagePeResources, VersionBlockLayout) {
  const 字节缓冲 块 = 版本信息({}, "app");
  const auto& b = 块.字节();
  // The total is 40 bytes up to the fixed information, 52 bytes of it, 336 for the strings and 68
  // for the variables.
  ASSERT_EQ(b.size(), 496u);
  const 节点 根 = 解节点(b, 0);
  EXPECT_EQ(根.长, 496u);
  EXPECT_EQ(根.键, "VS_VERSION_INFO");
  EXPECT_EQ(根.值长, 0x34);
  EXPECT_EQ(根.类型, 0);
  // The fixed information at 40: signature, structure version, versions 0.
  EXPECT_EQ(x86测试::十六(std::span(b).subspan(40, 52)),
            "BD 04 EF FE 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F 00 00 00 00 00 00 00 "
            "04 00 04 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  ASSERT_EQ(根.子.size(), 2u);
  const 节点& 串信息 = 根.子[0];
  EXPECT_EQ(串信息.起, 92u);
  EXPECT_EQ(串信息.长, 336u);
  EXPECT_EQ(串信息.键, "StringFileInfo");
  ASSERT_EQ(串信息.子.size(), 1u);
  // From 92, the fields take 6 bytes, the 14-character key 28 and its terminator 2, which gives
  // 128. The table's own 8-character key leads to 128 + 6 + 16 + 2 = 152 in the same way.
  EXPECT_EQ(串信息.子[0].起, 128u);
  EXPECT_EQ(串信息.子[0].键, "080404B0");
  EXPECT_EQ(串信息.子[0].子.at(0).起, 152u);
  const 节点& 变量 = 根.子[1];
  EXPECT_EQ(变量.起, 496u - 68u);
  EXPECT_EQ(变量.长, 68u);
  EXPECT_EQ(变量.键, "VarFileInfo");
  ASSERT_EQ(变量.子.size(), 1u);
  EXPECT_EQ(变量.子[0].键, "Translation");
  EXPECT_EQ(变量.子[0].值长, 4);
  EXPECT_EQ(变量.子[0].类型, 0);
  // Language 0x0804 and code page 0x04B0 as two little-endian words, the same pair that the table
  // key spells in hex.
  EXPECT_EQ(x86测试::十六(变量.子[0].值), "04 08 B0 04");
  for (const 节点& e : 串信息.子[0].子) {
    EXPECT_EQ(e.类型, 1);
    EXPECT_EQ(static_cast<size_t>(e.值长) * 2, e.值.size());
    EXPECT_EQ(e.值.back(), 0);  // the terminator is counted
  }
  EXPECT_EQ(串项(块), (std::vector<std::pair<std::string, std::string>>{{"FileDescription", "app"},
                                                                       {"FileVersion", "0.0.0.0"},
                                                                       {"InternalName", "app"},
                                                                       {"OriginalFilename", "app"},
                                                                       {"ProductName", "app"},
                                                                       {"ProductVersion", "0.0.0.0"}}));
}

TEST(ImagePeResources, VersionStrings) {
  using 项 = std::vector<std::pair<std::string, std::string>>;
  PE信息 r;
  r.版本 = "2.66";
  r.产品名 = "演示";
  r.原始文件名 = "演示.exe";
  字节缓冲 块 = 版本信息(r, "app");
  // Offsets 8 and 12 of the fixed information hold the file version and 16 starts the product
  // version. Each half packs two parts, so 2.66 is 2 << 16 | 66 with a zero low half.
  EXPECT_EQ(读(块.字节(), 40 + 8, 4), (2u << 16) | 66u);
  EXPECT_EQ(读(块.字节(), 40 + 12, 4), 0u);
  EXPECT_EQ(读(块.字节(), 40 + 16, 4), (2u << 16) | 66u);
  // Without a description the product name is used for it, while InternalName still comes from the
  // name argument.
  EXPECT_EQ(串项(块), (项{{"FileDescription", "演示"},
                         {"FileVersion", "2.66.0.0"},
                         {"InternalName", "app"},
                         {"OriginalFilename", "演示.exe"},
                         {"ProductName", "演示"},
                         {"ProductVersion", "2.66.0.0"}}));

  // Present but empty counts for the names; company and copyright only
  // when not empty, company first.
  r = {};
  r.产品名 = "";
  r.公司 = "";
  r.版权 = "©";
  EXPECT_EQ(串项(版本信息(r, "app")), (项{{"FileDescription", ""},
                                         {"FileVersion", "0.0.0.0"},
                                         {"InternalName", "app"},
                                         {"OriginalFilename", "app"},
                                         {"ProductName", ""},
                                         {"ProductVersion", "0.0.0.0"},
                                         {"LegalCopyright", "©"}}));
  r.说明 = "说";
  r.公司 = "\xF0\x9F\x98\x80";  // a surrogate pair: 3 units with the terminator
  块 = 版本信息(r, "app");
  const auto 串 = 串项(块);
  ASSERT_EQ(串.size(), 8u);
  EXPECT_EQ(串[0], (std::pair<std::string, std::string>{"FileDescription", "说"}));
  EXPECT_EQ(串[6], (std::pair<std::string, std::string>{"CompanyName", "\xF0\x9F\x98\x80"}));
  EXPECT_EQ(串[7], (std::pair<std::string, std::string>{"LegalCopyright", "©"}));
  const 节点 根 = 解节点(块.字节(), 0);
  EXPECT_EQ(根.子[0].子[0].子[6].值长, 3);
  EXPECT_EQ(根.长, 块.字节().size());
}

TEST(ImagePeResources, VersionBlockNeverTruncatesItsLength) {
  PE信息 r;
  // A node's length field has 16 bits. 32000 characters take 64000 bytes and still leave room for
  // the rest, while 33000 take 66000 and must be refused rather than stored modulo 65536.
  r.说明 = std::string(32000, 'x');
  EXPECT_LE(版本信息(r, "app").缓长(), 0xFFFF);
  r.说明 = std::string(33000, 'x');
  EXPECT_EQ(错误文本([&] { 版本信息(r, "app"); }), "--版本信息:文本过长,版本资源超过 65535 字节");
}

TEST(ImagePeResources, Manifest) {
  const 字节缓冲 m = 清单();
  const std::string s = m.取串();
  // The size covers the text up to its last newline, so the buffer holds no terminating zero.
  EXPECT_EQ(s.size(), 1006u);
  EXPECT_TRUE(s.starts_with("<?xml"));
  EXPECT_TRUE(s.ends_with("</assembly>\n"));
  EXPECT_EQ(s.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 23);
  EXPECT_EQ(s, 清单文本());
}

TEST(ImagePeResources, IconReaderErrors) {
  映像测试::临时目录 d;
  const 字节组 二图 = 图标文件({{16, 字节组(8, 0xAB)}, {32, 字节组(4, 0xCD)}});
  // Takes the file by value, so each case patches its own copy of the good one. The value is
  // stored low byte first.
  auto 改 = [&](字节组 b, size_t 位, uint32_t v, int 宽) {
    for (int i = 0; i < 宽; ++i) b[位 + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  const char* 无效 = "--图标:不是有效的 .ico 文件「";
  const char* 目录 = "--图标:.ico 目录损坏「";
  const char* 越界 = "--图标:.ico 图像越界「";
  // Offset 34 is the data offset in the second entry. 50 - 4 = 46 puts its 4 bytes exactly at the
  // end, and raising the size to 5 in a later case goes one byte past.
  const 字节组 末图位 = 改(二图, 6 + 16 + 12, static_cast<uint32_t>(二图.size() - 4), 4);  // ends at the file's end
  // The cases also fix the order of the checks: an empty cursor file fails on its type before its
  // zero count is looked at. In the huge cases a 32-bit sum would wrap, as 38 + 0xFFFFFFFF gives
  // 37, and wrongly pass the bounds test.
  const struct {
    const char* 名;
    字节组 文件;
    const char* 前;  // nullptr: accepted
  } 表[] = {
      {"short", 字节组{0, 0, 1, 0, 1}, 无效},
      {"reserved", 改(二图, 0, 1, 2), 无效},
      {"cursor", 改(二图, 2, 2, 2), 无效},
      {"empty", 字节组{0, 0, 1, 0, 0, 0}, 目录},
      {"cursor_empty", 字节组{0, 0, 2, 0, 0, 0}, 无效},
      {"dir_past_end", 字节组(二图.begin(), 二图.begin() + 6 + 16), 目录},
      {"many", 改(二图, 4, 0xFFFF, 2), 目录},
      {"image_at_end", 末图位, nullptr},
      {"image_one_past", 改(末图位, 6 + 16 + 8, 5, 4), 越界},
      {"offset_huge", 改(二图, 6 + 12, 0xFFFFFFFF, 4), 越界},
      {"size_huge", 改(二图, 6 + 8, 0xFFFFFFFF, 4), 越界},
      {"second_bad", 改(二图, 6 + 16 + 12, 0x10000, 4), 越界},
  };
  for (const auto& e : 表) {
    const std::string 路径 = 写临时(d, std::string(e.名) + ".ico", e.文件);
    EXPECT_EQ(错误文本([&] { 读图标(路径); }), e.前 ? e.前 + 路径 + "」" : "") << e.名;
  }
  EXPECT_EQ(错误文本([&] { 读图标(d / "无.ico"); }), "无法读取文件「" + (d / "无.ico") + "」(文件或目录不存在)");
}

TEST(ImagePeResources, IconImagesAndGroup) {
  映像测试::临时目录 d;
  // A 256-pixel image (width byte 0), an empty one, and a PNG-style one.
  字节组 png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  const std::string 路径 = 写临时(d, "a.ico", 图标文件({{0, 字节组(5, 7)}, {16, {}}, {48, png}}));
  const 图标资源 r = 读图标(路径);
  ASSERT_EQ(r.图们.size(), 3u);
  EXPECT_EQ(r.图们[0], 字节组(5, 7));
  EXPECT_TRUE(r.图们[1].empty());
  EXPECT_EQ(r.图们[2], png);
  // A group entry has 14 bytes, not 16: the first 12 match the file's entry, and a 16-bit resource
  // number, counted from 1, replaces the 32-bit offset.
  EXPECT_EQ(十六(r.组),
            "00 00 01 00 03 00 "
            "00 00 00 00 01 00 20 00 05 00 00 00 01 00 "
            "10 10 00 00 01 00 20 00 00 00 00 00 02 00 "
            "30 30 00 00 01 00 20 00 07 00 00 00 03 00");

  std::vector<图像> 八;
  for (int k = 0; k < 8; ++k) 八.push_back({16 * (k + 1), 字节组(3, static_cast<uint8_t>(k))});
  const 图标资源 r8 = 读图标(写临时(d, "8.ico", 图标文件(八)));
  // 6 + 14 * 8 = 118 bytes, with the resource number at offset 12 of each entry.
  EXPECT_EQ(r8.组.缓长(), 118);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(读16(r8.组, 6 + 14 * k + 12), k + 1);
}

namespace {
// The leaves of a resource section as type,id,lang,offset of the data,size;
// checks on the way that every directory lies where the section says.
std::vector<std::array<int64_t, 5>> 叶(std::span<const uint8_t> s, int64_t rva) {
  std::vector<std::array<int64_t, 5>> r;
  // Gives the number of entries listed by number and checks that none is listed by name.
  auto 目 = [&](int64_t o) {
    EXPECT_EQ(读(s, static_cast<size_t>(o) + 12, 2), 0u);
    return static_cast<int64_t>(读(s, static_cast<size_t>(o) + 14, 2));
  };
  // Entries of 8 bytes follow the 16-byte directory header; k selects the number (0) or the offset
  // (1).
  auto 项 = [&](int64_t o, int64_t i, int k) {
    return static_cast<int64_t>(读(s, static_cast<size_t>(o + 16 + 8 * i + 4 * k), 4));
  };
  for (int64_t t = 0, nt = 目(0); t < nt; ++t) {
    const int64_t 名 = 项(0, t, 1);
    // The top bit marks an offset to another directory and is masked off before use. At the
    // language level it must be clear, because that entry leads to the data entry.
    EXPECT_TRUE(名 & 0x80000000);
    for (int64_t i = 0, ni = 目(名 & 0x7FFFFFFF); i < ni; ++i) {
      const int64_t 语 = 项(名 & 0x7FFFFFFF, i, 1);
      EXPECT_TRUE(语 & 0x80000000);
      EXPECT_EQ(目(语 & 0x7FFFFFFF), 1);
      const int64_t 数 = 项(语 & 0x7FFFFFFF, 0, 1);
      EXPECT_FALSE(数 & 0x80000000);
      // A data entry stores an RVA, so the section's own RVA is taken off to index into s.
      const int64_t 址 = static_cast<int64_t>(读(s, static_cast<size_t>(数), 4)) - rva;
      r.push_back({项(0, t, 0), 项(名 & 0x7FFFFFFF, i, 0), 项(语 & 0x7FFFFFFF, 0, 0), 址,
                   static_cast<int64_t>(读(s, static_cast<size_t>(数) + 4, 4))});
    }
  }
  return r;
}
}  // namespace

TEST(ImagePeResources, DirectoryTreeOfEightIcons) {
  std::vector<字节组> 数据;
  for (int k = 0; k < 8; ++k) 数据.emplace_back(static_cast<size_t>(k + 1), static_cast<uint8_t>(k));
  数据.emplace_back(118, 0x0E);
  数据.emplace_back(608, 0x10);
  数据.emplace_back(1006, 0x18);
  std::vector<资源项> 列表;
  for (int k = 0; k < 8; ++k) 列表.push_back({3, k + 1, 数据[static_cast<size_t>(k)]});
  列表.push_back({14, 1, 数据[8]});
  列表.push_back({16, 1, 数据[9]});
  列表.push_back({24, 1, 数据[10]});
  const 字节组 s = 资源树(列表, 0x9B000);

  EXPECT_EQ(读(s, 14, 2), 4u);
  // The root takes 16 + 4 * 8 = 0x30 bytes. The icon directory with eight entries takes 0x50, and
  // the three others 0x18 each, so the language directories start at 0xC8.
  const uint64_t 名录[] = {0x30, 0x80, 0x98, 0xB0};
  for (size_t t = 0; t < 4; ++t) EXPECT_EQ(读(s, 16 + 8 * t + 4, 4), 0x80000000 | 名录[t]);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(读(s, 0x30 + 16 + 8 * i + 4, 4), 0x80000000 | (0xC8 + 24 * i));
  EXPECT_EQ(读(s, 0x1B8 + 20, 4), 0x270u);  // the last language directory names the last data entry
  const auto 叶们 = 叶(s, 0x9B000);
  ASSERT_EQ(叶们.size(), 11u);
  // Eleven language directories of 24 bytes end at 0x1D0 and eleven data entries of 16 bytes at
  // 0x280, where the data begins.
  int64_t 位 = 0x280;
  for (size_t i = 0; i < 11; ++i) {
    const auto& [类型, 号, 语言, 址, 长] = 叶们[i];
    EXPECT_EQ(类型, i < 8 ? 3 : i == 8 ? 14 : i == 9 ? 16 : 24);
    EXPECT_EQ(号, i < 8 ? static_cast<int64_t>(i) + 1 : 1);
    EXPECT_EQ(语言, 0x804);
    EXPECT_EQ(址, 位) << i;
    EXPECT_EQ(长, static_cast<int64_t>(数据[i].size()));
    EXPECT_EQ(字节组(s.begin() + 址, s.begin() + 址 + 长), 数据[i]);
    // The next block starts at a multiple of 8, so the icons of 1 to 8 bytes take 8 bytes each.
    位 = (址 + 长 + 7) & ~7;
  }
  EXPECT_EQ(s.size(), static_cast<size_t>(叶们.back()[3] + 1006));  // no fill after the last block
}

TEST(ImagePeResources, DirectoryTreeSmallCases) {
  EXPECT_EQ(x86测试::十六(资源树({}, 0x1000)), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

  const 字节组 版(608, 1), 清(5, 2), 空;
  const 资源项 两项[] = {{16, 1, 版}, {24, 1, 清}};
  const 字节组 s = 资源树(两项, 0x9B000);
  // Levels are stored one after the other: the root to 0x20, type directories at 0x20 and 0x38,
  // language directories at 0x50 and 0x68, data entries at 0x80 and 0x90, data from 0xA0. The 608
  // bytes end at 0x300 and the last 5 at 0x305.
  EXPECT_EQ(读(s, 16 + 4, 4), 0x80000020u);
  EXPECT_EQ(读(s, 24 + 4, 4), 0x80000038u);
  EXPECT_EQ(读(s, 0x20 + 20, 4), 0x80000050u);
  EXPECT_EQ(读(s, 0x38 + 20, 4), 0x80000068u);
  EXPECT_EQ(读(s, 0x50 + 20, 4), 0x80u);
  EXPECT_EQ(读(s, 0x68 + 20, 4), 0x90u);
  EXPECT_EQ(读(s, 0x80, 4), 0x9B000u + 0xA0);
  EXPECT_EQ(读(s, 0x90, 4), 0x9B000u + 0x300);
  EXPECT_EQ(s.size(), 0x305u);

  // An empty block between two odd ones: its RVA is where the next begins.
  const 资源项 三项[] = {{3, 1, 清}, {3, 2, 空}, {3, 3, 清}};
  const auto 叶们 = 叶(资源树(三项, 0), 0);
  ASSERT_EQ(叶们.size(), 3u);
  EXPECT_EQ(叶们[1][3], 叶们[2][3]);
  EXPECT_EQ(叶们[1][4], 0);
  EXPECT_EQ(叶们[2][3] - 叶们[0][3], 8);
}

// The name starts after the last slash or backslash. A drive colon does not separate, and a
// trailing slash leaves an empty name.
TEST(ImagePeResources, BaseNames) {
  const std::pair<std::string_view, std::string_view> 表[] = {
      {"out/prog.exe", "prog.exe"}, {"C:\\build\\lib.dll", "lib.dll"}, {"a/b\\c", "c"}, {"abc", "abc"},
      {"", ""},                     {"dir/", ""},                     {"C:prog.exe", "C:prog.exe"},
  };
  for (const auto& [路径, 名] : 表) EXPECT_EQ(基名(路径), 名) << 路径;
}

namespace {
// InternalName and OriginalFilename of a section built from the record,
// and its leaves' types.
struct 节概要 {
  std::string 内部名, 原始名;
  std::vector<int64_t> 类型;
};
// Takes the record by reference because building the section stores the chosen original file name
// in it, which a caller checks afterwards.
节概要 概要(PE信息& r) {
  const 字节组 s = 资源节(r, 0x5000);
  节概要 g;
  for (const auto& l : 叶(s, 0x5000)) {
    g.类型.push_back(l[0]);
    if (l[0] != 16) continue;
    // The version leaf is copied into its own buffer so that the node offsets in 串项 start at 0.
    字节缓冲 块;
    块.添数组(std::span(s).subspan(static_cast<size_t>(l[3]), static_cast<size_t>(l[4])));
    for (const auto& [k, v] : 串项(块)) {
      if (k == "InternalName") g.内部名 = v;
      if (k == "OriginalFilename") g.原始名 = v;
    }
  }
  return g;
}
}  // namespace

TEST(ImagePeResources, SectionNamesFromTheOutputPath) {
  // The internal name loses its ending for .exe and .EXE, but not for .Exe or .dll. Without an
  // output path the names come from program.exe.
  const struct {
    std::optional<std::string> 出路径;
    const char* 内部名;
    const char* 原始名;
  } 表[] = {
      {"out/prog.exe", "prog", "prog.exe"},
      {"C:\\build\\lib.dll", "lib.dll", "lib.dll"},
      {"PROG.EXE", "PROG", "PROG.EXE"},
      {"prog.Exe", "prog.Exe", "prog.Exe"},
      {std::nullopt, "program", "program.exe"},
      {"dir/", "", ""},
  };
  for (const auto& e : 表) {
    PE信息 r;
    r.出路径 = e.出路径;
    const 节概要 g = 概要(r);
    EXPECT_EQ(g.内部名, e.内部名) << e.内部名;
    EXPECT_EQ(g.原始名, e.原始名) << e.内部名;
    EXPECT_EQ(r.原始文件名, e.原始名);  // kept in the record
    EXPECT_EQ(g.类型, (std::vector<int64_t>{16, 24}));
  }
  PE信息 r;
  r.出路径 = "a/b.exe";
  r.原始文件名 = "原.exe";
  EXPECT_EQ(概要(r).原始名, "原.exe");
  // The record still holds the name set above, so it is emptied to show that an empty name falls
  // back to the output path.
  r.原始文件名 = "";
  EXPECT_EQ(概要(r).原始名, "b.exe");
}

TEST(ImagePeResources, SectionWithIcons) {
  映像测试::临时目录 d;
  std::vector<图像> 八;
  for (int k = 0; k < 8; ++k) 八.push_back({16, 字节组(static_cast<size_t>(k + 3), 0x55)});
  PE信息 r;
  r.出路径 = "p.exe";
  // An empty icon path counts as no icon. With eight images the section gains eight leaves of type
  // 3 and one group of type 14, ahead of the version and the manifest.
  r.图标 = "";
  EXPECT_EQ(概要(r).类型, (std::vector<int64_t>{16, 24}));
  r.图标 = 写临时(d, "8.ico", 图标文件(八));
  EXPECT_EQ(概要(r).类型, (std::vector<int64_t>{3, 3, 3, 3, 3, 3, 3, 3, 14, 16, 24}));
  r.图标 = d / "无.ico";
  EXPECT_EQ(错误文本([&] { 资源节(r, 0x5000); }), "无法读取文件「" + *r.图标 + "」(文件或目录不存在)");
}
