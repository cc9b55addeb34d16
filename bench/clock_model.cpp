// Timing on a modelled Windows clock. Wine fires timers on the millisecond
// and keeps every clock exact, which a stock Windows does not; so the DLL's
// timer, clock and timer-resolution imports are served here by a
// discrete-event model of the Windows clock, and the model calls the timer
// window's procedure at each firing:
//
// - the clock interrupt comes every 15.625 ms, or at the finest timer
//   resolution still requested with timeBeginPeriod;
// - a SetTimer timer fires at the first interrupt at or after its due time,
//   its period at least 10 ms (USER_TIMER_MINIMUM); the next due time counts
//   from the firing;
// - GetTickCount moves in 15.625 ms steps whatever the resolution,
//   timeGetTime at the current resolution, the performance counter is exact.
//
// Three variants: the model as described; the model refusing every
// resolution request; and the model refusing them with a performance counter
// that moves in GetTickCount's steps, which is how the plug-in behaved when it
// read GetTickCount and asked for no resolution.
#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/sections.h"
#include "host/reference_host.h"
#include "tests/support/import_hook.h"

namespace bench {
namespace {

// Model time is counted in performance-counter ticks of 100 ns.
constexpr int64_t kFrequency = 10000000;
constexpr int64_t kTicksPerMs = kFrequency / 1000;
constexpr int64_t kDefaultInterrupt = 156250;  // 15.625 ms
constexpr UINT kTimerMinimumMs = 10;           // USER_TIMER_MINIMUM
constexpr int64_t kBootTicks = 600 * kFrequency;

constexpr int kDistancePx = 600;
constexpr int kDurationMs = 1000;
constexpr int kPhases = 16;           // start moments spread over one 15.625 ms interrupt
constexpr int kFiringsPerRun = 1000;  // a guard: a run needs at most about 130

struct Variant {
  const char* Name;
  bool RefusesRequests;
  bool CoarseCounter;
};
constexpr Variant kVariants[] = {{"model", false, false}, {"refused", true, false}, {"coarse-clock", true, true}};

struct ModelTimer {
  HWND Window;
  UINT_PTR Id;
  int64_t Period;
  int64_t Due;
};

struct ClockModel {
  Variant Kind{};
  int64_t Now = 0;
  std::vector<UINT> Requests;  // granted and not yet released, in ms
  int UnmatchedReleases = 0;
  std::vector<ModelTimer> Timers;
};
ClockModel Model;

int64_t InterruptPeriod() {
  if (Model.Requests.empty()) return kDefaultInterrupt;
  const UINT finest = *std::min_element(Model.Requests.begin(), Model.Requests.end());
  return std::min(kDefaultInterrupt, static_cast<int64_t>(finest) * kTicksPerMs);
}

// The interrupts fall on whole multiples of their period.
int64_t LastInterrupt(int64_t period) { return Model.Now / period * period; }
int64_t FirstInterruptFrom(int64_t time) {
  const int64_t period = InterruptPeriod();
  return (time + period - 1) / period * period;
}

std::vector<ModelTimer>::iterator FindTimer(HWND window, UINT_PTR id) {
  return std::find_if(Model.Timers.begin(), Model.Timers.end(),
                      [&](const ModelTimer& t) { return t.Window == window && t.Id == id; });
}

UINT_PTR WINAPI ModelSetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC) {
  const int64_t period = static_cast<int64_t>(std::max(periodMs, kTimerMinimumMs)) * kTicksPerMs;
  const ModelTimer timer{window, id, period, Model.Now + period};
  const auto found = FindTimer(window, id);
  if (found != Model.Timers.end())
    *found = timer;
  else
    Model.Timers.push_back(timer);
  return id;
}

BOOL WINAPI ModelKillTimer(HWND window, UINT_PTR id) {
  const auto found = FindTimer(window, id);
  if (found == Model.Timers.end()) return FALSE;
  Model.Timers.erase(found);
  return TRUE;
}

ULONGLONG WINAPI ModelGetTickCount64() { return LastInterrupt(kDefaultInterrupt) / kTicksPerMs; }
DWORD WINAPI ModelGetTickCount() { return static_cast<DWORD>(ModelGetTickCount64()); }
DWORD WINAPI ModelTimeGetTime() { return static_cast<DWORD>(LastInterrupt(InterruptPeriod()) / kTicksPerMs); }

BOOL WINAPI ModelQueryPerformanceCounter(LARGE_INTEGER* counter) {
  counter->QuadPart = Model.Kind.CoarseCounter ? ModelGetTickCount64() * kTicksPerMs : Model.Now;
  return TRUE;
}

BOOL WINAPI ModelQueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = kFrequency;
  return TRUE;
}

MMRESULT WINAPI ModelTimeBeginPeriod(UINT periodMs) {
  if (Model.Kind.RefusesRequests || periodMs == 0) return TIMERR_NOCANDO;
  Model.Requests.push_back(periodMs);
  return TIMERR_NOERROR;
}

MMRESULT WINAPI ModelTimeEndPeriod(UINT periodMs) {
  const auto found = std::find(Model.Requests.begin(), Model.Requests.end(), periodMs);
  if (found == Model.Requests.end()) {
    ++Model.UnmatchedReleases;
    return TIMERR_NOCANDO;
  }
  Model.Requests.erase(found);
  return TIMERR_NOERROR;
}

// The DLL's imports served by the model while it lives; those the DLL does
// not import stay unhooked.
class ModelHooks {
 public:
  explicit ModelHooks(HMODULE dll) {
    const struct {
      const char* Dll;
      const char* Function;
      const void* Replacement;
    } served[] = {
        {"user32.dll", "SetTimer", reinterpret_cast<const void*>(&ModelSetTimer)},
        {"user32.dll", "KillTimer", reinterpret_cast<const void*>(&ModelKillTimer)},
        {"kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&ModelGetTickCount)},
        {"kernel32.dll", "GetTickCount64", reinterpret_cast<const void*>(&ModelGetTickCount64)},
        {"kernel32.dll", "QueryPerformanceCounter", reinterpret_cast<const void*>(&ModelQueryPerformanceCounter)},
        {"kernel32.dll", "QueryPerformanceFrequency", reinterpret_cast<const void*>(&ModelQueryPerformanceFrequency)},
        {"winmm.dll", "timeGetTime", reinterpret_cast<const void*>(&ModelTimeGetTime)},
        {"winmm.dll", "timeBeginPeriod", reinterpret_cast<const void*>(&ModelTimeBeginPeriod)},
        {"winmm.dll", "timeEndPeriod", reinterpret_cast<const void*>(&ModelTimeEndPeriod)},
    };
    for (const auto& s : served) {
      hooks_.push_back(std::make_unique<ImportHook>(dll, s.Dll, s.Function, s.Replacement));
      if (!hooks_.back()->Installed()) missing_.push_back(s.Function);
    }
  }
  // Without its timer calls the DLL cannot be driven; a clock it does not
  // import it does not read.
  bool Ready() const {
    return std::find(missing_.begin(), missing_.end(), "SetTimer") == missing_.end() &&
           std::find(missing_.begin(), missing_.end(), "KillTimer") == missing_.end();
  }

 private:
  std::vector<std::unique_ptr<ImportHook>> hooks_;
  std::vector<std::string> missing_;
};

// Where the box is, from its own window procedure.
int BoxX = 0;

void OnBoxMessage(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGED) BoxX = reinterpret_cast<const WINDOWPOS*>(lParam)->x;
}

// Fires the earliest timer: moves the model's time to its interrupt and
// calls its window's procedure as the message loop would.
bool FireNextTimer() {
  if (Model.Timers.empty()) return false;
  auto next = std::min_element(Model.Timers.begin(), Model.Timers.end(), [](const ModelTimer& a, const ModelTimer& b) {
    return FirstInterruptFrom(a.Due) < FirstInterruptFrom(b.Due);
  });
  Model.Now = FirstInterruptFrom(next->Due);
  next->Due = Model.Now + next->Period;
  const HWND window = next->Window;
  const UINT_PTR id = next->Id;
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  CallWindowProcW(procedure, window, WM_TIMER, id, 0);
  return true;
}

struct Run {
  double MovesPerSecond = 0;
  double WorstDistancePx = 0;
  int OutstandingWhenIdle = 0;
  bool Completed = false;
};

// One 1000 ms, 600 px linear move started at the given moment.
Run RunMotion(const host::PluginExports& plugin, HWND box, int fps, int64_t start) {
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpPending();
  host::Host().ScriptLines.clear();
  Model.Now = start;
  host::RunAction(plugin, 1,
                  {"Box", "0,0", std::to_string(kDistancePx) + ",0", std::to_string(kDurationMs), "Linear", "Line", "",
                   std::to_string(fps), ""});
  host::RunAction(plugin, 3, {"Box", "0", "0", "0", "Done"});
  Run run;
  std::vector<int64_t> moveTimes;
  for (int firing = 0; firing < kFiringsPerRun && host::Host().ScriptLines.empty(); ++firing) {
    const int before = BoxX;
    if (!FireNextTimer()) break;
    const double elapsedMs = static_cast<double>(Model.Now - start) / kTicksPerMs;
    const double ideal = kDistancePx * std::min(1.0, elapsedMs / kDurationMs);
    run.WorstDistancePx = std::max(run.WorstDistancePx, std::abs(BoxX - ideal));
    if (BoxX != before) moveTimes.push_back(Model.Now);
  }
  PumpPending();
  run.Completed = !host::Host().ScriptLines.empty() && Model.Timers.empty();
  run.OutstandingWhenIdle = static_cast<int>(Model.Requests.size());
  if (moveTimes.size() > 1)
    run.MovesPerSecond = static_cast<double>(moveTimes.size() - 1) * kFrequency /
                         static_cast<double>(moveTimes.back() - moveTimes.front());
  return run;
}

int TimerPeriodMs(int fps) { return static_cast<int>(std::lround(1000.0 / fps)); }

void MeasureVariant(const host::PluginExports& plugin, HWND box, const Variant& variant, int fps) {
  Model = ClockModel{};
  Model.Kind = variant;
  std::vector<double> rates;
  double worstDistance = 0;
  int worstOutstanding = 0, failures = 0;
  for (int phase = 0; phase < kPhases; ++phase) {
    // Start moments spread over one default interrupt, off every grid.
    const int64_t start = kBootTicks + phase * (kDefaultInterrupt / kPhases) + 3301;
    const Run run = RunMotion(plugin, box, fps, start);
    if (!run.Completed) ++failures;
    rates.push_back(run.MovesPerSecond);
    worstDistance = std::max(worstDistance, run.WorstDistancePx);
    worstOutstanding = std::max(worstOutstanding, run.OutstandingWhenIdle);
  }
  const int periodMs = TimerPeriodMs(fps);
  ResultLine("clock_model")
      .Text("variant", variant.Name)
      .Number("fps", fps)
      .Number("period_ms", periodMs)
      .Number("expected_rate", 1000.0 / std::max(periodMs, static_cast<int>(kTimerMinimumMs)))
      .Spread("rate", Summarise(rates))
      .Number("worst_px", worstDistance)
      .Number("outstanding_idle", worstOutstanding)
      .Number("unmatched_releases", Model.UnmatchedReleases)
      .Number("failed_runs", failures)
      .Print();
}

}  // namespace

void RunClockModel(const host::PluginExports& plugin, HMODULE dll) {
  HWND stage = CreateStage(kDistancePx + 100, 100);
  HWND box = CreateBox(stage, 0, 0, 40, 40, true);
  host::Host().Objects["Box"] = box;
  SetBoxListener(OnBoxMessage);
  plugin.Message(2, 0);  // no timer of the real clock left behind
  {
    const ModelHooks hooks(dll);
    if (!hooks.Ready()) {
      ResultLine("error").Text("what", "the DLL's SetTimer or KillTimer import not found").Print();
    } else {
      for (int fps : {15, 24, 30, 60, 100, 120})
        for (const Variant& variant : kVariants) MeasureVariant(plugin, box, variant, fps);
      plugin.Message(2, 0);  // the timer window goes while the model serves its timer
    }
  }
  SetBoxListener(nullptr);
  host::Host().Objects.erase("Box");
  DestroyStage(stage);
}

}  // namespace bench
