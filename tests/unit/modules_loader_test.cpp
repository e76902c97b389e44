// Module loading as the back ends run it: tables, imports with aliases and
// selective names, the implicit modules, the tree order, import cycles and
// the initialiser order, the entry function, classes across modules, name
// lookup, module reading, and the runtime and TLS modules.
#include <gtest/gtest.h>
#include <unistd.h>

#include "modules/loader.h"
#include "modules/reader.h"
#include "modules/stdlib_index.h"
#include "modules_test_util.h"
#include "support/fs.h"

using namespace 载入测试;

namespace {

// Fixture for tests that write module sources into a temporary tree, load them through a fresh
// loader and then compare tables, orders or error texts. A test either calls 载入 for a whole tree,
// calls 错 for the error text, or calls 新载入器 and drives single loader steps by hand. The current
// loader stays in 载, so a test can inspect it after a load, even after one that failed. Warnings
// collect in 警告 across loads until a test clears them.
class Loader : public ::testing::Test {
 protected:
  临时树 树;
  // These settings are members so that they hold for the whole test. A test overrides one with a
  // local object, whose effect ends with its scope.
  环境设定 缓存{"TKC_CACHE_DIR", "off"};
  环境设定 库{"TKC_STDLIB", "内嵌"};
  环境设定 严格环{"TKC_STRICT_IMPORT_CYCLE", std::nullopt};
  std::unique_ptr<模块载入器> 载;
  std::string 警告;

  std::string 写(const std::string& 相对, const std::string& 源) { return 树.写(相对, 源); }

  // Builds a loader for the main file without loading the tree. Assigning 载 destroys the previous
  // loader, so references taken from an earlier load must not be used afterwards.
  模块载入器& 新载入器(const std::string& 主相对, const std::string& 源, 后端目标 t = 后端目标::x86) {
    std::string 路 = 树.写(主相对, 源);
    载 = std::make_unique<模块载入器>(t, 路, 解析(源));
    // Each warning gets its own newline, which is why the expected warning texts end in one.
    载->写警告 = [this](std::string_view s) {
      警告 += s;
      警告 += '\n';
    };
    return *载;
  }
  // Returns the main module, which is also the first entry of 模块序.
  载入模块& 载入(const std::string& 主相对, const std::string& 源, 后端目标 t = 后端目标::x86) {
    return 新载入器(主相对, 源, t).载入模块树();
  }
  // Gives "无错误" when the load succeeds, so success and failure can be compared the same way.
  std::string 错(const std::string& 主相对, const std::string& 源) {
    return 错误文本([&] { 载入(主相对, 源); });
  }
  // The table stores module pointers and 找 returns a pointer to the entry, hence two dereferences.
  // The name must already be loaded, because nothing checks the result.
  载入模块& 模块(const std::string& 名) { return **载->模块表.找(名); }
  std::vector<std::string> 序名() {
    std::vector<std::string> r;
    for (载入模块* m : 载->模块序) r.push_back(m->名);
    return r;
  }
  // The resolved path, which the loader uses as the key of 已载 and in messages about imported
  // files. The file must exist, since the result is dereferenced unchecked.
  std::string 键(const std::string& 相对) { return *真实路径(树.路(相对)); }
};

// Listed in load order, because the order tests compare against this sequence directly.
const std::vector<std::string> 隐式 = {"#隐式字符串", "#隐式编码", "#隐式容器", "#隐式数学", "#隐式摘要"};

std::vector<std::string> 接(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// ------------------------------------------------------------ tables

TEST_F(Loader, FunctionTableRules) {
  EXPECT_EQ(错("主.tk", "\n函数 print():\n    返回 1\n"), "第 2 行: 内置函数「print」不可重定义");
  EXPECT_EQ(错("主.tk", "函数 断点():\n    返回 1\n"), "第 1 行: 内置函数「断点」不可重定义");
  EXPECT_EQ(错("主.tk", "函数 breakpoints():\n    返回 1\n"), "无错误");
  // Without overload grouping installed a name declared twice is refused.
  EXPECT_EQ(错("主.tk", "函数 f(a):\n    返回 1\n函数 f(a, b):\n    返回 2\n"), "第 3 行: 函数「f」重复定义");

  // Parameter rules on records the parser would not make.
  新载入器("主.tk", "");
  载入模块& m = 载->新模块("测", "测.tk");
  节点池 池;
  // Names and parameters are stored through 池, which is declared before the records and therefore
  // outlives them.
  auto 函 = [&](const char* 名, std::vector<std::string> 参数) {
    函数记录 f;
    f.名 = 池.存(名);
    f.行 = 9;
    std::vector<文本> 参;
    for (const std::string& p : 参数) 参.push_back(池.存(p));
    f.参数 = 池.列自(参);
    return f;
  };
  std::vector<std::string> 六十五;
  for (int i = 0; i < 65; ++i) 六十五.push_back("p" + std::to_string(i));
  // Exactly the limit of 64; the full list of 65 is the first count refused.
  std::vector<std::string> 六十四(六十五.begin(), 六十五.end() - 1);
  // For a, b, b, a the error names a, although b is the first to repeat when reading left to
  // right: each parameter in turn is compared with the later ones. The last case has 65 parameters
  // and still reports the builtin name, so that check comes first.
  const std::pair<函数记录, std::string> 例[] = {
      {函("f", 六十四), "无错误"},
      {函("f", 六十五), "第 9 行: 函数「f」参数过多(最多 64 个)"},
      {函("f", {"a", "b", "a"}), "第 9 行: 函数「f」的参数「a」重复"},
      {函("f", {"a", "b", "b", "a"}), "第 9 行: 函数「f」的参数「a」重复"},
      {函("打印", 六十五), "第 9 行: 内置函数「打印」不可重定义"},
  };
  for (const auto& [f, 期望] : 例) {
    // Filling the table writes to the record, for example its module name, so each case works on a
    // copy of the constant entry.
    函数记录 副本 = f;
    m.函数 = {&副本};
    // Emptied each time, otherwise the second f would be refused as a duplicate.
    m.函数表 = {};
    EXPECT_EQ(错误文本([&] { 载->装函数表(m); }), 期望) << 期望;
  }
  // A standard-library module may use builtin names.
  函数记录 打印 = 函("打印", {});
  m.函数 = {&打印};
  m.函数表 = {};
  m.标准库 = true;
  EXPECT_EQ(错误文本([&] { 载->装函数表(m); }), "无错误");
  EXPECT_EQ(打印.模块, "测");
}

TEST_F(Loader, StructAndInterfaceTablesAndSlots) {
  载入模块& 主 = 载入("主.tk",
                      "结构体 甲 { x }\n类 乙:\n    属性 y\n接口 丙:\n    函数 画()\n函数 甲():\n    返回 1\n");
  结构体记录* 甲 = *主.结构体表.找("甲");
  结构体记录* 乙 = *主.结构体表.找("乙");
  接口记录* 丙 = *主.接口表.找("丙");
  // The main module's slots come first, in struct-then-interface order.
  EXPECT_EQ(甲->模板偏, 36864);
  // Each type takes a slot of 8 after the one before: 36864 + 8 = 36872 for 乙, and 8 more give
  // 36880 for the interface.
  EXPECT_EQ(乙->模板偏, 36872);
  EXPECT_EQ(丙->模板偏, 36880);
  EXPECT_EQ(甲->模块, "主");
  EXPECT_EQ(丙->模块, "主");
  EXPECT_TRUE(主.函数表.含("甲"));  // a function may share a struct's name
  EXPECT_EQ(错("主.tk", "结构体 甲 { x }\n\n结构体 甲 { y }\n"), "第 3 行: 结构体「甲」重复定义");
}

// ------------------------------------------------------------ imports

TEST_F(Loader, ImportsLoadEachFileOnceBreadthFirst) {
  写("A.tk", "@引入 \"子/C.tk\"\n@引入 \"B.tk\"\n");
  写("B.tk", "@引入 \"D.tk\"\n@引入 \"主.tk\"\n");
  写("子/C.tk", "@引入 \"../A.tk\"\n");
  写("D.tk", "");
  // The third import spells the path differently but resolves to the same file as the first, so no
  // second module appears.
  载入模块& 主 = 载入("主.tk", "@引入 \"A.tk\"\n@引入 \"B.tk\"\n@引入 \"./A.tk\"\n");
  // The main file queues A and B, then A adds C and B adds D. Going depth first would have put C
  // before B.
  EXPECT_EQ(序名(), 接(接({"主"}, 隐式), {"A", "B", "C", "D"}));
  EXPECT_EQ(主.导入[0].目标模块, "A");
  EXPECT_EQ(主.导入[2].目标模块, "A");
  EXPECT_EQ(模块("B").导入[1].目标模块, "主");  // the main file is not loaded again
  EXPECT_EQ(模块("A").路径, 键("A.tk"));
  // The main file is entered under its resolved path too, which is how the import from B finds it.
  EXPECT_EQ(*载->已载.找(键("主.tk")), "主");
  EXPECT_EQ(*主.默认引用.找("A"), "A");
  EXPECT_EQ(&主, 载->模块序[0]);
  EXPECT_TRUE(主.入口);
  EXPECT_FALSE(模块("A").入口);
}

TEST_F(Loader, ImportErrors) {
  const std::string 主 = 树.路("主.tk");
  // The C++ literal yields two backslashes in the source, and the string escape there reduces them
  // to the single one shown in the message.
  EXPECT_EQ(错("主.tk", "\n@引入 \"缺\\\\失.tk\"\n"), "模块「" + 主 + "」第 2 行: 无法打开引入的文件「缺\\失.tk」");
  // An unquoted name gets ".tk" appended before the file is looked for.
  EXPECT_EQ(错("主.tk", "@引入 缺\n"), "模块「" + 主 + "」第 1 行: 无法打开引入的文件「缺.tk」");

  // A file name that is no identifier, after its own syntax is checked.
  写("1坏.tk", "函数 ok():\n    返回 1\n");
  EXPECT_EQ(错("主.tk", "@引入 \"1坏.tk\"\n"),
            "模块「" + 主 + "」第 1 行: 模块名「1坏」不是合法标识符(文件名须形如「标识符.tk」)");
  写("2坏.tk", "函数 (:\n");
  // The file has both a bad name and a syntax error; the message names the imported file, so
  // parsing came before the name check.
  EXPECT_TRUE(错("主.tk", "@引入 \"2坏.tk\"\n").starts_with("模块「" + 键("2坏.tk") + "」"));
  写("a.b.tk", "");
  // Just the final ".tk" is removed, which leaves a dot in the name.
  EXPECT_EQ(错("主.tk", "@引入 \"a.b.tk\"\n"), "模块「" + 主 + "」第 1 行: 模块名「a.b」不是合法标识符(文件名须形如「标识符.tk」)");

  // Two files of one name; a file named like the main file.
  写("甲/同.tk", "");
  写("乙/同.tk", "");
  // Module names must be unique even when the paths differ. The import that brings the second file
  // is blamed, and the file loaded earlier is named first.
  EXPECT_EQ(错("主.tk", "@引入 \"甲/同.tk\"\n@引入 \"乙/同.tk\"\n"),
            "模块「" + 主 + "」第 2 行: 模块名「同」重复(" + 键("甲/同.tk") + " 与 " + 键("乙/同.tk") + ")");
  写("子/主.tk", "");
  EXPECT_EQ(错("主.tk", "@引入 \"子/主.tk\"\n"),
            "模块「" + 主 + "」第 1 行: 模块名「主」重复(" + 主 + " 与 " + 键("子/主.tk") + ")");

  // Aliases: once per module, also for the same module.
  写("工具.tk", "");
  EXPECT_EQ(错("主.tk", "@引入 \"工具.tk\" 为 工\n@引入 \"工具.tk\" 为 工\n"), "模块「" + 主 + "」第 2 行: 引入别名「工」重复");
  // Repeating an import without an alias is allowed; the two plain ones share a single default
  // reference.
  载入("主.tk", "@引入 \"工具.tk\" 为 工\n@引入 \"工具.tk\"\n@引入 \"工具.tk\"\n");
  EXPECT_EQ(*模块("主").别名.找("工"), "工具");
  EXPECT_EQ(模块("主").默认引用.size(), 1u);
}

TEST_F(Loader, SelectiveImports) {
  const std::string 主 = 树.路("主.tk");
  // 两用 is both a struct and a function, so one selected name has to cover both kinds.
  写("工具.tk",
      "函数 公开():\n    返回 1\n@私有\n函数 私密():\n    返回 2\n@私有\n结构体 私结 { x }\n"
      "结构体 两用 { x }\n函数 两用():\n    返回 3\n接口 画者:\n    函数 画()\n");
  载入模块& m = 载入("主.tk", "@引入 \"工具.tk\" 只 公开, 两用, 画者\n");
  EXPECT_EQ(*m.只.找("公开"), "工具");
  EXPECT_EQ(*m.只.找("两用"), "工具");
  EXPECT_EQ(*m.只.找("画者"), "工具");
  // A selective import still records the module itself, so qualified access keeps working.
  EXPECT_EQ(*m.默认引用.找("工具"), "工具");

  // The conflict rule covers a name listed twice in one import, a name selected by two imports and
  // a name the module declares itself.
  const std::pair<std::string, std::string> 例[] = {
      {"@引入 \"工具.tk\" 只 无此\n", "模块「工具」中没有可引入的「无此」(函数、结构体或接口)"},
      {"@引入 \"工具.tk\" 只 私密\n", "「工具.私密」是私有函数,不能选择性引入"},
      {"@引入 \"工具.tk\" 只 私结\n", "「工具.私结」是私有结构体,不能选择性引入"},
      {"@引入 \"工具.tk\" 只 公开, 公开\n", "选择性引入的「公开」与本模块的同名声明冲突"},
      {"@引入 \"工具.tk\" 只 公开\n@引入 \"工具.tk\" 只 公开\n", "选择性引入的「公开」与本模块的同名声明冲突"},
      {"@引入 \"工具.tk\" 只 公开\n函数 公开():\n    返回 0\n", "选择性引入的「公开」与本模块的同名声明冲突"},
  };
  for (const auto& [源, 消息] : 例) {
    const int 行 = 源.find("@引入 \"工具.tk\" 只 公开\n@引入") == 0 ? 2 : 1;
    EXPECT_EQ(错("主.tk", 源), "模块「" + 主 + "」第 " + std::to_string(行) + " 行: " + 消息) << 源;
  }
  // A standard-library module is never strict; its private class is refused
  // for privacy, and the import reaches the implicit module already loaded.
  EXPECT_EQ(错("主.tk", "@引入 字符串 只 字符串工具\n"), "模块「" + 主 + "」第 1 行: 「#隐式字符串.字符串工具」是私有结构体,不能选择性引入");
  // The plain library name leads to the module already loaded implicitly, not to a second copy.
  载入("主.tk", "@引入 字符串\n");
  EXPECT_EQ(模块("主").导入[0].目标模块, "#隐式字符串");
}

TEST_F(Loader, StrictModulesAndPackages) {
  // One @公共 annotation makes the whole file strict, so the unannotated 内部 becomes inaccessible
  // from outside.
  写("严.tk", "@公共\n函数 公开():\n    返回 1\n函数 内部():\n    返回 2\n@私有\n函数 私密():\n    返回 3\n");
  EXPECT_EQ(错("主.tk", "@引入 \"严.tk\" 只 公开\n"), "无错误");
  EXPECT_TRUE(模块("严").严格);
  EXPECT_EQ(错("主.tk", "\n@引入 \"严.tk\" 只 内部\n"), "第 2 行: 「严.内部」未标注 @公共，仅当前文件可访问");
  // In a strict module the visibility rule comes before the privacy rule.
  EXPECT_EQ(错("主.tk", "@引入 \"严.tk\" 只 私密\n"), "第 1 行: 「严.私密」未标注 @公共，仅当前文件可访问");

  // A package module is strict without any annotation and named by its package path.
  写("包/图表/图表.tk", "函数 画():\n    返回 1\n");
  // The file 包/图表/图表.tk becomes #包/图表/图表, while importers keep referring to it by the last part,
  // 图表.
  EXPECT_EQ(错("主.tk", "@引入 图表 只 画\n"), "第 1 行: 「#包/图表/图表.画」未标注 @公共，仅当前文件可访问");
  载入("主.tk", "@引入 图表\n");
  EXPECT_TRUE(模块("#包/图表/图表").严格);
  EXPECT_EQ(*模块("主").默认引用.找("图表"), "#包/图表/图表");
  // The file name of a package module must still be an identifier.
  写("包/坏/3d.tk", "");
  // A written path with a slash is looked up below the package directory: 坏/3d leads to 包/坏/3d.tk.
  EXPECT_EQ(错("主.tk", "@引入 \"坏/3d\"\n"), "模块「" + 树.路("主.tk") + "」第 1 行: 模块名「3d」不是合法标识符(文件名须形如「标识符.tk」)");
}

// ------------------------------------------------------------ implicit modules

TEST_F(Loader, ImplicitModules) {
  // The main file deliberately shares its name with a library module. The "#隐式" prefix keeps the
  // two table entries apart.
  载入模块& 主 = 载入("数学.tk", "");
  EXPECT_EQ(序名(), 接({"数学"}, 隐式));
  EXPECT_EQ(载->隐式模块, 隐式);
  const 载入模块& 容器 = 模块("#隐式容器");
  EXPECT_EQ(容器.路径, "#内嵌/标准库/容器.tk");
  EXPECT_TRUE(容器.是标准库());
  EXPECT_FALSE(容器.严格);
  EXPECT_EQ(*载->已载.找("#内嵌/标准库/容器.tk"), "#隐式容器");
  EXPECT_TRUE(主.入口);
  EXPECT_TRUE(载->模块表.含("数学"));
  EXPECT_TRUE(载->模块表.含("#隐式数学"));
  // Loading again changes nothing.
  载->载入隐式标准库();
  // The main module plus the five implicit ones.
  EXPECT_EQ(载->模块序.size(), 6u);

  // A text on disk keeps the embedded path; an empty one stops the compile.
  环境设定 根("TKC_STDLIB", 树.路("库"));
  // Just this one text is on disk; the other implicit modules still load although the directory
  // lacks them.
  写("库/数据结构/容器.tk", "函数 映射二(a, f):\n    返回 a\n");
  载入("主.tk", "");
  EXPECT_EQ(模块("#隐式容器").路径, "#内嵌/标准库/容器.tk");
  EXPECT_TRUE(模块("#隐式容器").函数表.含("映射二"));
  写("库/数据结构/容器.tk", "");
  EXPECT_EQ(错("主.tk", ""), "原生后端:内嵌标准库缺少模块「容器」");
  // The load stops at 容器, so the modules ahead of it in the implicit order are already present and
  // the later ones are not.
  EXPECT_EQ(序名(), 接({"主"}, {"#隐式字符串", "#隐式编码"}));
}

// ------------------------------------------------------------ cycles and order

TEST_F(Loader, InitialiserOrder) {
  // A diamond: A and B both need C, which must be initialised once and before either of them.
  写("A.tk", "@引入 \"C.tk\"\n");
  写("B.tk", "@引入 \"C.tk\"\n");
  写("C.tk", "");
  载入模块& 主 = 载入("E.tk", "@引入 \"A.tk\"\n@引入 \"B.tk\"\n");
  std::vector<std::string> 序;
  for (载入模块* m : 主.初始化顺序) 序.push_back(m->名);
  // The implicit modules come first: program modules may use them at their top level.
  EXPECT_EQ(序, 接(隐式, {"C", "A", "B", "E"}));
  EXPECT_EQ(警告, "");
}

TEST_F(Loader, ImportCycles) {
  写("A.tk", "@引入 \"B.tk\"\n函数 a():\n    返回 1\n");
  // The static field gives B an initialiser without making it top-level code, so the cycle remains
  // tolerable.
  写("B.tk", "@引入 \"A.tk\"\n类 有静态:\n    静态 变量 计数 整数 = 0\n");
  载入模块& 主 = 载入("E.tk", "@引入 \"A.tk\"\n");
  EXPECT_EQ(警告, "警告:循环导入:「B、A」互相依赖(声明环已继续;设 TKC_STRICT_IMPORT_CYCLE=1 改为报错)\n");
  // Entries 0 to 4 are the implicit modules, so the program's own start at 5.
  EXPECT_EQ(主.初始化顺序[5]->名, "A");
  EXPECT_EQ(主.初始化顺序[6]->名, "B");
  EXPECT_EQ(主.初始化顺序[7]->名, "E");
  // Zero stands for no executable top-level statement; otherwise the field holds the line of the
  // first one.
  EXPECT_EQ(模块("B").初始化执行行, 0);  // static-field initialisers are declarations

  // Neither value switches strict mode on, so the cycle still yields just a warning.
  for (const char* 值 : {"true", "0"}) {
    环境设定 严("TKC_STRICT_IMPORT_CYCLE", 值);
    警告.clear();
    EXPECT_EQ(错("E.tk", "@引入 \"A.tk\"\n"), "无错误");
    EXPECT_FALSE(警告.empty());
  }
  {
    环境设定 严("TKC_STRICT_IMPORT_CYCLE", "1");
    // The error is reported at the entry file's import, although the cycle lies between A and B.
    EXPECT_EQ(错("E.tk", "@引入 \"A.tk\"\n"),
              "模块「" + 树.路("E.tk") + "」第 1 行: 循环导入:「B、A」互相依赖(请拆分模块或改用延迟引入)");
  }
  // A member with top-level code makes the cycle an error in every mode.
  写("B.tk", "@引入 \"A.tk\"\n\n打印(1)\n");
  // Here the blame moves to the module with top-level code, at the line of its first executable
  // statement.
  EXPECT_EQ(错("E.tk", "@引入 \"A.tk\"\n"),
            "模块「" + 键("B.tk") + "」第 3 行: 循环导入:「B、A」互相依赖；含顶层初始化的模块不能循环引入，请把共享声明拆到独立模块");
  // A module that imports itself.
  写("自.tk", "@引入 \"自.tk\"\n");
  警告.clear();
  载入("E.tk", "@引入 \"自.tk\"\n");
  EXPECT_EQ(警告, "警告:循环导入:「自」互相依赖(声明环已继续;设 TKC_STRICT_IMPORT_CYCLE=1 改为报错)\n");
  // A cycle of library sources passes silently, also in strict mode.
  写("标准库/甲.tk", "@引入 \"乙.tk\"\n");
  写("标准库/乙.tk", "@引入 \"甲.tk\"\n");
  // This setting stays in force to the end of the test, so the last case below gets the
  // strict-mode error as well.
  环境设定 严("TKC_STRICT_IMPORT_CYCLE", "1");
  警告.clear();
  EXPECT_EQ(错("E.tk", "@引入 \"标准库/甲.tk\"\n"), "无错误");
  EXPECT_EQ(警告, "");
  // The entry module's own top-level code never triggers the rule.
  写("A.tk", "@引入 \"E.tk\"\n");
  // E belongs to the cycle and prints at top level, yet the message is the ordinary strict one and
  // not the one about top-level initialisation.
  EXPECT_EQ(错("E.tk", "@引入 \"A.tk\"\n打印(1)\n"),
            "模块「" + 树.路("E.tk") + "」第 1 行: 循环导入:「A、E」互相依赖(请拆分模块或改用延迟引入)");
}

TEST_F(Loader, TopLevelReturns) {
  写("甲.tk", "变量 f = () =>\n    返回 1\n如果 真:\n    返回\n");
  EXPECT_EQ(错("主.tk", "@引入 \"甲.tk\"\n"), "模块「" + 键("甲.tk") + "」第 4 行: 模块顶层不能返回；请在函数内使用「返回」");
  写("甲.tk", "变量 f = () =>\n    返回 1\n");
  EXPECT_EQ(错("主.tk", "@引入 \"甲.tk\"\n"), "无错误");
  // A variable declaration counts as executable code, so the line is 1 and not 0.
  EXPECT_EQ(模块("甲").初始化执行行, 1);
}

// ------------------------------------------------------------ entry function

TEST_F(Loader, EntryFunction) {
  // Constants, static fields, class methods and decorated functions do not count as top-level
  // code, so main stays the entry. Defining both names is an error even beside a top-level call,
  // whereas a parameter on main matters just when main would really be the entry: with 打印(1) the
  // same main(x) gives no entry at all.
  const std::pair<std::string, std::string> 例[] = {
      {"常量 上限 = 3\n函数 main():\n    返回 0\n", "main"},
      {"函数 主函数():\n    返回 0\n", "主函数"},
      {"函数 main():\n    返回 0\n打印(1)\n", "无"},
      {"打印(1)\n", "无"},
      {"\n函数 主函数():\n    返回 0\n函数 main():\n    返回 0\n", "第 2 行: 入口函数「main」与「主函数」只能定义其一"},
      {"打印(1)\n函数 主函数():\n    返回 0\n函数 main():\n    返回 0\n", "第 2 行: 入口函数「main」与「主函数」只能定义其一"},
      {"函数 main(x):\n    返回 0\n", "第 1 行: 入口函数「main」不能有参数"},
      {"函数 main(x):\n    返回 0\n打印(1)\n", "无"},
      {"类 甲:\n    静态 变量 n 整数 = 1\n函数 main():\n    返回 0\n", "main"},
      {"类 甲:\n    属性 x\n@类方法(甲)\n函数 看():\n    返回 1\n函数 main():\n    返回 0\n", "main"},
      {"@装饰器\n函数 包(f):\n    返回 f\n@包\n函数 f():\n    返回 1\n函数 main():\n    返回 0\n", "main"},
  };
  for (const auto& [源, 期望] : 例) {
    std::string 结果 = 错误文本([&] {
      载入模块& 主 = 载入("主.tk", 源);
      函数记录* e = 骨架::找入口主(主);
      // The result is thrown as an error too, so one string comparison covers the found name, "无"
      // for none, and real failures.
      throw 编译错误(e ? std::string(e->名) : "无");
    });
    EXPECT_EQ(结果, 期望) << 源;
  }
}

// ------------------------------------------------------------ classes

TEST_F(Loader, ClassMethodsAndParents) {
  写("形.tk",
      "@公共\n类 公形:\n    属性 x\n类 内形:\n    属性 y\n");
  // Covers a parent reached through an import alias, a parent in the same file, and a private
  // method attached from outside the class body.
  载入模块& 主 = 载入("主.tk",
                      "@引入 \"形.tk\" 为 形\n类 本地:\n    属性 z\n类 子(形.公形):\n    属性 w\n类 孙(子):\n    属性 v\n"
                      "@类方法(本地)\n@私有\n函数 秘():\n    返回 1\n");
  结构体记录* 子 = *主.结构体表.找("子");
  结构体记录* 孙 = *主.结构体表.找("孙");
  EXPECT_EQ(子->父结构, *模块("形").结构体表.找("公形"));
  EXPECT_EQ(孙->父结构, 子);
  // The method's visibility is kept on the class, keyed by method name, where the member checks
  // read it.
  EXPECT_EQ(*(*主.结构体表.找("本地"))->方法可见性.找("秘"), "私有");

  const std::string 前 = "@引入 \"形.tk\" 为 形\n";
  EXPECT_EQ(错("主.tk", 前 + "类 子(形.内形):\n    属性 w\n"), "第 2 行: 跨模块父类「形.内形」须标注 @公共");
  EXPECT_EQ(错("主.tk", 前 + "类 子(形.无):\n    属性 w\n"), "第 2 行: 模块「形」中没有类「无」");
  // An unknown module qualifier gets the general hint on declaring parents, not an error about the
  // module.
  EXPECT_EQ(错("主.tk", 前 + "类 子(无模.甲):\n    属性 w\n"), "第 2 行: 父类「甲」须先声明,或用「模块.类」/@公共 的选择性引入");
  写("松.tk", "类 松类:\n    属性 x\n");
  // Selecting the class by name does not lift the @公共 requirement for a parent in another module,
  // even though 松 is not a strict module.
  EXPECT_EQ(错("主.tk", "@引入 \"松.tk\" 只 松类\n类 子(松类):\n    属性 w\n"), "第 2 行: 跨模块父类「松.松类」须标注 @公共");
  // The method's line is that of its declaration, below the annotation.
  EXPECT_EQ(错("主.tk", 前 + "@类方法(形.内形)\n函数 加():\n    返回 1\n"), "第 3 行: 「形.内形」未标注 @公共，仅当前文件可访问");

  // Two classes that name each other end in the depth error, not a hang.
  写("甲.tk", "@引入 \"乙.tk\"\n@公共\n类 A(乙.B):\n    属性 a\n");
  写("乙.tk", "@引入 \"甲.tk\"\n@公共\n类 B(甲.A):\n    属性 b\n");
  EXPECT_EQ(错("主.tk", "@引入 \"甲.tk\"\n"), "模块「" + 键("甲.tk") + "」第 3 行: 类继承层级过深(超过 128 层,请改用组合或接口)");
}

TEST_F(Loader, InheritanceDepthLimit) {
  // 128 levels pass; one more fails at the bottom class.
  新载入器("主.tk", "");
  载入模块& m = 载->新模块("m", "m.tk");
  // Sized once, because the parent pointers refer to elements of this vector and would dangle if
  // it grew.
  std::vector<结构体记录> 类(129);
  for (size_t i = 0; i < 类.size(); ++i) {
    类[i].行 = static_cast<int>(i) + 1;
    if (i) 类[i].父结构 = &类[i - 1];
  }
  EXPECT_EQ(错误文本([&] { 载->检查继承深度(m, 类[127]); }), "无错误");
  EXPECT_EQ(错误文本([&] { 载->检查继承深度(m, 类[128]); }), "模块「m.tk」第 129 行: 类继承层级过深(超过 128 层,请改用组合或接口)");
}

TEST_F(Loader, ClassMethodRuleForPlainNames) {
  // A strict class of another module reached by its plain name.
  新载入器("主.tk", "");
  载入模块& 他 = 载->新模块("他", "他.tk");
  载入模块& 我 = 载->新模块("我", "我.tk");
  结构体记录 类;
  类.名 = "类甲";
  类.是类 = true;
  类.模块 = "他";
  类.严格 = true;
  他.结构体表.置("类甲", &类);
  // Together with the entry in 只, this stands in for a selective import: the plain name leads to
  // the module name, and that leads to the module holding the class.
  载->模块表.置("他", &他);
  我.只.置("类甲", "他");
  载->当前模块 = &我;
  std::shared_ptr<模块记录> 源 = 解析("类 类甲:\n    属性 x\n@类方法(类甲)\n函数 方():\n    返回 1\n");
  // The last statement is the annotated function. The class parsed ahead of it is not the record
  // under test, which is the hand-made 类.
  节点* 语句 = 源->语句.back();
  EXPECT_EQ(错误文本([&] { 载->注册类方法(我, 语句); }), "第 4 行: 只有 @公共 类 才能从其他模块添加 @类函数/@类方法");
  类.可见性 = "公共";
  EXPECT_EQ(错误文本([&] { 载->注册类方法(我, 语句); }), "无错误");
  // A method without an annotation is registered with an empty visibility, so it is found but not
  // marked public.
  EXPECT_EQ(*类.方法可见性.找("方"), "");
}

TEST_F(Loader, MemberVisibility) {
  载入("主.tk", "");
  // 彩点 inherits from 点 and declares no members itself, so its lookups must climb to the parent.
  结构体记录 点, 彩点;
  点.名 = "点";
  点.是类 = true;
  点.模块 = "图形";
  点.严格 = true;
  点.字段可见性.置("秘", "私有");
  点.字段可见性.置("内", "");
  点.方法可见性.置("画", "公共");
  彩点.名 = "彩点";
  彩点.是类 = true;
  彩点.模块 = "图形";
  彩点.严格 = true;
  彩点.父结构 = &点;
  载入模块& 图形 = 载->新模块("图形", "图形.tk");
  载入模块& 别处 = 载->新模块("别处", "别处.tk");
  auto 查 = [&](const 结构体记录* 类, const char* 成员) {
    return 错误文本([&] { 载->成员可见性检查(类, 成员, 12); });
  };
  载->当前模块 = &图形;
  // No current class is set, so being in the defining module is not enough for a private member.
  EXPECT_EQ(查(&点, "秘"), "第 12 行: 成员「点.秘」是 @私有，仅类「点」内部可访问");
  EXPECT_EQ(查(&点, "内"), "无错误");
  载->当前类 = &点;
  EXPECT_EQ(查(&点, "秘"), "无错误");
  载->当前类 = &彩点;
  // A subclass does not count as inside its parent. The message names 点, the class that declares
  // the member, although the lookup started at 彩点.
  EXPECT_EQ(查(&彩点, "秘"), "第 12 行: 成员「点.秘」是 @私有，仅类「点」内部可访问");
  载->当前类 = nullptr;
  载->当前模块 = &别处;
  // An unannotated member is open within its module and closed elsewhere once the class is strict.
  EXPECT_EQ(查(&彩点, "内"), "第 12 行: 成员「点.内」未标注 @公共，仅定义文件可访问");
  EXPECT_EQ(查(&彩点, "画"), "无错误");
  // A name found nowhere in the chain passes, since it may be a key added at run time.
  EXPECT_EQ(查(&彩点, "动态键"), "无错误");
  点.严格 = false;
  // 彩点 is still strict here, so it is the declaring class whose strictness decides.
  EXPECT_EQ(查(&彩点, "秘"), "无错误");
  点.是类 = false;
  EXPECT_EQ(查(&点, "秘"), "无错误");
}

// ------------------------------------------------------------ lookup

TEST_F(Loader, NameLookup) {
  环境设定 根("TKC_STDLIB", 树.路("库"));
  // 共 and 私结 are private here and exist again in later library modules, which shows whether the
  // search passes over a private match.
  写("库/文本处理/字符串.tk", "@私有\n函数 共():\n    返回 1\n函数 串独():\n    返回 1\n@私有\n结构体 私结 { x }\n");
  写("库/文本处理/编码.tk", "函数 共():\n    返回 2\n");
  写("库/数据结构/容器.tk", "结构体 私结 { y }\n");
  写("a.tk", "@私有\n函数 f():\n    返回 1\n函数 g():\n    返回 2\n结构体 S { x }\n");
  写("严.tk", "@公共\n函数 公():\n    返回 1\n@私有\n函数 私():\n    返回 2\n");
  // The file a.tk is reachable as b through the alias and as a through the selective import, and S
  // is also available unqualified.
  载入("主.tk", "@引入 \"a.tk\" 为 b\n@引入 \"严.tk\"\n@引入 \"a.tk\" 只 S\n函数 本地():\n    返回 0\n");
  载->当前模块 = &模块("主");

  EXPECT_EQ(载->模块引用("b"), &模块("a"));
  EXPECT_EQ(载->模块引用("严"), &模块("严"));
  // An internal name starting with "#" is accepted as it stands, without any import.
  EXPECT_EQ(载->模块引用("#隐式编码"), &模块("#隐式编码"));
  EXPECT_EQ(载->模块引用(""), nullptr);
  EXPECT_EQ(载->模块引用("无"), nullptr);

  EXPECT_EQ(载->找函数("本地")->模块, "主");
  EXPECT_EQ(载->找函数("串独")->模块, "#隐式字符串");
  EXPECT_EQ(载->找函数("共")->模块, "#隐式编码");  // the private one of 字符串 is passed over
  EXPECT_EQ(载->找函数("S"), nullptr);               // selected as a struct: no further search
  EXPECT_EQ(载->找结构体("S")->模块, "a");
  EXPECT_EQ(载->找结构体("私结")->模块, "#隐式容器");

  EXPECT_EQ(错误文本([&] { 载->找限定函数("b", "f", 7); }), "第 7 行: 「b.f」是私有函数,只能在定义它的模块内调用");
  EXPECT_EQ(载->找限定函数("a", "g", 7)->名, "g");
  // The strict-module message wins over the one for private functions, as it does for selective
  // imports.
  EXPECT_EQ(错误文本([&] { 载->找限定函数("严", "私", 7); }), "第 7 行: 「严.私」未标注 @公共，仅当前文件可访问");
  EXPECT_EQ(载->找限定函数("严", "公", 7)->名, "公");
  EXPECT_EQ(载->找类型结构体("b.S", 3)->名, "S");
  EXPECT_EQ(载->找类型结构体("S", 3)->名, "S");
  // Exactly one dot with a name after it is understood; other forms give null instead of an error.
  EXPECT_EQ(载->找类型结构体("a.b.S", 3), nullptr);
  EXPECT_EQ(载->找类型结构体("b.", 3), nullptr);
  // The 查 functions raise an error where the 找 functions return null.
  EXPECT_EQ(错误文本([&] { 载->查函数("无", 12); }), "第 12 行: 未定义的函数「无」");
  // On the default x86 target an unknown module and a missing function share one message.
  EXPECT_EQ(错误文本([&] { 载->查限定函数("无模", "f", 4); }), "第 4 行: 模块「无模」中没有函数「f」");
  EXPECT_EQ(错误文本([&] { 载->查限定函数("b", "无", 4); }), "第 4 行: 模块「b」中没有函数「无」");

  // The module's own private function through its own name.
  载->当前模块 = &模块("a");
  EXPECT_EQ(载->找限定函数("a", "f", 1)->名, "f");
}

TEST_F(Loader, QualifiedLookupOnAArch64NamesTheMissingModule) {
  载入("主.tk", "", 后端目标::a64);
  载->当前模块 = &模块("主");
  // This target checks the module first and so tells the two failures apart.
  EXPECT_EQ(错误文本([&] { 载->查限定函数("无模", "f", 4); }), "第 4 行: 未定义的模块「无模」");
  EXPECT_EQ(错误文本([&] { 载->查限定函数("主", "无", 4); }), "第 4 行: 模块「主」中没有函数「无」");
}

TEST_F(Loader, ModuleFormOfGenerationErrors) {
  载入("主.tk", "函数 f():\n    返回 1\n");
  函数记录& f = *模块("主").函数表.找("f")[0];
  // The prefix is added just to texts that begin with a line number and to functions whose module
  // is known; the cases below come back unchanged.
  EXPECT_EQ(载->模块化编译错(f, "第 5 行: y"), "模块「" + 树.路("主.tk") + "」第 5 行: y");
  EXPECT_EQ(载->模块化编译错(f, "模块「x」第 5 行: y"), "模块「x」第 5 行: y");
  EXPECT_EQ(载->模块化编译错(f, "原生后端:z"), "原生后端:z");
  函数记录 无模块;
  EXPECT_EQ(载->模块化编译错(无模块, "第 5 行: y"), "第 5 行: y");

  // The runtime module is named by its debug path: the embedded text has
  // no path, and a differing disk file is not the text that was compiled.
  struct 例 {
    std::string 路径, 调试路径;
  };
  // The three pairs are embedded text with no disk file, a disk file that differs, and a disk file
  // that matches.
  for (const 例& c : {例{"", "#内嵌/原生运行时.tk"}, 例{"盘.tk", "#内嵌/原生运行时.tk"}, 例{"盘.tk", "盘.tk"}}) {
    载入模块& rt = 载->载入运行时文本("函数 g():\n    返回 1\n", c.路径, c.调试路径);
    EXPECT_EQ(载->模块化编译错(**rt.函数表.找("g"), "第 2 行: y"), "模块「" + c.调试路径 + "」第 2 行: y");
  }
}

// ------------------------------------------------------------ reading

TEST_F(Loader, ReadingModuleTexts) {
  const std::string 缺 = 树.路("缺.tk");
  EXPECT_EQ(错误文本([&] { 骨架::读模块(缺); }), "模块「" + 缺 + "」无法读取:无法读取文件「" + 缺 + "」(文件或目录不存在)");
  EXPECT_TRUE(错误文本([&] { 骨架::_读模块文本("函数 (:\n", "a.tk"); }).starts_with("模块「a.tk」1:"));
  EXPECT_EQ(错误文本([&] { 骨架::_读模块文本("@外部\n函数 c函(a)\n", "b.tk"); }),
            "原生后端:模块「b.tk」使用了 @外部;原生后端暂不支持 C 混合");
  // With both constructs present, the message names @C rather than @外部.
  EXPECT_EQ(错误文本([&] { 骨架::_读模块文本("@C\nint x;\n@C结束\n@外部\n函数 c函(a)\n", "c.tk"); }),
            "原生后端:模块「c.tk」使用了 @C;原生后端暂不支持 C 混合");
}

TEST_F(Loader, ResourceDirectories) {
  // The names a-b and a/x are chosen so that sorting whole paths and sorting directory by
  // directory give different orders.
  写("源/资源/a-b", "1");
  写("源/资源/a/x", "2");
  写("源/资源/B.txt", "3");
  写("源/资源/空/深/.keep", "");
  std::string 源 = "变量 d = @嵌入目录(\"资源\")\n";
  std::unique_ptr<模块记录> m = 骨架::_读模块文本(源, 树.路("源/主.tk"));
  // Path and content alternate in this one list, so an empty file still contributes an empty
  // string.
  列<节点*> 对 = m->资源[0].节点->参数;
  std::vector<std::string> 键值;
  for (节点* n : 对) 键值.emplace_back(n->as<字面节点>()->值);
  // Entries are sorted by name within each directory: the directory a precedes a-b, so a/x comes
  // first. Comparing whole paths would reverse them, because "-" sorts below "/".
  EXPECT_EQ(键值, (std::vector<std::string>{"B.txt", "3", "a/x", "2", "a-b", "1", "空/深/.keep", ""}));

  ::symlink("a-b", 树.路("源/资源/链").c_str());
  // The link points to a regular file in the same directory and is still refused.
  std::string e = 错误文本([&] { 骨架::_读模块文本(源, 树.路("源/主.tk")); });
  EXPECT_TRUE(e.starts_with(树.路("源/主.tk") + ":1:")) << e;
  EXPECT_NE(e.find("嵌入目录失败:资源只接受普通文件和目录(不跟随符号链接):「" + 树.路("源/资源") + "/链」"), std::string::npos) << e;
  e = 错误文本([&] { 骨架::_读模块文本("变量 d = @嵌入目录(\"无此\")\n", 树.路("源/主.tk")); });
  EXPECT_NE(e.find("嵌入目录失败:「" + 树.路("源/无此") + "」不是存在的普通目录(不跟随符号链接)"), std::string::npos) << e;
}

// ------------------------------------------------------------ runtime and TLS

TEST_F(Loader, RuntimeModule) {
  新载入器("主.tk", "");
  载入模块& rt = 载->载入运行时();
  EXPECT_EQ(rt.名, "#原生运行时");
  EXPECT_EQ(rt.路径, "");
  EXPECT_EQ(*rt.调试路径, "#内嵌/原生运行时.tk");
  EXPECT_EQ(*载->模块表.找("#原生运行时"), &rt);
  // The runtime is found by name in 模块表 but does not take part in the module order.
  EXPECT_TRUE(载->模块序.empty());
  EXPECT_FALSE(rt.是标准库());
  EXPECT_EQ(警告, "");
  // Every static method of 原生运行时 is a private function of the module.
  int 静态 = 0;
  for (const auto& [名, f] : rt.函数表)
    if (名.starts_with("#运行时静态.")) {
      ++静态;
      EXPECT_TRUE(f->私有);
      EXPECT_EQ(f->模块, "#原生运行时");
    }
  EXPECT_GT(静态, 0);
  // Lines count in the whole text, across the marker lines between files.
  std::vector<std::string_view> 行;
  std::string_view 文 = 原生运行时文本();
  // The bound includes the size so that the piece after the last newline, even an empty one,
  // counts as a line.
  for (size_t 起 = 0, i; 起 <= 文.size(); 起 = i + 1) {
    i = 文.find('\n', 起);
    if (i == std::string_view::npos) i = 文.size();
    行.push_back(文.substr(起, i - 起));
  }
  for (const 函数记录* f : rt.函数) {
    ASSERT_LE(static_cast<size_t>(f->行), 行.size());
    // A function's recorded line is 1-based and must contain its name, which catches any shift in
    // the count.
    EXPECT_NE(行[static_cast<size_t>(f->行) - 1].find(f->名), std::string_view::npos) << f->名;
  }
  // A count that started afresh in every file would leave the last function with too small a line.
  EXPECT_GT(rt.函数.back()->行, static_cast<int>(行.size()) / 2);

  // The TLS module or its stub, under the runtime's alias TLS.
  EXPECT_EQ(载->载入TLS(false).路径, "#内置/TLS桩.tk");
  // The runtime calls TLS through this alias, so loading either variant has to set it.
  EXPECT_EQ(*rt.别名.找("TLS"), "#TLS运行时");
  环境设定 最小("TKC_MINIMAL_HTTP", "1");
  EXPECT_FALSE(模块载入器::需要HTTPS(true));
  // The minimal setting overrides the request for the real module.
  EXPECT_EQ(载->载入TLS(true).路径, "#内置/TLS桩.tk");
}

TEST_F(Loader, RuntimeTextRules) {
  新载入器("主.tk", "");
  // The plain f and the static methods f have separate names in the table, so they do not collide.
  // @类方法 marks an instance method, which gets no static entry.
  const std::string 文 =
      "类 原生运行时:\n    属性 就绪 = 真\n函数 f(a):\n    返回 原生运行时.f(a)\n"
      "@类函数(原生运行时)\n函数 f(a, b):\n    返回 a\n@类函数(原生运行时)\n函数 f(a, b, c):\n    返回 a\n"
      "@类方法(原生运行时)\n函数 g():\n    返回 1\n";
  载入模块& rt = 载->载入运行时文本(文, "盘.tk", "盘.tk");
  EXPECT_EQ((*rt.函数表.找("f"))->参数.size(), 1u);
  函数记录* 静 = *rt.函数表.找("#运行时静态.f");
  EXPECT_EQ(静->参数.size(), 3u);  // the later static method, at the first one's place
  EXPECT_EQ(静->行, 9);
  EXPECT_EQ(静->返回类型, "");
  EXPECT_FALSE(rt.函数表.含("#运行时静态.g"));
  // The text breaks two rules, and the import is the one reported.
  EXPECT_EQ(错误文本([&] { 载->载入运行时文本("@引入 \"x.tk\"\n打印(1)\n", "", ""); }), "原生后端:原生运行时.tk 不允许 引入");
  EXPECT_EQ(错误文本([&] { 载->载入运行时文本("变量 x = 1\n", "", ""); }), "原生后端:原生运行时.tk 只允许函数与类方法");
}

TEST_F(Loader, RuntimeSourceOnDisk) {
  // The second candidate is 自举/原生运行时.tk below the working directory.
  char 旧[4096];
  // The candidate path is relative, so the test moves into its tree and returns to the saved
  // directory at the end.
  ASSERT_NE(::getcwd(旧, sizeof 旧), nullptr);
  ASSERT_EQ(::chdir(树.根().c_str()), 0);
  新载入器("主.tk", "");
  写("自举/原生运行时.tk", 原生运行时文本());
  载入模块& 同 = 载->载入运行时();
  EXPECT_EQ(同.路径, "自举/原生运行时.tk");
  EXPECT_EQ(*同.调试路径, "自举/原生运行时.tk");
  EXPECT_EQ(警告, "");
  // A text that differs from the embedded one: the path still names the disk file, but the
  // functions and the debug path come from the embedded text.
  写("自举/原生运行时.tk", "函数 别的():\n    返回 1\n");
  载入模块& 异 = 载->载入运行时();
  EXPECT_EQ(异.路径, "自举/原生运行时.tk");
  EXPECT_EQ(*异.调试路径, "#内嵌/原生运行时.tk");
  EXPECT_FALSE(异.函数表.含("别的"));
  EXPECT_EQ(警告, "警告:运行时源「自举/原生运行时.tk」与编译器内嵌版本不一致,已改用内嵌版本(请重新构建编译器)\n");
  EXPECT_EQ(*载->模块表.找("#原生运行时"), &异);
  警告.clear();
  // An empty file is passed over without a warning, unlike one with different content.
  写("自举/原生运行时.tk", "");
  载->载入运行时();
  EXPECT_EQ(警告, "");
  ASSERT_EQ(::chdir(旧), 0);
}

TEST_F(Loader, TLSModuleAndStub) {
  新载入器("主.tk", "");
  载入模块& 桩 = 载->载入TLS桩();
  EXPECT_EQ(桩.名, "#TLS运行时");
  EXPECT_EQ(桩.路径, "#内置/TLS桩.tk");
  EXPECT_TRUE(桩.是标准库());
  std::vector<std::string> 名;
  for (const 函数记录* f : 桩.函数) 名.emplace_back(f->名);
  EXPECT_EQ(名, (std::vector<std::string>{"客户端握手", "客户端握手12", "发送应用数据", "接收全部", "接收一段"}));
  EXPECT_TRUE(骨架::TLS桩文本.starts_with("函数 客户端握手(fd, 主机, 信任库)\n    原错误(\"运行时错误:HTTPS 未启用\")\n"));

  // The error can be expected just when the embedded library has no TLS text.
  if (标准库文本("TLS").empty()) {
    EXPECT_EQ(错误文本([&] { 载->载入TLS运行时(); }), "原生后端:找不到 标准库/TLS.tk(纯 tovik HTTPS 需要它)");
  }
  环境设定 根("TKC_STDLIB", 树.路("库"));
  写("库/网络与协议/TLS.tk", "函数 客户端握手(fd, 主机, 信任库):\n    返回 1\n");
  载入模块& 真 = 载->载入TLS运行时();
  EXPECT_EQ(真.路径, 树.路("库") + "/网络与协议/TLS.tk");
  // The real module takes the stub's place under the same name.
  EXPECT_EQ(*载->模块表.找("#TLS运行时"), &真);
  写("库/网络与协议/TLS.tk", "@引入 \"x.tk\"\n");
  EXPECT_EQ(错误文本([&] { 载->载入TLS运行时(); }), "原生后端:标准库/TLS.tk 不允许 引入");
  写("库/网络与协议/TLS.tk", "打印(1)\n");
  EXPECT_EQ(错误文本([&] { 载->载入TLS运行时(); }), "原生后端:标准库/TLS.tk 只能包含函数定义");
  // The two refused texts did not disturb the table, which still holds the last module loaded
  // successfully.
  EXPECT_EQ(*载->模块表.找("#TLS运行时"), &真);
}
