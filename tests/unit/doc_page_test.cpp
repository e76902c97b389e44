#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "doc/doc.h"
#include "driver_scratch.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/html.h"
#include "support/system.h"

using namespace 文档生成;

namespace {
std::string 写(const std::vector<网页::节点>& 节点们) {
  std::string r;
  for (const 网页::节点& n : 节点们) r += 网页::序列化(n);
  return r;
}

const std::string 夹具 = TOVIK_SOURCE_DIR "/tests/unit/doc_fixture/";
}  // namespace

TEST(文档片段, EachFragmentRendersOnlyWhatItHas) {
  文档记录 d;
  EXPECT_TRUE(文档内容节点(d).empty());
  d.有返回 = true;
  d.有示例 = true;  // with no example lines: no block
  EXPECT_EQ(写(文档内容节点(d)), "<p class=\"ret\"><b>返回</b></p>");

  d = {};
  d.弃用 = "用 <新> & 旧";
  d.时间 = " ";
  d.作者 = "甲";
  d.说明 = {"", "一", "　 ", "二"};
  d.参数 = {{"x", ""}, {"", "无名"}};
  d.有示例 = true;
  d.示例 = {"首", "", "  缩进"};
  EXPECT_EQ(写(文档内容节点(d)),
            "<div class=\"meta\"><span class=\"chip\">作者 甲</span><span class=\"chip\">时间  </span>"
            "<span class=\"chip dep\">弃用 用 &lt;新&gt; &amp; 旧</span></div>"
            "<p>一</p><p>二</p>"
            "<div class=\"params-wrap\"><table><thead><tr><th>参数</th><th>说明</th></tr></thead><tbody>"
            "<tr><td><code>x</code></td><td></td></tr><tr><td><code></code></td><td>无名</td></tr>"
            "</tbody></table></div>"
            "<pre class=\"example\"><code>首\n\n  缩进</code></pre>");

  for (auto [种类, 类] : std::vector<std::pair<std::string, std::string>>{
           {"函数", "fn"}, {"类", "cls"}, {"结构体", "struct"}, {"接口", "iface"}, {"方法", "method"},
           {"初始化", "init"}, {"", "fn"}, {"别的", "fn"}})
    EXPECT_EQ(种类类名(种类), 类) << 种类;
}

TEST(文档片段, CardShowsOwnerSignatureAndDocOrPlaceholder) {
  符号记录 s;
  s.种类 = "方法";
  s.名 = "a<b>";
  s.签名 = "函数 a<b>(x \"y\")";
  s.类名 = "点&";
  s.标识 = "s7";
  s.文档 = 文档记录{};
  s.文档->说明 = {"有内容"};
  s.有文档 = false;  // the placeholder wins over a present record
  EXPECT_EQ(网页::序列化(符号卡(s)),
            "<article class=\"card sym\" id=\"s7\" data-name=\"a&lt;b&gt;\">"
            "<h3><span class=\"badge method\">方法</span>a&lt;b&gt;</h3>"
            "<div class=\"where\">类 点&amp;</div>"
            "<div class=\"sig\"><code>函数 a&lt;b&gt;(x &quot;y&quot;)</code></div>"
            "<p class=\"muted\">暂无文档说明</p></article>");
  s.种类 = "自创";
  s.类名 = "";
  s.有文档 = true;
  s.文档 = 文档记录{};  // documented but nothing to show: the card ends at the signature
  EXPECT_EQ(网页::序列化(符号卡(s)),
            "<article class=\"card sym\" id=\"s7\" data-name=\"a&lt;b&gt;\">"
            "<h3><span class=\"badge fn\">自创</span>a&lt;b&gt;</h3>"
            "<div class=\"sig\"><code>函数 a&lt;b&gt;(x &quot;y&quot;)</code></div></article>");
}

TEST(文档片段, MainAreaAndSidebarOfNoFilesOrEmptyFiles) {
  EXPECT_EQ(网页::序列化(主区节点({})),
            "<main class=\"content\" id=\"内容\" tabindex=\"-1\"><div class=\"empty\">没有可记录的符号</div></main>");
  EXPECT_EQ(网页::序列化(侧栏节点({})), "<aside class=\"sidebar\" id=\"目录面板\" aria-label=\"文档目录\"></aside>");
  文件记录 f;
  f.路径 = "a/b.tk";
  f.名 = "b.tk";
  f.模块文档 = 文档记录{};  // nothing to show: no module-doc card
  EXPECT_EQ(网页::序列化(主区节点({f})),
            "<main class=\"content\" id=\"内容\" tabindex=\"-1\"><section class=\"file\"><div class=\"file-head\">"
            "<h1>b.tk</h1><div class=\"path\">a/b.tk</div></div></section></main>");
  EXPECT_EQ(网页::序列化(侧栏节点({f, f})), "<aside class=\"sidebar\" id=\"目录面板\" aria-label=\"文档目录\"></aside>");
}

namespace {
// Runs the command on the two fixture files at a fixed time in UTC; the page
// with the stylesheet and script replaced by markers.
struct 夹具页 {
  临时目录 目录;
  std::string 出, 错, 页;
  int 码 = -1;

  explicit 夹具页(std::vector<std::string> 额外 = {}) {
    class 环境变量 v;
    v.设("TZ", "UTC");
    v.设("PWD", TOVIK_SOURCE_DIR);
    ::tzset();
    std::vector<std::string> 词 = {夹具 + "几何.tk", "tests/unit/doc_fixture/私有.tk", "-o", 目录 / "页.html"};
    词.insert(词.end(), 额外.begin(), 额外.end());
    const 文档环境 端{[&](std::string_view t) { 出 += t; }, [&](std::string_view t) { 错 += t; },
                      [] { return 1740906303.25; }};
    const std::string 旧目录 = std::filesystem::current_path();
    std::filesystem::current_path(TOVIK_SOURCE_DIR);
    码 = 运行(词, "tovik", 端);
    std::filesystem::current_path(旧目录);
    页 = 读文件(目录 / "页.html");
  }
  ~夹具页() { ::tzset(); }
};

// Replaces the one occurrence of 原 by 新; false when it is not there once.
bool 换一处(std::string& s, const std::string& 原, const std::string& 新) {
  const std::size_t p = s.find(原);
  if (p == std::string::npos || s.find(原, p + 1) != std::string::npos) return false;
  s.replace(p, 原.size(), 新);
  return true;
}
}  // namespace

TEST(文档页面, WholePageOfTheFixtureIsExact) {
  夹具页 r;
  ASSERT_EQ(r.码, 0) << r.错;
  EXPECT_EQ(r.错, "");
  EXPECT_EQ(r.出, "已生成 " + r.目录 / "页.html" + "(2 个文件,7 个符号,布局:自动)\n");
  std::string 页 = r.页;
  ASSERT_TRUE(换一处(页, "<style>" + 样式文本() + "</style>", "<style>@样式@</style>"));
  ASSERT_TRUE(换一处(页, "<script>" + 脚本文本() + "</script>", "<script>@脚本@</script>"));
  const std::string 期望 = 读文件(夹具 + "页面.html");
  EXPECT_EQ(页, 期望);
}

TEST(文档页面, StylesheetAndScriptAreSelfContained) {
  for (const std::string* t : {&样式文本(), &脚本文本()}) {
    EXPECT_EQ(t->front(), '\n');
    EXPECT_EQ(t->back(), '\n');
  }
  // Written raw inside their elements, so neither may close them.
  EXPECT_EQ(样式文本().find("</"), std::string::npos);
  EXPECT_EQ(脚本文本().find("</script"), std::string::npos);
  // Braces of the stylesheet balance.
  long long 深 = 0;
  for (char c : 样式文本()) {
    深 += c == '{' ? 1 : c == '}' ? -1 : 0;
    ASSERT_GE(深, 0);
  }
  EXPECT_EQ(深, 0);
}

TEST(文档页面, ScriptParses) {
  if (!文件存在("/usr/bin/node")) GTEST_SKIP() << "node is not installed";
  临时目录 d;
  ASSERT_TRUE(写文件(d / "页.js", 脚本文本()));
  const 执行结果 r = 执行捕获("/usr/bin/node", {"--check", d / "页.js"});
  EXPECT_EQ(r.退出码, 0) << r.输出;
}

namespace {
std::size_t 次数(const std::string& s, const std::string& 词) {
  std::size_t n = 0;
  for (std::size_t p = s.find(词); p != std::string::npos; p = s.find(词, p + 1)) ++n;
  return n;
}
}  // namespace

// The page in a real browser: the script runs at load, then a search, two
// clicks on the theme button and one on the directory button.
TEST(文档页面, ScriptWorksInHeadlessChromium) {
  const char* 浏览器 = "/usr/bin/chromium";
  if (!文件存在(浏览器)) GTEST_SKIP() << "chromium is not installed";
  夹具页 r({"--布局", "移动"});
  ASSERT_EQ(r.码, 0) << r.错;
  const std::string 页 = r.目录 / "页.html";
  ASSERT_TRUE(追加文件(页,
                       "<script>\n"
                       "var q = document.getElementById('q');\n"
                       "q.value = '  距离 ';\n"
                       "q.dispatchEvent(new Event('input'));\n"
                       "var t = document.getElementById('主题');\n"
                       "t.click();\n"
                       "t.click();\n"
                       "document.getElementById('目录开关').click();\n"
                       "</script>\n"));
  std::vector<std::string> 参数{"60", 浏览器, "--headless", "--disable-gpu", "--disable-quic",
                                 "--no-first-run", "--disable-background-networking",
                                 "--disable-component-update", "--disable-sync"};
  // Chromium refuses to start as root with its sandbox on.
  if (::geteuid() == 0) 参数.push_back("--no-sandbox");
  for (std::string a : {"--user-data-dir=" + r.目录 / "浏览器", std::string("--enable-logging=stderr"),
                        std::string("--v=0"), std::string("--dump-dom"), "file://" + 页})
    参数.push_back(a);
  const 执行结果 x = 执行捕获("timeout", 参数);
  ASSERT_EQ(x.退出码, 0) << x.输出;
  const std::string& 输出 = x.输出;  // the log and the DOM together
  EXPECT_EQ(输出.find("Uncaught"), std::string::npos) << 输出;

  // At load: kind colours, anchors, counts, copy buttons, the back-to-top button.
  EXPECT_NE(输出.find("<article class=\"card sym\" id=\"s1\" data-name=\"距离\" data-kind=\"函数\">"), std::string::npos);
  EXPECT_NE(输出.find("<a class=\"anchor\" href=\"#s3\" aria-label=\"链接到 初始化\">#</a>"), std::string::npos);
  EXPECT_NE(输出.find("<div class=\"nav-title\">几何.tk<span class=\"count\">7</span></div>"), std::string::npos);
  EXPECT_NE(输出.find("<span class=\"file-count\">7 个符号</span>"), std::string::npos);
  EXPECT_NE(输出.find("<span class=\"file-count\">0 个符号</span>"), std::string::npos);
  EXPECT_EQ(次数(输出, "<button type=\"button\" class=\"copy\" aria-label=\"复制代码\">复制</button>"), 8u);
  EXPECT_NE(输出.find("class=\"backtop\""), std::string::npos);
  // The search: one card left, the other links and the empty file hidden.
  EXPECT_NE(输出.find("<span class=\"sr-only\" id=\"搜索结果\" role=\"status\" aria-live=\"polite\">找到 1 个符号</span>"),
            std::string::npos);
  EXPECT_EQ(次数(输出, "<article class=\"card sym hidden\""), 6u);
  EXPECT_NE(输出.find("<a href=\"#s2\" data-name=\"点\" class=\"hidden\">"), std::string::npos);
  EXPECT_NE(输出.find("<section class=\"file hidden\">"), std::string::npos);
  EXPECT_NE(输出.find("<div class=\"search-empty\" style=\"display: none;\">"), std::string::npos);
  // Theme: system, light, dark.
  EXPECT_NE(输出.find("<html lang=\"zh-CN\" data-theme=\"dark\">"), std::string::npos);
  EXPECT_NE(输出.find("aria-label=\"主题:深色。点击切换为跟随系统\" title=\"主题:深色\">深色</button>"),
            std::string::npos);
  // The narrow layout starts folded; the click opened the directory.
  EXPECT_NE(输出.find("<body class=\"布局移动\">"), std::string::npos);
  EXPECT_NE(输出.find("id=\"目录开关\" type=\"button\" aria-controls=\"目录面板\" aria-expanded=\"true\""),
            std::string::npos);
}
