#include "engine/animation_clock.h"

#include <windows.h>

namespace zel {

uint32_t ReadAnimationClock() {
  LARGE_INTEGER counter, frequency;
  // Documented never to fail since Windows XP; a zero frequency would divide
  // by zero, so the coarse clock stands in.
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return GetTickCount();
  QueryPerformanceCounter(&counter);
  // Whole seconds and the rest apart: counter × 1000 would overflow after
  // about a month of uptime at a counter frequency of a few gigahertz.
  const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
  const uint64_t perSecond = static_cast<uint64_t>(frequency.QuadPart);
  const uint64_t milliseconds = ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
  return static_cast<uint32_t>(milliseconds);
}

}  // namespace zel
