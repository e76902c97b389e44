#include "modules/resolve.h"

#include "modules/paths.h"
#include "modules/stdlib_index.h"
#include "support/fs.h"

namespace 骨架 {

引入解析 _解析引入(std::string_view 导入方路径, std::string_view 文本) {
  const std::string 规 = 正斜杠(文本);
  const std::string 相对 = 拼接路径(路径目录(导入方路径), 规);
  引入解析 r;
  r.路径 = 相对;
  r.键 = 相对;
  // A candidate is found when its real path resolves; the real path is the key.
  auto 探 = [&](const std::string& 候选) {
    std::optional<std::string> 实 = 真实路径(候选);
    if (!实) return false;
    r.键 = std::move(*实);
    r.路径 = 候选;
    r.找到 = true;
    return true;
  };

  // Beside the importer.
  探(相对);

  const bool 无斜杠 = 规.find('/') == std::string::npos;
  std::string 标准名(标准库名(规));
  if (无斜杠 && 标准名.empty()) 标准名 = std::string(标准库名(规 + ".tk"));

  // A standard-library module importing its neighbour on disk finds it beside
  // itself; that file is still the standard-library module.
  if (r.找到 && !标准名.empty())
    for (const std::string& c : _标准库候选(标准名 + ".tk"))
      if (std::optional<std::string> 实 = 真实路径(c); 实 && *实 == r.键) {
        r.标准库 = true;
        break;
      }
  const std::vector<std::string> 包 = _包引用(规);

  // A package-shaped text without its extension.
  if (!r.找到 && 包.size() == 2 && !规.ends_with(".tk")) 探(相对 + ".tk");

  // A 标准库 folder: …/标准库/名.tk stands for …/标准库/<category>/名.tk.
  if (!r.找到) {
    const std::string 名(模块名自(规));
    const std::string 尾 = "/标准库/" + 名 + ".tk";
    const std::string_view 类别 = 标准库路径(名);
    if (!类别.empty() && 相对.ends_with(尾)) {
      标准名 = 名;
      const std::string 候选 = 相对.substr(0, 相对.size() - 尾.size()) + "/标准库/" + std::string(类别);
      if (探(候选)) r.标准库 = true;
    }
  }

  // The standard library on disk.
  if (!r.找到 && (无斜杠 || !标准名.empty())) {
    const std::string 搜名 = 标准名.empty() ? 规 : 标准名 + ".tk";
    for (const std::string& c : _标准库候选(搜名))
      if (探(c)) {
        r.标准库 = true;
        break;
      }
  }

  // The standard library built into the compiler.
  if (!r.找到 && !标准名.empty()) {
    r.内嵌 = 标准库文本(标准名);
    if (!r.内嵌.empty()) {
      r.键 = "#内嵌/标准库/" + 标准名 + ".tk";
      r.找到 = true;
      r.标准库 = true;
    }
  }

  // Installed packages.
  if (!r.找到) {
    std::vector<std::string> 候选;
    if (无斜杠) 候选 = _包候选(导入方路径, 模块名自(规));
    else if (包.size() == 2 && 标准名.empty()) 候选 = _包模块候选(导入方路径, 包[0], 包[1]);
    for (const std::string& c : 候选)
      if (探(c)) break;
  }

  // A module below a 包 directory is named after its package path.
  if (r.找到 && !r.标准库) {
    const std::string 键 = 正斜杠(r.键);
    // The last piece of a left-to-right split at "/包/".
    constexpr std::string_view 包段 = "/包/";
    size_t 后 = std::string::npos;
    for (size_t i = 键.find(包段); i != std::string::npos; i = 键.find(包段, i + 包段.size()))
      后 = i + 包段.size();
    if (后 != std::string::npos) {
      std::string 名 = "#包/" + 键.substr(后);
      if (名.ends_with(".tk")) 名.resize(名.size() - 3);
      r.模块名 = std::move(名);
    }
  }
  return r;
}

}  // namespace 骨架
