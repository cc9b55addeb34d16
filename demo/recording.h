// What a headless run writes: the stage every 100 ms as a PNG frame marked
// with the time since the script started, a contact sheet of nine frames and
// an animated GIF preview of the whole run.
#pragma once

#include <windows.h>

#include <string>

namespace demo {

// Starts capturing the stage's client area into `folder` (which ends in a
// backslash) on a timer of the thread.
void StartRecording(HWND stage, const std::wstring& folder);
// Takes the last frame, stops the timer and writes the contact sheet and
// the preview. Returns the number of frames.
int FinishRecording();

}  // namespace demo
