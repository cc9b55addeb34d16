#include "demo/recording.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "demo/stage.h"
#include "host/gif_animation.h"
#include "host/png_image.h"

namespace demo {
namespace {

constexpr UINT kFrameMs = 100;
constexpr int kSheetColumns = 3, kSheetRows = 3, kSheetShrink = 2, kSheetGap = 6;
constexpr BYTE kSheetBackground = 200;
constexpr int kFrameTextHeight = 18, kThumbnailTextHeight = 14;
// The preview rests on its last frame before it starts again.
constexpr int kLastFrameHoldMs = 2000;
// Frames kept for the contact sheet and the preview, 1.8 MB each: the first
// 30 s. Later frames are still written as PNG files.
constexpr size_t kKeptFrames = 300;

struct Frame {
  ULONGLONG Time;  // ms since the script started
  host::Image Picture;
};

struct Recording {
  std::wstring Folder;
  HWND Stage = nullptr;
  ULONGLONG Start = 0;
  UINT_PTR Timer = 0;
  int Captured = 0;
  std::vector<Frame> Frames;  // the kept ones, as captured, without the time mark
};
Recording Current;

std::wstring TimeText(ULONGLONG ms) {
  wchar_t text[32];
  swprintf(text, 32, L"t = %.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

// The text in a light box at the picture's top-right corner, drawn with GDI
// on a copy of the pixels.
void MarkCorner(host::Image& image, const std::wstring& text, int textHeight) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), image.Width, -image.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return;
  std::memcpy(bits, image.Bgra.data(), image.Bgra.size());
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateBoldFont(textHeight);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  const int pad = textHeight / 3;
  RECT box{image.Width - size.cx - 3 * pad, pad, image.Width - pad, pad + size.cy + pad};
  HBRUSH fill = CreateSolidBrush(RGB(255, 255, 255)), edge = CreateSolidBrush(RGB(120, 120, 130));
  FillRect(dc, &box, fill);
  FrameRect(dc, &box, edge);
  DeleteObject(fill), DeleteObject(edge);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(30, 30, 40));
  DrawTextW(dc, text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont), DeleteObject(font);
  GdiFlush();
  std::memcpy(image.Bgra.data(), bits, image.Bgra.size());
  for (size_t i = 3; i < image.Bgra.size(); i += 4) image.Bgra[i] = 255;
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

host::Image Marked(host::Image picture, ULONGLONG time, int textHeight) {
  MarkCorner(picture, TimeText(time), textHeight);
  return picture;
}

void CaptureFrame() {
  RECT client{};
  GetClientRect(Current.Stage, &client);
  MapWindowPoints(Current.Stage, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  Frame frame{GetTickCount64() - Current.Start, host::CaptureScreen(client)};
  wchar_t name[32];
  swprintf(name, 32, L"frame-%03d.png", Current.Captured++);
  host::WritePng(Marked(frame.Picture, frame.Time, kFrameTextHeight), Current.Folder + name);
  if (Current.Frames.size() < kKeptFrames) Current.Frames.push_back(std::move(frame));
}

void CALLBACK CaptureOnTimer(HWND, UINT, UINT_PTR, DWORD) { CaptureFrame(); }

// Nine evenly spaced frames, the first and the last included, at half size.
void WriteContactSheet(const std::wstring& path) {
  const std::vector<Frame>& frames = Current.Frames;
  const int cells = kSheetColumns * kSheetRows;
  const int width = frames[0].Picture.Width / kSheetShrink, height = frames[0].Picture.Height / kSheetShrink;
  host::Image sheet{kSheetColumns * (width + kSheetGap) + kSheetGap, kSheetRows * (height + kSheetGap) + kSheetGap, {}};
  sheet.Bgra.assign(static_cast<size_t>(sheet.Width) * sheet.Height * 4, kSheetBackground);
  for (int cell = 0; cell < cells; ++cell) {
    const Frame& frame = frames[(frames.size() - 1) * static_cast<size_t>(cell) / (cells - 1)];
    host::Paste(sheet, Marked(host::Shrink(frame.Picture, kSheetShrink), frame.Time, kThumbnailTextHeight),
                kSheetGap + (cell % kSheetColumns) * (width + kSheetGap),
                kSheetGap + (cell / kSheetColumns) * (height + kSheetGap));
  }
  host::WritePng(sheet, path);
}

// Every frame for one capture period, so the preview plays at a steady rate
// close to real time; the time mark shows when each frame was taken. The
// kept frames move into the preview.
void WritePreview(const std::wstring& path) {
  std::vector<host::AnimationFrame> preview;
  for (Frame& frame : Current.Frames) {
    MarkCorner(frame.Picture, TimeText(frame.Time), kFrameTextHeight);
    preview.push_back({std::move(frame.Picture), static_cast<int>(kFrameMs)});
  }
  Current.Frames.clear();
  preview.back().DelayMs = kLastFrameHoldMs;
  const host::GifOutcome outcome = host::WriteAnimatedGif(preview, path);
  if (!outcome.Written)
    std::fprintf(stderr, "preview.gif could not be written\n");
  else if (!outcome.Timed)
    std::printf("preview.gif has no frame delays or looping: this imaging component cannot write them\n");
}

}  // namespace

void StartRecording(HWND stage, const std::wstring& folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  Current = {folder, stage, GetTickCount64(), 0, 0, {}};
  Current.Timer = SetTimer(nullptr, 0, kFrameMs, CaptureOnTimer);
}

int FinishRecording() {
  KillTimer(nullptr, Current.Timer);
  CaptureFrame();
  if (Current.Frames.size() < static_cast<size_t>(Current.Captured))
    std::printf("contact-sheet.png and preview.gif show the first %d frames, %d s\n", static_cast<int>(kKeptFrames),
                static_cast<int>(kKeptFrames * kFrameMs / 1000));
  WriteContactSheet(Current.Folder + L"contact-sheet.png");
  WritePreview(Current.Folder + L"preview.gif");
  return Current.Captured;
}

}  // namespace demo
