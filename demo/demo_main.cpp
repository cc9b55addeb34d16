// The demo host: loads the plug-in, opens a stage with named objects and
// runs a script on it. With --out FOLDER it runs headless and writes the
// stage as PNG frames, a contact sheet, an animated preview and a trace plot
// of every path.
//
//   zelmora-demo [SCRIPT] [--out FOLDER]
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/recording.h"
#include "demo/stage.h"
#include "demo/trace_plot.h"
#include "host/reference_host.h"
#include "host/script_runner.h"

namespace {

struct Options {
  std::wstring Script;
  std::wstring OutFolder;  // empty: interactive
};

// Takes the running program's full path, cuts it after the last backslash or slash and appends the
// file name. With no separator, find_last_of gives npos, npos + 1 wraps to 0, and the whole path
// is erased, leaving the file name alone.
std::wstring Beside(const std::wstring& file) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path(program);
  return path.erase(path.find_last_of(L"\\/") + 1) + file;
}

// Copies each wide character into one char by plain conversion, with no code page. It is used only
// for the script path in error messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Reads the whole file as raw bytes. It returns false only when the file cannot be opened, and
// then leaves text untouched.
bool ReadFile(const std::wstring& path, std::string& text) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

// Sleeps in MsgWaitForMultipleObjects until input arrives or the time left runs out, then drains
// the queue, until the tick count reaches the end. This lets the plug-in's timers fire during
// script waits; a 0 ms wait returns at once.
void PumpMessagesFor(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// Ends when the stage window is destroyed or GetMessageW returns 0 or an error.
void RunUntilClosed(HWND stage) {
  MSG message;
  while (IsWindow(stage) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The script defaults to showcase.txt beside the program, and a later plain argument replaces it.
// A "--out" with no value after it, or any other dash argument, fails. For example, "a.txt --out
// out" gives Script a.txt and OutFolder "out\".
bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  options.Script = Beside(L"showcase.txt");
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--out" && i + 1 < argc)
      options.OutFolder = argv[++i];
    else if (!arg.empty() && arg[0] != L'-')
      options.Script = arg;
    else
      return false;
  }
  // Run appends bare file names such as "trace.svg" to the folder, so it must end in a backslash.
  if (!options.OutFolder.empty() && options.OutFolder.back() != L'\\') options.OutFolder += L'\\';
  return true;
}

// Returns 2 when the script cannot be read or parsed or the plug-in cannot be loaded, and 3 when
// the script fails while running.
int Run(const Options& options) {
  std::string text;
  host::Script script;
  host::ScriptError error;
  if (!ReadFile(options.Script, text)) {
    std::fprintf(stderr, "cannot read the script %s\n", Narrow(options.Script).c_str());
    return 2;
  }
  if (!host::ParseScript(text, script, error)) {
    std::fprintf(stderr, "%s: %s\n", Narrow(options.Script).c_str(), error.Text().c_str());
    return 2;
  }
  host::PluginModule plugin(Beside(L"Zelmora Zozarevo.dll"));
  if (!plugin.Error().empty()) {
    std::fprintf(stderr, "%s\n", plugin.Error().c_str());
    return 2;
  }
  host::ConnectPlugin(plugin.Exports());
  const bool headless = !options.OutFolder.empty();
  HWND stage = demo::CreateStageWindow(headless);
  std::vector<demo::PlayedAction> actions;
  host::ScriptStage hooks;
  // Registering the window under its name in the host's Objects is what lets the plug-in's object
  // look-ups find it.
  hooks.CreateObject = [stage](const std::string& name, const std::string& kind, RECT placement,
                               const std::string& caption) {
    host::Host().Objects[name] = demo::AddObject(stage, name, kind, placement, caption)->Window;
  };
  hooks.Print = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
  hooks.Wait = PumpMessagesFor;
  // Each action's tick time is kept so the trace plot can place it against scriptStart.
  hooks.ActionRun = [&actions](const host::ScriptLine& action) { actions.push_back({GetTickCount64(), action}); };
  if (headless) {
    // Handles the stage's pending messages for 50 ms before the first capture.
    PumpMessagesFor(50);
    demo::StartRecording(stage, options.OutFolder);
  }
  const ULONGLONG scriptStart = GetTickCount64();
  if (!host::RunScript(script, plugin.Exports(), hooks, error)) {
    std::fprintf(stderr, "%s: %s\n", Narrow(options.Script).c_str(), error.Text().c_str());
    return 3;
  }
  if (headless) {
    const int frames = demo::FinishRecording();
    demo::WriteTracePlot(options.OutFolder + L"trace.svg", demo::Objects(), actions, scriptStart);
    std::printf("%d frames, contact-sheet.png, preview.gif and trace.svg written\n", frames);
  } else {
    RunUntilClosed(stage);
  }
  plugin.Exports().Message(2, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: zelmora-demo [SCRIPT] [--out FOLDER]\n");
    return 2;
  }
  return Run(options);
}
