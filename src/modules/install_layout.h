// Where the running compiler is installed: the directory that holds the
// install manifest tovik-install.json, beside the executable or one level
// above it.
#pragma once
#include <string>
#include <string_view>

namespace 安装布局 {

// The path of the running executable (/proc/self/exe), else the path it was
// started under, which may be relative or empty.
std::string 实际程序路径();
// The text through its last separator, every "\" turned into "/"; "" when it
// holds none.
std::string 父目录(std::string_view 路径);
// Whether a manifest text is a JSON object with "product" "tovik" and
// "schema" 1.
bool 清单合格(std::string_view 文本);
// The install root of an executable at 程序: the canonical "/"-separated path
// of its directory or the one above, whichever first holds a matching
// manifest; "" when neither does.  Never fails.
std::string 根自(std::string_view 程序);
// 根自 the running executable.
std::string 根();
// 根(), else the canonical current directory; throws std::runtime_error
// ("无法解析路径「.」(…)") when that cannot be resolved.
std::string 默认包根();

}  // namespace 安装布局
