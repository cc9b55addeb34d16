// One running animation: what the frame tick needs to move its window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace zel {

struct AnimationRecord {
  HWND Handle = nullptr;
  HWND Parent = nullptr;    // informational
  std::wstring TargetName;  // informational
  int32_t FromX = 0, FromY = 0;
  int32_t ToX = 0, ToY = 0;
  int32_t Ctrl1X = 0, Ctrl1Y = 0;
  int32_t Ctrl2X = 0, Ctrl2Y = 0;
  uint32_t StartTick = 0;  // animation clock at which the current cycle started
  int32_t DurationMs = 0;  // 0 or less: the next tick jumps to the end point
  int32_t Easing = 0;
  int32_t PathType = 0;
  int32_t CoordMode = 0;  // informational; conversion happens at start
  int32_t BaseWidth = 0, BaseHeight = 0;
  int32_t DelayMs = 0;  // wait before the first cycle only
  int32_t Loops = 0;    // -1: endless
  int32_t PingPong = 0;
  int32_t LoopsLeft = 0;  // cycles still to play, the current one included
  int32_t Reversed = 0;
  std::wstring OnComplete;
  int32_t OpacityOn = 0, OpacityFrom = 0, OpacityTo = 0;
  int32_t ScaleOn = 0;
  float ScaleFrom = 0, ScaleTo = 0;
  int32_t RotationOn = 0;
  float RotationFrom = 0, RotationTo = 0;
  // Identifies the motion that currently owns the record; a new one is issued
  // each time a motion starts in it. The frame tick uses it to notice that a
  // window's handler restarted or replaced the motion it is advancing.
  uint32_t MotionSerial = 0;
};

}  // namespace zel
