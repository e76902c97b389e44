/*
 * Maps a few errno values to fixed texts; any other number appears in the text itself, as in "错误
 * 5".
 */
#include "support/sys_reason.h"

std::string 系统错误原因(int 错误号) {
  switch (错误号) {
    case 2: return "文件或目录不存在";
    case 13: return "权限不足";
    case 17: return "已存在";
    case 20: return "不是目录";
    case 21: return "是目录";
    case 28: return "磁盘空间不足";
    case 30: return "只读文件系统";
    default: return "错误 " + std::to_string(错误号);
  }
}
