#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "driver/driver.h"
#include "driver_scratch.h"

using namespace 原生驱动;

namespace {
// A random source that hands out the prepared draws in turn.
std::vector<std::string> 抽签;
int 抽次 = 0;
std::string 预备随机() {
  const std::string r = 抽次 < static_cast<int>(抽签.size()) ? 抽签[抽次] : 抽签.back();
  ++抽次;
  return r;
}
// 32 bytes, the first 16 of which give the name "tkc-repl-" + 名 (one digit
// repeated: "0" gives 000…0).
std::string 签(char 数字) {
  const int v = 数字 <= '9' ? 数字 - '0' : 数字 - 'a' + 10;
  return std::string(32, static_cast<char>(v * 17));
}
std::string 名(char 数字) { return "tkc-repl-" + std::string(32, 数字); }

struct stat 状态(const std::string& 路径) {
  struct stat st {};
  ::lstat(路径.c_str(), &st);
  return st;
}

class 会话目录 : public ::testing::Test {
 protected:
  void SetUp() override {
    抽签.clear();
    抽次 = 0;
    变量.设("OS", std::nullopt);
    变量.设("TMPDIR", 基.路径);
  }
  // The message of the refusal, or "" when a directory was made.
  std::string 拒绝(随机源 源 = 预备随机) {
    try {
      会话目录加固(源);
    } catch (const 会话错误& e) {
      return e.what();
    }
    return "";
  }
  临时目录 基;
  环境变量 变量;
};
}  // namespace

TEST_F(会话目录, BaseDirectoryFromTheEnvironment) {
  using V = std::optional<std::string>;
  const V 无;
  struct {
    V os, 本地, 临时, tmpdir;
    std::string 基;
  } 例[] = {
      {"Windows_NT", "C:\\L", "C:\\T", "/x", "C:\\L"},
      {"Windows_NT", "", "C:\\T", "/x", "C:\\T"},
      {"Windows_NT", 无, "", "/x", ""},
      {"windows_nt", "C:\\L", 无, "/x", "/x"},  // the word is compared byte for byte
      {无, "C:\\L", 无, "", "/tmp"},
      {无, 无, 无, 无, "/tmp"},
  };
  for (const auto& e : 例) {
    环境变量 v;
    v.设("OS", e.os);
    v.设("LOCALAPPDATA", e.本地);
    v.设("TEMP", e.临时);
    v.设("TMPDIR", e.tmpdir);
    EXPECT_EQ(会话基目录(), e.基) << e.os.value_or("-") << " " << e.tmpdir.value_or("-");
    if (e.基.empty()) {
      EXPECT_EQ(拒绝(), "REPL:没有可用的私有目录(TMPDIR/LOCALAPPDATA 均为空)");
    }
  }
}

TEST(会话目录名, TwoLowerCaseHexDigits) {
  const std::pair<int, const char*> 例[] = {{0, "00"}, {5, "05"}, {16, "10"}, {171, "ab"}, {255, "ff"}};
  for (const auto& [v, t] : 例) EXPECT_EQ(十六进制两位(v), t);
}

TEST_F(会话目录, CreatesAPrivateDirectoryNamedFromTheFirstSixteenBytes) {
  // A base with a trailing separator gets a second one.
  变量.设("TMPDIR", 基.路径 + "/");
  std::string 字节;
  for (int i = 0; i < 32; ++i) 字节 += static_cast<char>(i * 17 + (i >= 16 ? 1 : 0));
  抽签 = {字节};
  const mode_t 旧掩码 = ::umask(0777);  // the mode is set after creation, whatever the mask
  const std::string 路径 = 会话目录加固(预备随机);
  ::umask(旧掩码);
  EXPECT_EQ(路径, 基.路径 + "//tkc-repl-00112233445566778899aabbccddeeff");
  const struct stat st = 状态(路径);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());

  // The system source gives a fresh name every time.
  const std::string 甲 = 会话目录加固(), 乙 = 会话目录加固();
  EXPECT_NE(甲, 乙);
  EXPECT_TRUE(std::regex_match(甲, std::regex(".*/tkc-repl-[0-9a-f]{32}")));
}

TEST_F(会话目录, MissingBaseIsCreatedWithItsParents) {
  变量.设("TMPDIR", 基 / "甲/乙");
  抽签 = {签('1')};
  EXPECT_EQ(会话目录加固(预备随机), 基 / "甲/乙/" + 名('1'));
  EXPECT_TRUE(S_ISDIR(状态(基 / "甲").st_mode));

  写测试文件(基 / "文件", "");
  变量.设("TMPDIR", 基 / "文件/下");
  EXPECT_EQ(拒绝(), "REPL:无法创建会话基目录「" + 基 / "文件/下" + "」");
}

TEST_F(会话目录, RefusalsLeaveNothingBehind) {
  // An unusable random source stops the first attempt.
  for (const std::string& r : {std::string(), std::string(31, 'a'), std::string(33, 'a')}) {
    抽签 = {r};
    抽次 = 0;
    EXPECT_EQ(拒绝(), "REPL:安全随机不可用,拒绝创建会话目录");
    EXPECT_EQ(抽次, 1);
  }
  EXPECT_TRUE(基.内容().empty());

  // Eight failed exclusive creations, each with a fresh draw: a taken name,
  // or a base that is a regular file.
  抽签 = {签('2')};
  抽次 = 0;
  ASSERT_EQ(::mkdir((基 / 名('2')).c_str(), 0700), 0);
  EXPECT_EQ(拒绝(), "REPL:无法独占创建会话目录(连续 8 次碰撞)");
  EXPECT_EQ(抽次, 8);

  写测试文件(基 / "文件", "");
  变量.设("TMPDIR", 基 / "文件");
  EXPECT_EQ(拒绝(), "REPL:无法独占创建会话目录(连续 8 次碰撞)");
}

TEST_F(会话目录, PlantedEntriesAtTheCandidateNameAreNeverUsed) {
  const std::string 受害 = 基 / "受害";
  ASSERT_EQ(::mkdir(受害.c_str(), 0755), 0);
  ::chmod(受害.c_str(), 0755);
  ASSERT_EQ(::symlink(受害.c_str(), (基 / 名('a')).c_str()), 0);
  ASSERT_EQ(::symlink((基 / "无处").c_str(), (基 / 名('b')).c_str()), 0);  // dangling
  写测试文件(基 / 名('c'), "");
  抽签 = {签('a'), 签('b'), 签('c'), 签('d')};
  EXPECT_EQ(会话目录加固(预备随机), 基 / 名('d'));
  EXPECT_EQ(状态(受害).st_mode & 07777, 0755u);
  EXPECT_TRUE(S_ISLNK(状态(基 / 名('a')).st_mode));
  EXPECT_TRUE(S_ISLNK(状态(基 / 名('b')).st_mode));
  EXPECT_FALSE(std::filesystem::exists(基 / "无处"));
}

TEST_F(会话目录, OnlyARealDirectoryOfTheUserIsMadePrivate) {
  const std::string 目录 = 基 / "目录";
  ASSERT_EQ(::mkdir(目录.c_str(), 0700), 0);
  ::chmod(目录.c_str(), 0777);
  ASSERT_EQ(::symlink(目录.c_str(), (基 / "链").c_str()), 0);
  写测试文件(基 / "文件", "");

  EXPECT_FALSE(设为私有目录(基 / "链"));
  EXPECT_EQ(状态(目录).st_mode & 07777, 0777u);  // not touched through the link
  EXPECT_FALSE(设为私有目录(基 / "文件"));
  EXPECT_FALSE(设为私有目录(基 / "无"));
  EXPECT_TRUE(设为私有目录(目录));
  EXPECT_EQ(状态(目录).st_mode & 07777, 0700u);
}

TEST_F(会话目录, ADirectoryOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory away";
  const std::string 目录 = 基 / "他人";
  ASSERT_EQ(::mkdir(目录.c_str(), 0755), 0);
  ASSERT_EQ(::chown(目录.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(设为私有目录(目录));
  EXPECT_EQ(状态(目录).st_mode & 07777, 0755u);
}

TEST_F(会话目录, CleanupDeletesTheListedFilesThenTheDirectory) {
  const std::string 目录 = 会话目录加固();
  写测试文件(目录 + "/源.tk", "x");
  写测试文件(目录 + "/程序", "x");
  写测试文件(基 / "外", "x");
  EXPECT_TRUE(清理会话(目录, {目录 + "/源.tk", 目录 + "/不存在", 基 / "外", 目录 + "/程序"}));
  EXPECT_TRUE(基.内容().empty());

  // The empty path deletes nothing.
  写测试文件(基 / "留", "x");
  EXPECT_FALSE(清理会话("", {基 / "留"}));
  EXPECT_TRUE(std::filesystem::exists(基 / "留"));

  // A file nobody named keeps the directory.
  const std::string 满 = 会话目录加固();
  写测试文件(满 + "/多余", "x");
  EXPECT_FALSE(清理会话(满, {}));
  EXPECT_TRUE(std::filesystem::exists(满 + "/多余"));
}

TEST_F(会话目录, CleanupDoesNotFollowADirectoryReplacedByALink) {
  const std::string 受害 = 基 / "受害";
  ASSERT_EQ(::mkdir(受害.c_str(), 0755), 0);
  写测试文件(受害 + "/程序", "x");
  const std::string 链 = 基 / "链";
  ASSERT_EQ(::symlink(受害.c_str(), 链.c_str()), 0);
  EXPECT_FALSE(清理会话(链, {链 + "/程序"}));
  EXPECT_TRUE(std::filesystem::exists(受害 + "/程序"));
  EXPECT_TRUE(S_ISLNK(状态(链).st_mode));
}
