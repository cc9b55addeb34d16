// Animated GIF files through the platform's imaging component: one palette
// for every frame, a delay for each frame, and endless looping.
#pragma once

#include <string>
#include <vector>

#include "host/png_image.h"

namespace host {

struct AnimationFrame {
  Image Picture;  // every frame the size of the first
  int DelayMs = 100;
};

struct GifOutcome {
  bool Written = false;
  // Frame delays and looping set. Some implementations of the imaging
  // component (Wine's) cannot write them; the frames are written anyway.
  bool Timed = false;
};

GifOutcome WriteAnimatedGif(const std::vector<AnimationFrame>& frames, const std::wstring& path);

}  // namespace host
