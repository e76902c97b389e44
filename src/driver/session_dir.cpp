// The private session directory of the debug run and the interactive session.
#include <chrono>
#include <thread>

#include "driver/driver.h"
#include "driver/messages.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/host.h"

namespace 原生驱动 {
// May return an empty string on Windows when both variables are unset; 会话目录加固 turns that into an
// error.
std::string 会话基目录() {
  if (环境值("OS") == "Windows_NT") {
    std::string 本地 = 环境值("LOCALAPPDATA");
    return 本地.empty() ? 环境值("TEMP") : 本地;
  }
  std::string 临时 = 环境值("TMPDIR");
  return 临时.empty() ? "/tmp" : 临时;
}

std::string 十六进制两位(int 值) {
  static constexpr char 数字[] = "0123456789abcdef";
  return {数字[(值 >> 4) & 15], 数字[值 & 15]};
}

bool 设为私有目录(const std::string& 路径) { return 宿主::设为私有目录(路径); }

// Returns a newly created directory or throws 会话错误. The source must deliver exactly 32 bytes, of
// which the first 16 become the 32 hex digits of the name.
std::string 会话目录加固(随机源 取随机) {
  const std::string 基 = 会话基目录();
  if (基.empty()) throw 会话错误(std::string(消息::会话无基目录));
  try {
    if (!文件存在(基)) 建目录(基);
  } catch (...) {
    throw 会话错误(消息::会话基目录失败(基));
  }
  for (int 次 = 0; 次 < 8; ++次) {
    const std::string 随机 = 取随机();
    if (随机.size() != 32) throw 会话错误(std::string(消息::会话无随机));
    std::string 路径 = 基 + "/tkc-repl-";
    for (int i = 0; i < 16; ++i) 路径 += 十六进制两位(static_cast<unsigned char>(随机[i]));
    // Failure to create the directory leads to a fresh name, at most 8 times.
    if (!宿主::建目录独占(路径)) continue;
    if (设为私有目录(路径)) return 路径;
    // The directory just made is still empty, so it is removed before the error leaves.
    宿主::删除目录(路径);
    throw 会话错误(std::string(消息::会话非私有));
  }
  throw 会话错误(std::string(消息::会话碰撞));
}

// Removes the listed files before the directory. Each failed removal is followed by a 20 ms pause,
// so giving up takes at least 60 ms.
bool 清理会话(const std::string& 目录, const std::vector<std::string>& 文件) {
  if (目录.empty()) return false;
  宿主::删除会话文件(目录, 文件);
  for (int 次 = 0; 次 < 3; ++次) {
    if (宿主::删除目录(目录)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace 原生驱动
