// The one clock of every animation: each start time and each frame's time.
#pragma once

#include <cstdint>

namespace zel {

// Milliseconds from the performance counter, kept as 32-bit values that wrap
// around and are compared by subtraction. GetTickCount would do the same on
// paper, but on Windows it moves in 15.6 ms steps whatever timer resolution
// is asked for, which puts a moving window several pixels off its path.
uint32_t ReadAnimationClock();

}  // namespace zel
