// The parse cache: key hash and file names, the value codec's byte vectors
// and read errors, the entry layout, module records through the payload,
// the directory and file safety checks, and damaged entries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "frontend/parser.h"
#include "modules/parse_cache.h"
#include "modules/reader.h"
#include "modules/stdlib_index.h"
#include "modules_test_util.h"
#include "support/files.h"
#include "support/fs.h"

using namespace 载入测试;
namespace fs = std::filesystem;

namespace {

std::string 字节(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}
std::string 十六(const std::string& s) {
  std::string r;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    r += b;
  }
  if (!r.empty()) r.pop_back();
  return r;
}
std::string 编码(const 缓存值& v) {
  字节缓冲 b;
  解析缓存_写值(b, v, 0);
  return b.取串();
}
std::string 变长(int64_t v) {
  字节缓冲 b;
  解析缓存_写变(b, v);
  return b.取串();
}
// The message of reading one value from the bytes, or "" when it reads.
std::string 读错(const std::string& s) {
  读游标 c{0, static_cast<int64_t>(s.size())};
  try {
    解析缓存_读值(reinterpret_cast<const uint8_t*>(s.data()), c, 0);
  } catch (const 解析缓存错误& e) {
    return e.what();
  }
  return "";
}
缓存值 读(const std::string& s) {
  读游标 c{0, static_cast<int64_t>(s.size())};
  return 解析缓存_读值(reinterpret_cast<const uint8_t*>(s.data()), c, 0);
}
缓存值 字典(std::initializer_list<std::pair<const char*, 缓存值>> 项) {
  缓存值 d;
  d.种 = 缓存值::字典;
  for (auto& [k, v] : 项) d.置(k, v);
  return d;
}
缓存值 嵌套数组(int 层, 缓存值 内) {
  for (int i = 0; i < 层; ++i) 内 = 缓存值::数组值({内});
  return 内;
}
std::string 读源(const char* 相对) { return 读文件(std::string(TOVIK_SOURCE_DIR) + "/" + 相对); }

}  // namespace

TEST(ParseCacheKeys, HashVectorsAndFileNames) {
  EXPECT_EQ(解析缓存_串哈希(""), -1881704579348328025);
  EXPECT_EQ(解析缓存_串哈希("abc"), 4266505025101527542);
  EXPECT_EQ(解析缓存_串哈希("abcdefgh"), -2513596037955671814);
  EXPECT_EQ(解析缓存_串哈希("abcdefghi"), -1100084255545778428);
  // Words count from the start of the range, wherever it lies.
  const std::string s = "xabcdefghi";
  EXPECT_EQ(解析缓存_区间哈希(reinterpret_cast<const uint8_t*>(s.data()), 1, 10), -1100084255545778428);
  EXPECT_EQ(解析缓存_区间哈希(reinterpret_cast<const uint8_t*>(s.data()), 5, 5), -1881704579348328025);

  const std::string 标签(解析缓存_构建标签());
  ASSERT_EQ(标签.size(), 16u);
  EXPECT_EQ(标签.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(解析缓存_路径("abc", "/home/u/.cache/tovik"),
            "/home/u/.cache/tovik/p-" + 标签 + "-TKV5-3-4266505025101527542.bin");
  EXPECT_EQ(解析缓存_路径("", "/c"), "/c/p-" + 标签 + "-TKV5-0--1881704579348328025.bin");
  EXPECT_TRUE(解析缓存_路径("标准库", "/c").starts_with("/c/p-" + 标签 + "-TKV5-9-"));
}

TEST(ParseCacheCodec, ByteVectors) {
  const std::pair<int64_t, const char*> 变[] = {
      {0, "00"}, {127, "7F"}, {128, "80 01"}, {300, "AC 02"}, {16384, "80 80 01"},
      {INT64_MIN, "80 80 80 80 80 80 80 80 80 01"}, {-1, "FF FF FF FF FF FF FF FF FF 01"}};
  for (auto [v, 期望] : 变) EXPECT_EQ(十六(变长(v)), 期望) << v;

  const std::pair<int64_t, const char*> 整[] = {
      {0, "02 00"},  {-1, "02 01"},     {1, "02 02"},     {63, "02 7E"}, {-64, "02 7F"}, {64, "02 80 01"},
      {300, "02 D8 04"}, {INT64_MAX, "02 FE FF FF FF FF FF FF FF FF 01"},
      {INT64_MIN, "02 FF FF FF FF FF FF FF FF FF 01"}};
  for (auto [v, 期望] : 整) EXPECT_EQ(十六(编码(缓存值::整数值(v))), 期望) << v;

  EXPECT_EQ(十六(编码(缓存值::布尔值(false))), "00");
  EXPECT_EQ(十六(编码(缓存值::布尔值(true))), "01");
  EXPECT_EQ(十六(编码(缓存值::串值(""))), "03 00");
  EXPECT_EQ(十六(编码(缓存值::串值("ab"))), "03 02 61 62");
  EXPECT_EQ(十六(编码(缓存值::串值("中"))), "03 03 E4 B8 AD");
  EXPECT_EQ(十六(编码(缓存值::数组值({}))), "04 00");
  EXPECT_EQ(十六(编码(缓存值::数组值({缓存值::布尔值(true), 缓存值::布尔值(false)}))), "04 02 01 00");
  EXPECT_EQ(十六(编码(字典({{"a", 缓存值::整数值(1)}}))), "05 01 01 61 02 02");
  EXPECT_EQ(十六(编码(缓存值::浮点值(1.5))), "06 03 31 2E 35");
  EXPECT_EQ(十六(编码(缓存值::浮点值(-0.0))), "06 02 2D 30");
}

TEST(ParseCacheCodec, ReadErrorsAndLimits) {
  EXPECT_EQ(读错(字节({2, 0x80, 0x00})), "解析缓存:变长整数非规范编码");
  EXPECT_EQ(读错(字节({2, 0x80})), "解析缓存:载荷截断");
  EXPECT_EQ(读错(字节({2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02})), "解析缓存:变长整数溢出");
  EXPECT_EQ(读错(""), "解析缓存:载荷截断");
  {
    std::string 原 = 字节({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    读游标 c{0, 10};
    EXPECT_EQ(解析缓存_读变(reinterpret_cast<const uint8_t*>(原.data()), c), -1);
    EXPECT_EQ(c.位, 10);
  }
  EXPECT_EQ(读错(字节({3, 3, 'a', 'b'})), "解析缓存:串越界");
  EXPECT_EQ(读(字节({3, 2, 'a', 'b'})).串, "ab");
  // An array count may equal the bytes left; one more is refused.
  EXPECT_EQ(读错(字节({4, 2, 1, 0})), "");
  EXPECT_EQ(读错(字节({4, 3, 1, 0})), "解析缓存:数组长度异常");
  EXPECT_EQ(读错(字节({5, 3, 1, 0})), "解析缓存:字典长度异常");
  for (int t : {7, 8, 200, 255}) EXPECT_EQ(读错(字节({t})), "解析缓存:未知标记 " + std::to_string(t));
  // A repeated key keeps its place and takes the later value.
  缓存值 d = 读(字节({5, 2, 1, 'a', 2, 2, 1, 'a', 2, 4}));
  ASSERT_EQ(d.项.size(), 1u);
  EXPECT_EQ(d.项[0].second.整, 2);
  // Floats: NaN and infinities are written but never read back.
  EXPECT_EQ(读错(编码(缓存值::浮点值(NAN))), "无法将「nan」转换为浮点");
  EXPECT_EQ(读错(编码(缓存值::浮点值(-INFINITY))), "无法将「-inf」转换为浮点");
  缓存值 负零 = 读(编码(缓存值::浮点值(-0.0)));
  EXPECT_TRUE(负零.浮 == 0 && std::signbit(负零.浮));
  EXPECT_EQ(读(编码(缓存值::浮点值(0.1))).浮, 0.1);

  // 255 nested arrays put the scalar at depth 255: accepted both ways.
  const 缓存值 深 = 嵌套数组(255, 缓存值::整数值(7));
  EXPECT_EQ(读(编码(深)), 深);
  字节缓冲 b;
  EXPECT_THROW(解析缓存_写值(b, 嵌套数组(256, 缓存值::整数值(7)), 0), 解析缓存错误);
  std::string 图;
  for (int i = 0; i < 256; ++i) 图 += 字节({4, 1});
  图 += 字节({2, 0});
  EXPECT_EQ(读错(图), "解析缓存:载荷嵌套过深");

  for (auto [种, 名] : {std::pair{缓存值::空值, "空值"}, {缓存值::函数, "函数"}, {缓存值::指针, "指针"}}) {
    缓存值 x;
    x.种 = 种;
    字节缓冲 o;
    try {
      解析缓存_写值(o, 缓存值::数组值({缓存值::整数值(1), x}), 0);
      ADD_FAILURE() << 名;
    } catch (const 解析缓存错误& e) {
      EXPECT_EQ(std::string(e.what()), std::string("原生后端:解析缓存无法序列化类型「") + 名 + "」");
    }
  }
}

TEST(ParseCacheEntries, LayoutValidation) {
  const 缓存值 空根 = 字典({});
  const 缓存值 根 = 字典({{"函数", 缓存值::数组值({})}, {"语句", 缓存值::数组值({})}, {"结构体", 缓存值::数组值({})}});
  // An empty dictionary fails the shape test; the three arrays pass it.
  EXPECT_EQ(解析缓存_解码值(*解析缓存_编码值("", 空根), ""), nullptr);
  ASSERT_NE(解析缓存_解码值(*解析缓存_编码值("", 根), ""), nullptr);

  const std::string 键 = "键文本";
  const std::string 图 = *解析缓存_编码值(键, 根);
  ASSERT_EQ(图.size(), 32 + 键.size() + (图.size() - 32 - 键.size()));
  EXPECT_EQ(图.substr(0, 4), "TKV3");
  EXPECT_EQ(图.substr(图.size() - 4), "TKV3");
  EXPECT_EQ(图.substr(12, 键.size()), 键);
  ASSERT_NE(解析缓存_解码值(图, 键), nullptr);
  EXPECT_EQ(解析缓存_解码值(图, "别的键"), nullptr);

  auto 改 = [&](size_t 位, char c) {
    std::string s = 图;
    s[位] = c;
    return s;
  };
  const size_t 载荷起 = 28 + 键.size();
  EXPECT_EQ(解析缓存_解码值(图 + "x", 键), nullptr);                      // a byte after the magic
  EXPECT_EQ(解析缓存_解码值(图.substr(0, 图.size() - 1), 键), nullptr);  // one byte missing
  EXPECT_EQ(解析缓存_解码值(改(载荷起 + 3, '\x09'), 键), nullptr);        // hash mismatch
  EXPECT_EQ(解析缓存_解码值(改(0, 'X'), 键), nullptr);                    // first magic
  EXPECT_EQ(解析缓存_解码值(改(图.size() - 1, 'X'), 键), nullptr);        // last magic
  EXPECT_EQ(解析缓存_解码值(改(13, 'Y'), 键), nullptr);                   // key bytes
  EXPECT_EQ(解析缓存_解码值("", ""), nullptr);

  // A payload whose root value ends before the payload does.
  字节缓冲 b;
  解析缓存_写值(b, 根, 0);
  b.添字节(0);
  std::string 多 = b.取串();
  std::string 坏 = 图.substr(0, 载荷起 - 16);
  字节缓冲 头;
  头.添64(static_cast<int64_t>(多.size()));
  头.添64(解析缓存_串哈希(多));
  坏 += 头.取串() + 多 + "TKV3";
  EXPECT_EQ(解析缓存_解码值(坏, 键), nullptr);

  // Size limits of the key and of the whole entry.
  EXPECT_FALSE(解析缓存_编码值(std::string(16777185, 'k'), 根));
  EXPECT_FALSE(解析缓存_编码值(std::string(16777184, 'k'), 根));  // 32 + key + payload > 16 MiB
  EXPECT_TRUE(解析缓存_编码值(std::string(16777184 - 64, 'k'), 根));
}

// Taken for the runtime, an entry keeps the function bodies and the blocks of
// the class functions encoded until they are asked for; read out, they are
// those of the parsed text, and the record encodes to the same bytes.
TEST(ParseCacheStore, RuntimeBodiesStayEncodedUntilAsked) {
  临时树 树;
  环境设定 e("TKC_CACHE_DIR", 树.路("缓存"));
  const std::string& 源 = 原生运行时文本();
  std::shared_ptr<模块记录> m = 解析(源);
  ASSERT_TRUE(解析缓存_存(源, *m));
  std::unique_ptr<模块记录> 回 = 解析缓存_取(源, true);
  ASSERT_NE(回, nullptr);
  ASSERT_EQ(回->函数.size(), m->函数.size());
  size_t 留 = 0, 有体 = 0;
  for (size_t i = 0; i < m->函数.size(); ++i) {
    留 += 回->函数[i].延迟_ != nullptr;
    有体 += !m->函数[i].体().empty();
  }
  EXPECT_EQ(留, 有体);
  EXPECT_GT(回->延迟块.size(), 100u);
  // one function and one block asked for alone
  ASSERT_FALSE(m->函数[7].体().empty());
  ASSERT_EQ(回->函数[7].体().size(), m->函数[7].体().size());
  EXPECT_EQ(回->函数[7].体()[0]->种, m->函数[7].体()[0]->种);
  EXPECT_EQ(回->函数[7].体()[0]->行, m->函数[7].体()[0]->行);
  EXPECT_EQ(回->函数[7].延迟_, nullptr);
  节点* 块 = const_cast<节点*>(回->延迟块.begin()->first);
  解延迟块(回.get(), 块);
  EXPECT_FALSE(static_cast<块节点*>(块)->body.empty());
  EXPECT_EQ(回->延迟块.count(块), 0u);
  EXPECT_EQ(解析缓存_编码(源, *回), 解析缓存_编码(源, *m));
  EXPECT_TRUE(回->延迟块.empty());
  EXPECT_EQ(语法器::转储(*回), 语法器::转储(*m));
}

TEST(ParseCacheEntries, ModuleRecordsRoundTrip) {
  for (std::string 源 : {读源("tests/unit/modules_sample.tk"), 原生运行时文本()}) {
    std::shared_ptr<模块记录> m = 解析(源);
    std::optional<std::string> 图 = 解析缓存_编码(源, *m);
    ASSERT_TRUE(图);
    std::unique_ptr<模块记录> 回 = 解析缓存_解码(*图, 源);
    ASSERT_NE(回, nullptr);
    EXPECT_EQ(语法器::转储(*回), 语法器::转储(*m));
    // Every field comes back: the decoded record encodes to the same bytes.
    EXPECT_EQ(解析缓存_编码(源, *回), 图);
  }
  // A record that embeds resources is never encoded.
  std::shared_ptr<模块记录> 带资源 = 解析("变量 d = @嵌入目录(\"资源\")\n");
  ASSERT_EQ(带资源->资源.size(), 1u);
  EXPECT_FALSE(解析缓存_编码("x", *带资源));
}

TEST(ParseCacheDirectory, SwitchesAndDefaults) {
  for (const char* 关 : {"0", "off", "无"}) {
    环境设定 e("TKC_CACHE_DIR", 关);
    EXPECT_EQ(解析缓存_目录(), "");
    EXPECT_FALSE(解析缓存_存("t", 模块记录{}));
    EXPECT_EQ(解析缓存_取("t"), nullptr);
  }
  临时树 树;
  {
    // "OFF" is a directory name; missing levels are created.
    环境设定 e("TKC_CACHE_DIR", 树.路("甲/OFF"));
    EXPECT_EQ(解析缓存_目录(), 树.路("甲/OFF"));
    EXPECT_EQ(取文件信息(树.路("甲/OFF")).模式, 0700);
  }
  {
    环境设定 e("TKC_CACHE_DIR", "");
    环境设定 h("HOME", 树.路("家"));
    EXPECT_EQ(解析缓存_目录(), 树.路("家") + "/.cache/tovik");
    EXPECT_EQ(取文件信息(树.路("家/.cache/tovik")).种, 文件信息::目录);
  }
  {
    环境设定 e("TKC_CACHE_DIR", std::nullopt);
    环境设定 h("HOME", "");
    EXPECT_EQ(解析缓存_目录(), "");
  }
}

TEST(ParseCacheDirectory, HostileDirectoriesAreRefused) {
  临时树 树;
  // Group- or other-writable: refused, its mode left alone.
  for (int 模式 : {0775, 0757, 0777}) {
    const std::string d = 树.路("宽" + std::to_string(模式 & 077));
    fs::create_directory(d);
    ::chmod(d.c_str(), static_cast<mode_t>(模式));
    EXPECT_EQ(解析缓存_私有目录(d), "") << 模式;
    EXPECT_EQ(取文件信息(d).模式, 模式);
  }
  // A private enough directory is accepted and narrowed to 0700.
  const std::string 好 = 树.路("好");
  fs::create_directory(好);
  ::chmod(好.c_str(), 0755);
  EXPECT_EQ(解析缓存_私有目录(好), 好);
  EXPECT_EQ(取文件信息(好).模式, 0700);
  // A symbolic link to a good directory, and a file, are refused.
  fs::create_directory_symlink(好, 树.路("链"));
  EXPECT_EQ(解析缓存_私有目录(树.路("链")), "");
  树.写("文件", "x");
  EXPECT_EQ(解析缓存_私有目录(树.路("文件")), "");
  // A directory of another user.
  if (::geteuid() == 0) {
    const std::string 别人 = 树.路("别人");
    fs::create_directory(别人);
    ::chmod(别人.c_str(), 0700);
    ASSERT_EQ(::chown(别人.c_str(), 65534, 65534), 0);
    EXPECT_EQ(解析缓存_私有目录(别人), "");
  }
  // Through TKC_CACHE_DIR nothing is stored in a refused directory.
  const std::string 全写 = 树.路("宽" + std::to_string(077));
  环境设定 e("TKC_CACHE_DIR", 全写);
  EXPECT_FALSE(解析缓存_存("t", 模块记录{}));
  EXPECT_TRUE(fs::is_empty(全写));
}

TEST(ParseCacheDirectory, FileSafetyAndLibraryPaths) {
  临时树 树;
  const std::string 满 = 树.写("满", "");
  ASSERT_EQ(::truncate(满.c_str(), 16777216), 0);
  ::chmod(满.c_str(), 0600);
  EXPECT_TRUE(解析缓存_文件安全(满));
  ASSERT_EQ(::truncate(满.c_str(), 16777217), 0);
  EXPECT_FALSE(解析缓存_文件安全(满));
  const std::string 组写 = 树.写("组写", "x");
  ::chmod(组写.c_str(), 0620);
  EXPECT_FALSE(解析缓存_文件安全(组写));
  fs::create_symlink(满, 树.路("链"));
  EXPECT_FALSE(解析缓存_文件安全(树.路("链")));
  EXPECT_FALSE(解析缓存_文件安全(树.路("无")));
  EXPECT_FALSE(解析缓存_文件安全(树.根()));

  for (const char* p : {"#内嵌/标准库/文本.tk", "/usr/share/x/标准库/文本.tk", "标准库/文本.tk", "C:\\x\\标准库\\a.tk", "标准库\\a.tk"})
    EXPECT_TRUE(解析缓存_是库路径(p)) << p;
  for (const char* p : {"my标准库/文本.tk", "标准库.tk", "#原生运行时", "a/b.tk"}) EXPECT_FALSE(解析缓存_是库路径(p)) << p;

  EXPECT_TRUE(解析缓存_规范路径在根内("c:/users/u/appdata/local/x", "C:/Users/U/AppData/Local"));
  EXPECT_TRUE(解析缓存_规范路径在根内("c:/a/b", "C:/A/"));
  EXPECT_TRUE(解析缓存_规范路径在根内("C:\\A\\", "c:/a"));
  EXPECT_FALSE(解析缓存_规范路径在根内("C:/AB", "C:/A"));
  EXPECT_FALSE(解析缓存_规范路径在根内("C:/A", ""));
}

TEST(ParseCacheStore, StoreGetAndDamagedEntries) {
  临时树 树;
  环境设定 e("TKC_CACHE_DIR", 树.路("缓存"));
  const std::string 源 = 读源("tests/unit/modules_sample.tk");
  std::shared_ptr<模块记录> m = 解析(源);
  ASSERT_TRUE(解析缓存_存(源, *m));
  const std::string 路径 = 解析缓存_路径(源, 树.路("缓存"));
  EXPECT_EQ(取文件信息(路径).模式, 0600);
  EXPECT_EQ(std::distance(fs::directory_iterator(树.路("缓存")), fs::directory_iterator()), 1);  // no temporary left
  std::unique_ptr<模块记录> 回 = 解析缓存_取(源);
  ASSERT_NE(回, nullptr);
  EXPECT_EQ(语法器::转储(*回), 语法器::转储(*m));
  EXPECT_EQ(解析缓存_取(源 + " "), nullptr);

  // A damaged entry is never trusted: it is deleted, and the next library
  // read parses the text again and stores a good entry.
  std::string 图 = 读文件(路径);
  图[图.size() / 2] ^= 0x55;
  ASSERT_TRUE(写文件(路径, 图));
  ::chmod(路径.c_str(), 0600);
  EXPECT_EQ(解析缓存_取(源), nullptr);
  EXPECT_FALSE(文件存在(路径));
  std::unique_ptr<模块记录> 重 = 骨架::_读模块文本(源, "#内嵌/标准库/样例.tk");
  EXPECT_EQ(语法器::转储(*重), 语法器::转储(*m));
  EXPECT_TRUE(文件存在(路径));
  EXPECT_NE(解析缓存_取(源), nullptr);

  // An entry that others may write is deleted unread; so is a link.
  ::chmod(路径.c_str(), 0644 | 020);
  EXPECT_EQ(解析缓存_取(源), nullptr);
  EXPECT_FALSE(文件存在(路径));
  fs::create_symlink(树.路("别处"), 路径);
  EXPECT_EQ(解析缓存_取(源), nullptr);
  EXPECT_FALSE(fs::is_symlink(路径));

  // A store whose rename fails leaves nothing behind.
  fs::create_directory(路径);
  EXPECT_FALSE(解析缓存_存(源, *m));
  EXPECT_EQ(std::distance(fs::directory_iterator(树.路("缓存")), fs::directory_iterator()), 1);

  // A text outside the standard library never reaches the cache.
  const std::string 用户 = "函数 用户():\n    返回 1\n";
  骨架::_读模块文本(用户, 树.路("用户.tk"));
  EXPECT_FALSE(文件存在(解析缓存_路径(用户, 树.路("缓存"))));
}
