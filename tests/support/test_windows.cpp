/*
 * Creates real Win32 windows for tests and keeps a log of what each recorder window receives. A
 * recorder allocates its WindowLog on WM_NCCREATE, stores it in GWLP_USERDATA and deletes it on
 * WM_NCDESTROY. In between, each WM_WINDOWPOSCHANGING and each opacity or rotation message is
 * appended as a WindowEvent and then passed to an optional handler. EventsOf, PositionsOf and
 * SetEventHandler read that same log, so they need a live recorder window. PumpMessagesUntil
 * drives the thread's queue, which lets queued moves and effect messages reach the recorders.
 */
#include "tests/support/test_windows.h"

#include <string>

#include "zelmora/host_contract.h"

namespace {

constexpr wchar_t kStageClass[] = L"ZelTestStage";
constexpr wchar_t kRecorderClass[] = L"ZelTestRecorder";
// Only these four bits are kept in an event's Flags, so other bits the system sets in WINDOWPOS do
// not affect comparisons.
constexpr UINT kRecordedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

struct WindowLog {
  std::vector<WindowEvent> Events;
  WindowEventHandler Handler;
};

// Null for a window whose user data was never set, such as the stage, and for a recorder after
// WM_NCDESTROY.
WindowLog* LogOf(HWND window) { return reinterpret_cast<WindowLog*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

void Record(HWND window, const WindowEvent& event) {
  WindowLog* log = LogOf(window);
  // Messages that arrive before WM_NCCREATE stored the log, or after WM_NCDESTROY cleared it, are
  // dropped.
  if (log == nullptr) return;
  log->Events.push_back(event);
  if (log->Handler) {
    WindowEventHandler handler = log->Handler;  // the handler may replace itself
    // The event is already in the log, so the handler sees it through EventsOf.
    handler(window, event);
  }
}

WindowEvent FromWindowPos(const WINDOWPOS& pos) {
  WindowEvent event{WM_WINDOWPOSCHANGING, pos.x, pos.y, pos.cx, pos.cy, pos.flags & kRecordedFlags, 0};
  // With SWP_NOSIZE the cx and cy fields carry no size, so they are zeroed; a move to (5, 7) with
  // MovedTo's flags then equals MovedTo(5, 7) whatever the window's size.
  if (pos.flags & SWP_NOSIZE) event.Width = event.Height = 0;
  return event;
}

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // The log is owned by the window: it is created here, before the moves made during
      // CreateWindowExW, and deleted at WM_NCDESTROY.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new WindowLog));
      break;
    case WM_NCDESTROY:
      delete LogOf(window);
      // Clearing the pointer makes any later LogOf return null instead of the freed log.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    case WM_WINDOWPOSCHANGING:
      Record(window, FromWindowPos(*reinterpret_cast<const WINDOWPOS*>(lParam)));
      break;
    case WM_ANIM_OPACITY:
    case WM_ANIM_ROTATION:
      // Effect messages are logged and answered with 0 instead of reaching DefWindowProcW; wParam
      // is cast to int, so negative values keep their sign.
      Record(window, WindowEvent{message, 0, 0, 0, 0, 0, static_cast<int>(wParam)});
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Called before every creation; a repeated registration of the same name fails, its result is
// ignored, and the first registration stays.
void RegisterClassOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace

bool WindowEvent::operator==(const WindowEvent& o) const {
  return Message == o.Message && X == o.X && Y == o.Y && Width == o.Width && Height == o.Height && Flags == o.Flags &&
         Value == o.Value;
}

std::ostream& operator<<(std::ostream& out, const WindowEvent& e) {
  switch (e.Message) {
    case WM_ANIM_OPACITY:
      return out << "Opacity(" << e.Value << ")";
    case WM_ANIM_ROTATION:
      return out << "Rotation(" << e.Value << ")";
    default:
      // Any message other than the two effects prints as a move, including a default-constructed
      // event.
      return out << "SetWindowPos(" << e.X << ", " << e.Y << ", " << e.Width << ", " << e.Height << ", flags 0x"
                 << std::hex << e.Flags << std::dec << ")";
  }
}

WindowEvent MovedTo(int x, int y) {
  return {WM_WINDOWPOSCHANGING, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, 0};
}
WindowEvent PlacedAt(int x, int y, int width, int height) {
  return {WM_WINDOWPOSCHANGING, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE, 0};
}
WindowEvent OpacitySent(int value) { return {WM_ANIM_OPACITY, 0, 0, 0, 0, 0, value}; }
WindowEvent RotationSent(int tenths) { return {WM_ANIM_ROTATION, 0, 0, 0, 0, 0, tenths}; }

// Destroying a visible top-level window costs two seconds under Wine without
// a window manager (it waits for one to withdraw the window), so the stage
// lives as long as the process.
HWND Stage() {
  // The lambda runs once, on the first call, and the window belongs to the thread that makes that
  // call.
  static HWND stage = [] {
    RegisterClassOnce(kStageClass, DefWindowProcW);
    return CreateWindowExW(0, kStageClass, L"Stage", WS_POPUP | WS_VISIBLE, 40, 30, 800, 600, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }();
  return stage;
}

namespace {

UniqueWindow CreateRecorder(DWORD style, HWND parent, int x, int y, int width, int height) {
  RegisterClassOnce(kRecorderClass, RecorderProc);
  return UniqueWindow(CreateWindowExW(0, kRecorderClass, L"", style | WS_VISIBLE, x, y, width, height, parent, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
}

}  // namespace

UniqueWindow CreateRecordingChild(HWND parent, int x, int y, int width, int height) {
  return CreateRecorder(WS_CHILD, parent, x, y, width, height);
}

UniqueWindow CreateRecordingTopLevel(int x, int y, int width, int height) {
  return CreateRecorder(WS_POPUP, nullptr, x, y, width, height);
}

// The reference is mutable, so a test can clear or edit the log in place; it stays valid until the
// window is destroyed.
std::vector<WindowEvent>& EventsOf(HWND window) { return LogOf(window)->Events; }

std::vector<POINT> PositionsOf(HWND window) {
  std::vector<POINT> positions;
  // Effect messages are skipped; moves with a size, such as PlacedAt events, count too.
  for (const WindowEvent& event : EventsOf(window))
    if (event.Message == WM_WINDOWPOSCHANGING) positions.push_back({event.X, event.Y});
  return positions;
}

void SetEventHandler(HWND window, WindowEventHandler handler) { LogOf(window)->Handler = std::move(handler); }

RECT PlacementOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // MapWindowPoints converts both corners of the RECT as two POINTs; for a window without parent
  // or owner GetParent gives null, the desktop, so the rectangle stays in screen coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  // GetTickCount64: tests steer the performance counter, not this clock.
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    // The time is checked only after done() returned false, so a predicate that already holds
    // returns true even with a timeout of 0.
    if (GetTickCount64() - start > timeoutMs) return false;
    MSG message;
    // Drains every queued message of the thread, for all its windows, before the predicate is
    // checked again.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Waits at most 5 ms or until new input arrives, so the loop neither spins nor oversleeps a
    // message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

void PumpMessagesFor(DWORD milliseconds) {
  // The predicate never holds, so this pumps for the whole time and the false result is dropped.
  PumpMessagesUntil([] { return false; }, milliseconds);
}
