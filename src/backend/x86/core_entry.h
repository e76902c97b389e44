// The two entries of the core routine set that program generation calls:
// the routine set itself, emitted once before the first function, and the
// program entry routine rt程序入口, emitted when the queue is drained.
#pragma once
#include <string_view>

#include "backend/x86/encoder.h"

void 生成运行时(x86编码器& e, bool 需要输出值);
void 生成执行入口(x86编码器& e, std::string_view 入口标签, bool 需要调度);
