/*
 * Implements the helpers the benchmarks share: a clock read through kernel32's exports,
 * sorted-sample summaries, the stage and box window classes, message pumping and tab-separated
 * result lines. CreateStage makes a top-level window and CreateBox puts child boxes in it; every
 * box's procedure first hands each message to the one listener set with SetBoxListener.
 * PumpPending and PumpUntil route each message through Dispatch, which lets an optional observer
 * see it first. PumpUntil measures its limit with Now.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "zelmora/host_contract.h"

namespace bench {
namespace {

// Each class is registered at most once per process, on first use by CreateStage or CreateBox.
constexpr wchar_t kStageClass[] = L"ZelBenchStage";
constexpr wchar_t kBoxClass[] = L"ZelBenchBox";

// Shared by every box; null means messages are not forwarded.
BoxListener Listener = nullptr;

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The listener sees every message, including the two effect messages answered just below.
  if (Listener != nullptr) Listener(window, message, wParam, lParam);
  // Windows that show the effects answer these; the others ignore them.
  if (message == WM_ANIM_OPACITY || message == WM_ANIM_ROTATION) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // If the class already exists, registration is skipped, so repeated CreateBox calls are cheap.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

// Linear interpolation between the two nearest ranks of sorted values.
double Quantile(const std::vector<double>& sorted, double fraction) {
  // Needs a non-empty vector, which Summarise ensures. For example, size 4 and fraction 0.5 give
  // position 1.5, so the result lies halfway between sorted[1] and sorted[2].
  const double position = fraction * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(position);
  // Clamps when fraction is 1 and below is already the last index.
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (position - static_cast<double>(below));
}

struct WindowSearch {
  const wchar_t* ClassName;
  HWND Found;
};

// An enumeration callback: stdcall in 32-bit builds, so not a lambda.
BOOL CALLBACK MatchClass(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  wchar_t name[64] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  // Returning TRUE continues the enumeration; FALSE stops it at the first match.
  if (std::wcscmp(name, search->ClassName) != 0) return TRUE;
  search->Found = window;
  return FALSE;
}

void Dispatch(const MSG& message, const MessageObserver& observe) {
  // An empty observer is skipped.
  if (observe) observe(message);
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

double Now() {
  // Through kernel32's own exports rather than the program's imports, which
  // a benchmark may steer to drive the engine's clock.
  using CounterFunction = BOOL(WINAPI*)(LARGE_INTEGER*);
  static const auto counterFunction = [](const char* name) {
    return reinterpret_cast<CounterFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
  };
  // The statics are initialised once, on the first call, so both exports are looked up only once.
  static const CounterFunction readCounter = counterFunction("QueryPerformanceCounter");
  static const double ticksPerSecond = [] {
    LARGE_INTEGER frequency;
    counterFunction("QueryPerformanceFrequency")(&frequency);
    return static_cast<double>(frequency.QuadPart);
  }();
  LARGE_INTEGER counter;
  readCounter(&counter);
  return static_cast<double>(counter.QuadPart) / ticksPerSecond;
}

Summary Summarise(std::vector<double> values) {
  Summary summary;
  summary.Count = values.size();
  // Empty input gives all zeros with Count 0.
  if (values.empty()) return summary;
  std::sort(values.begin(), values.end());
  summary.Median = Quantile(values, 0.5);
  summary.Low = Quantile(values, 0.25);
  summary.High = Quantile(values, 0.75);
  summary.Min = values.front();
  summary.Max = values.back();
  return summary;
}

void SetBoxListener(BoxListener listener) { Listener = listener; }

HWND CreateStage(int width, int height) {
  // The stage uses DefWindowProcW, so its messages never reach the box listener.
  RegisterClassOnce(kStageClass, DefWindowProcW);
  HWND stage = CreateWindowExW(0, kStageClass, L"Zelmora bench", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  // Shown without activation, so the stage does not take focus.
  ShowWindow(stage, SW_SHOWNOACTIVATE);
  UpdateWindow(stage);
  return stage;
}

void DestroyStage(HWND stage) {
  // Hidden first, its windows go without repainting what each one uncovers.
  ShowWindow(stage, SW_HIDE);
  DestroyWindow(stage);
  // Handles the messages that destroying the windows left in the queue.
  PumpPending();
}

HWND CreateBox(HWND parent, int x, int y, int width, int height, bool visible) {
  RegisterClassOnce(kBoxClass, BoxProc);
  const DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0);
  return CreateWindowExW(0, kBoxClass, L"", style, x, y, width, height, parent, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

HWND FindOwnWindow(const wchar_t* className) {
  WindowSearch search{className, nullptr};
  // Only this thread's top-level windows are searched; Found stays null if none matches.
  EnumThreadWindows(GetCurrentThreadId(), MatchClass, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

void PumpPending(const MessageObserver& observe) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message, observe);
}

bool PumpUntil(const std::function<bool()>& done, double seconds, const MessageObserver& observe) {
  const double end = Now() + seconds;
  MSG message;
  // One message at a time, watching the clock: when frames take longer than
  // the timer's period the queue never runs empty.
  for (double left = seconds; !done(); left = end - Now()) {
    // done() is tested before the time, so a condition that holds when time runs out still counts.
    // A non-positive limit returns false at once unless done() already holds.
    if (left <= 0) return false;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      Dispatch(message, observe);
    else  // wakes as soon as a message arrives
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000) + 1, QS_ALLINPUT);
  }
  return true;
}

void PumpFor(double seconds, const MessageObserver& observe) {
  // The condition never holds, so this pumps for the full time and ignores the result.
  PumpUntil([] { return false; }, seconds, observe);
}

bool SectionWanted(int argc, char** argv, const char* section) {
  // With no arguments, every section runs.
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], section) == 0) return true;
  return false;
}

ResultLine::ResultLine(const std::string& section) : line_(section) {}

ResultLine& ResultLine::Text(const std::string& name, const std::string& value) {
  line_ += "\t" + name + "=" + value;
  return *this;
}

ResultLine& ResultLine::Number(const std::string& name, double value) {
  char digits[32];
  // %.9g keeps nine significant digits, so a time such as 12.3456789 s keeps its microseconds.
  std::snprintf(digits, sizeof(digits), "%.9g", value);
  return Text(name, digits);
}

ResultLine& ResultLine::Spread(const std::string& name, const Summary& summary) {
  return Number(name + "_median", summary.Median)
      .Number(name + "_q1", summary.Low)
      .Number(name + "_q3", summary.High)
      .Number(name + "_min", summary.Min)
      .Number(name + "_max", summary.Max)
      .Number(name + "_count", static_cast<double>(summary.Count));
}

void ResultLine::Print() const {
  std::printf("%s\n", line_.c_str());
  // Flushed so each line reaches a piped reader at once.
  std::fflush(stdout);
}

}  // namespace bench
