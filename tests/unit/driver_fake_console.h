// A console that records what a driver run writes and plays back scripted
// input lines and keys.
#pragma once
#include <deque>
#include <string>

#include "driver/driver.h"

struct 假控制台 : 原生驱动::控制台 {
  std::string 出, 错;
  bool 终端 = false;
  int 读次数 = 0;
  std::deque<std::string> 输入;  // lines for 读入; then the end of input
  bool 已结束 = false;
  std::deque<int> 键;            // keys for 读键; then -1
  bool 可原始 = false;           // whether raw mode can be switched on
  int 原始余次 = -1;             // switches on that succeed before it fails (-1: all)
  bool 原始 = false;             // raw mode is on
  int 原始开次数 = 0;
  bool 中断已忽略 = false;
  bool 中断键开 = false;  // the interrupt key works in raw mode
  bool 中断来过 = false;  // 中断键(false) reports Ctrl-C seen while it was on

  void 写出(std::string_view t) override { 出 += t; }
  void 写错(std::string_view t) override { 错 += t; }
  bool 是终端() override { return 终端; }
  std::string 读入() override {
    ++读次数;
    if (输入.empty()) {
      已结束 = true;
      return "";
    }
    std::string 行 = std::move(输入.front());
    输入.pop_front();
    return 行;
  }
  bool 输入结束() override { return 已结束; }
  bool 原始模式(bool 开) override {
    if (!开) {
      原始 = false;
      return true;
    }
    if (!可原始 || 原始余次 == 0) return false;
    if (原始余次 > 0) --原始余次;
    ++原始开次数;
    原始 = true;
    return true;
  }
  int 读键() override {
    if (键.empty()) return -1;
    const int k = 键.front();
    键.pop_front();
    return k;
  }
  void 忽略中断(bool 忽略) override { 中断已忽略 = 忽略; }
  bool 中断键(bool 开) override {
    中断键开 = 开;
    return !开 && 中断来过;
  }
};
