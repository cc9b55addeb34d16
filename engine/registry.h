// The engine's shared state: one record per animated window, and the size
// each window had when it was first animated.
#pragma once

#include <cstdint>

#include "engine/animation_record.h"
#include "engine/handle_table.h"

namespace zel {

struct InitialSize {
  int32_t InitialWidth = 0, InitialHeight = 0;
};

extern HandleTable<AnimationRecord> AnimationRegistry;
extern HandleTable<InitialSize> InitialSizeRegistry;

// The record for a motion that starts now: the window's existing record,
// reused in place, or a new zero-filled one; either way with a new serial.
AnimationRecord& BeginMotionRecord(int32_t key);

// The record under key if it still belongs to the motion with that serial.
AnimationRecord* FindMotion(int32_t key, uint32_t motionSerial);

}  // namespace zel
