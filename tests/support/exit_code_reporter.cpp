// Runs the program named on its command line, with the rest of the line as
// its arguments, waits for it and prints its exit code in full. Whoever
// starts a Windows program from Linux sees at most the low 8 bits of its
// exit code: an access violation, 0xC0000005, reads as 5. Exits with 0 when
// the program did, else with 1.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line without this program's own name, which may be quoted.
std::wstring CommandAfterOwnName(const wchar_t* line) {
  bool quoted = false;
  for (; *line != L'\0' && (quoted || (*line != L' ' && *line != L'\t')); ++line)
    if (*line == L'"') quoted = !quoted;
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace

int main() {
  std::wstring command = CommandAfterOwnName(GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (command.empty() ||
      !CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "exit_code_reporter: cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("exit code 0x%08lx\n", static_cast<unsigned long>(code));
  return code == 0 ? 0 : 1;
}
