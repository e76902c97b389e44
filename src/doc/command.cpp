// The documentation command: options, scan and filter of every source,
// anchor numbering, the page write and the summary line.
#include "doc/doc.h"
#include "doc/messages.h"
#include "support/clock.h"
#include "support/fs.h"

namespace 文档生成 {
namespace {
// Turns the command words into options and source paths, scans each source, filters its symbols
// and writes them all as one page. Usage and error texts go out through 端.写错, even for help; the
// summary goes through 端.写出. The order of steps matters: symbols are filtered before they are
// numbered, and numbered before 页面节点 builds the links and cards from their ids.
void 写错行(const 文档环境& 端, std::string_view 文本) {
  std::string s(文本);
  s += '\n';
  端.写错(s);
}
}  // namespace

void 用法(std::string_view 命令名, const 文档环境& 端) { 写错行(端, 消息::用法(命令名)); }

int 运行(const std::vector<std::string>& 词们, std::string_view 命令名, const 文档环境& 端) {
  std::vector<std::string> 源们;
  std::string 输出路径(消息::默认输出);
  std::string 布局 = "自动";
  bool 含私有 = false, 仅文档 = false;
  auto 以用法结束 = [&](int 码) {
    用法(命令名, 端);
    return 码;
  };

  const std::size_t n = 词们.size();
  for (std::size_t i = 0; i < n;) {
    const std::string& w = 词们[i];
    if (w == "-o" || w == "--输出") {
      // The word after the option is taken as its value even when it begins with "-".
      if (i + 1 >= n) return 以用法结束(2);
      输出路径 = 词们[i + 1];
      i += 2;
    } else if (w == "--布局" || w == "--layout") {
      if (i + 1 >= n) return 以用法结束(2);
      布局 = 词们[i + 1];
      if (布局 != "自动" && 布局 != "桌面" && 布局 != "移动") {
        写错行(端, 消息::布局无效(命令名));
        return 2;
      }
      i += 2;
    } else if (w == "--含私有") {
      含私有 = true, ++i;
    } else if (w == "--仅文档") {
      仅文档 = true, ++i;
    } else if (w == "-h" || w == "--help" || w == "--帮助") {
      return 以用法结束(0);
    } else if (w.starts_with("-")) {
      写错行(端, 消息::未知选项(命令名, w));
      return 2;
    } else {
      源们.push_back(w), ++i;
    }
  }
  if (源们.empty()) return 以用法结束(2);

  std::vector<文件记录> 文件们;
  文件们.reserve(源们.size());
  for (const std::string& 路径 : 源们) {
    // One missing source ends the run with 1 before any page is written.
    if (!文件存在(路径)) {
      写错行(端, 消息::找不到源(命令名, 路径));
      return 1;
    }
    文件记录 f = 解析文件(路径);
    std::vector<符号记录> 留;
    for (符号记录& s : f.符号们) {
      if (s.私有 && !含私有) continue;
      if (仅文档 && !s.有文档) continue;
      留.push_back(std::move(s));
    }
    f.符号们 = std::move(留);
    文件们.push_back(std::move(f));
  }

  // Ids run on across files, so they stay unique in the page, and 序 ends as the symbol total: 2
  // and 3 kept symbols give s1 to s5 and a count of 5.
  long long 序 = 0;
  for (文件记录& f : 文件们)
    for (符号记录& s : f.符号们) s.标识 = "s" + std::to_string(++序);

  std::vector<网页::节点> 页;
  页.push_back(网页::原样(std::string(消息::文档类型)));
  页.push_back(页面节点(文件们, 布局, 序, 格式化时间(端.时钟(), 消息::时间格式)));
  网页::写出(输出路径, 网页::片段(std::move(页)));

  端.写出(消息::摘要(输出路径, 文件们.size(), 序, 布局) + "\n");
  return 0;
}

}  // namespace 文档生成
