// A console that records what a driver run writes.
#pragma once
#include <string>

#include "driver/driver.h"

struct 假控制台 : 原生驱动::控制台 {
  std::string 出, 错;
  bool 终端 = false;
  int 读次数 = 0;
  void 写出(std::string_view t) override { 出 += t; }
  void 写错(std::string_view t) override { 错 += t; }
  bool 是终端() override { return 终端; }
  std::string 读入() override {
    ++读次数;
    return "";
  }
};
