// Scratch directories and environment variables for driver tests.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A fresh directory, removed with everything in it at the end.
struct 临时目录 {
  std::string 路径;
  临时目录() {
    std::string t = (std::filesystem::temp_directory_path() / "tovik-test-XXXXXX").string();
    路径 = ::mkdtemp(t.data()) ? t : "";
  }
  ~临时目录() {
    std::error_code e;
    std::filesystem::remove_all(路径, e);
  }
  std::string operator/(const std::string& 名) const { return 路径 + "/" + 名; }
  // Names of the entries, sorted.
  std::vector<std::string> 内容() const {
    std::vector<std::string> 名;
    for (const auto& e : std::filesystem::directory_iterator(路径)) 名.push_back(e.path().filename());
    std::sort(名.begin(), 名.end());
    return 名;
  }
};

// Sets or unsets variables for one scope and restores them after.
class 环境变量 {
 public:
  ~环境变量() {
    for (auto it = 旧_.rbegin(); it != 旧_.rend(); ++it) 置(it->first, it->second);
  }
  void 设(const std::string& 名, std::optional<std::string> 值) {
    const char* v = std::getenv(名.c_str());
    旧_.emplace_back(名, v ? std::optional<std::string>(v) : std::nullopt);
    置(名, 值);
  }

 private:
  static void 置(const std::string& 名, const std::optional<std::string>& 值) {
    if (值) ::setenv(名.c_str(), 值->c_str(), 1);
    else ::unsetenv(名.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> 旧_;
};

inline void 写测试文件(const std::string& 路径, const std::string& 内容, mode_t 模式 = 0644) {
  FILE* f = std::fopen(路径.c_str(), "wb");
  if (!f) return;
  std::fwrite(内容.data(), 1, 内容.size(), f);
  std::fclose(f);
  ::chmod(路径.c_str(), 模式);
}
