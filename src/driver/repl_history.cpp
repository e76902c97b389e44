// The history file of the interactive session.
#include "driver/line_editor.h"
#include "support/files.h"
#include "support/fs.h"

namespace 行编辑 {

namespace {
constexpr std::size_t 保留段数 = 1000;
}

// An empty result means there is no history file; 载入历史 and 追加历史 then skip the disk.
std::string 历史路径() {
  std::string p = 环境值("TKC_REPL_HISTORY");
  if (!p.empty()) return p;
  const std::string 家 = 环境值("HOME");
  if (!家.empty()) return 家 + "/.tovik_history";
  return {};
}

// Appends to 历史; a file that cannot be read leaves it unchanged and reports nothing.
void 载入历史(const std::string& 路径, std::vector<std::string>& 历史) {
  if (路径.empty()) return;
  std::string 文本;
  try {
    文本 = 读文件(路径);
  } catch (...) {
    return;
  }
  // The parts between line feeds; a final line feed leaves an empty last part.
  std::vector<std::string_view> 段;
  std::string_view 余(文本);
  for (;;) {
    const std::size_t k = 余.find('\n');
    段.push_back(余.substr(0, k));
    if (k == std::string_view::npos) break;
    余.remove_prefix(k + 1);
  }
  // The empty part after a final line feed counts too: 1000 lines split into 1001 parts, 起 is 1,
  // and the newest 999 lines are kept.
  const std::size_t 起 = 段.size() > 保留段数 ? 段.size() - 保留段数 : 0;
  for (std::size_t i = 起; i < 段.size(); ++i)
    if (!段[i].empty()) 历史.emplace_back(段[i]);
  if (段.size() > 保留段数) {
    std::string 新;
    for (const std::string& e : 历史) 新 += e, 新 += '\n';
    写文件(路径, 新);
  }
}

void 追加历史(std::vector<std::string>& 历史, const std::string& 行, const std::string& 路径) {
  if (行.empty()) return;
  // Only a repeat of the newest entry is dropped, from both the list and the file.
  if (!历史.empty() && 历史.back() == 行) return;
  历史.push_back(行);
  if (!路径.empty()) 追加文件(路径, 行 + "\n");
}

}  // namespace 行编辑
