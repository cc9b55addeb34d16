/*
 * Counts faults from a vectored exception handler placed first in line, which sees each exception
 * before any frame's handler can swallow it. It keeps the first 64 in a fixed array that
 * TakeNewFaults turns into text for the tests. Access violations raised while one of the wrapped
 * memory probes is running are counted apart and are not treated as faults. An unhandled-exception
 * filter ends the process with exit code 3. ExpectedAccessViolations installs the probe wrappers
 * in one module for as long as it lives.
 */
#include "tests/support/fault_watch.h"

#include <cstdio>

namespace {

struct FaultKind {
  DWORD Code;
  const char* Name;
};

// STATUS_HEAP_CORRUPTION and STATUS_STACK_BUFFER_OVERRUN come from
// ntstatus.h, which does not mix with windows.h.
constexpr FaultKind kFaultKinds[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction (also what an undefined-behaviour trap raises)"},
    {EXCEPTION_PRIV_INSTRUCTION, "privileged instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero"},
    {EXCEPTION_INT_OVERFLOW, "integer overflow"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "array bounds exceeded"},
    {EXCEPTION_IN_PAGE_ERROR, "in-page error"},
    {EXCEPTION_BREAKPOINT, "breakpoint"},
    {0xC0000374, "heap corruption"},
    {0xC0000409, "stack buffer overrun"},
    {0x20474343, "C++ exception"},  // as GCC raises it
    {0xE06D7363, "C++ exception"},  // as MSVC raises it
};

// A null result marks a code outside the table, and CountFault ignores every such exception.
const char* NameOf(DWORD code) {
  for (const FaultKind& kind : kFaultKinds)
    if (kind.Code == code) return kind.Name;
  return nullptr;
}

// The first faults are kept for their descriptions; the handler runs inside
// a fault and must not allocate.
struct FaultRecord {
  DWORD Code;
  void* Address;
};
constexpr long kKeptFaults = 64;
FaultRecord Faults[kKeptFaults];
// Raised counts every fault, including those past the first 64; Reported is how many of them
// TakeNewFaults has handed out.
volatile LONG Raised = 0;
long Reported = 0;

// Calls into the probes that are running now, and the access violations
// they raised.
volatile LONG ProbesRunning = 0;
volatile LONG ProbeViolations = 0;

struct FaultText {
  char Text[128];
};

FaultText Describe(const FaultRecord& fault) {
  FaultText text;
  std::snprintf(text.Text, sizeof(text.Text), "%s, code 0x%08lx, at %p", NameOf(fault.Code),
                static_cast<unsigned long>(fault.Code), fault.Address);
  return text;
}

LONG CALLBACK CountFault(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && ProbesRunning > 0) {
    InterlockedIncrement(&ProbeViolations);
  } else if (NameOf(record.ExceptionCode) != nullptr) {
    const FaultRecord fault{record.ExceptionCode, record.ExceptionAddress};
    // InterlockedIncrement returns the new count, so the first fault gets index 0 and the
    // sixty-fifth is counted but not stored.
    const long index = InterlockedIncrement(&Raised) - 1;
    if (index < kKeptFaults) Faults[index] = fault;
    std::fprintf(stderr, "fault: %s\n", Describe(fault).Text);
    std::fflush(stderr);
  }
  // Continuing the search lets the exception reach the frame handlers as before, so the watch only
  // observes and changes no outcome.
  return EXCEPTION_CONTINUE_SEARCH;
}

// Under Wine an unhandled illegal instruction can end the process with exit
// code 0.
LONG WINAPI EndOnUnhandledException(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "unhandled exception 0x%08lx\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  std::fflush(stderr);
  // Exit code 3 keeps the failure from reading as success; the return below is not reached while
  // the process is ending.
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The probes themselves, called past any hook.
template <typename Function>
Function Kernel32(const char* name) {
  // GetProcAddress reaches the export itself, not the module's import slot, which the probe hooks
  // replace.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// The count drops on return from the probe, which reports bad memory by returning normally.
struct ProbeCall {
  ProbeCall() { InterlockedIncrement(&ProbesRunning); }
  ~ProbeCall() { InterlockedDecrement(&ProbesRunning); }
};

BOOL WINAPI WatchedIsBadReadPtr(const void* address, UINT_PTR bytes) {
  // The real probe is looked up once, on the wrapper's first call.
  static const auto probe = Kernel32<decltype(&IsBadReadPtr)>("IsBadReadPtr");
  ProbeCall call;
  return probe(address, bytes);
}

BOOL WINAPI WatchedIsBadWritePtr(void* address, UINT_PTR bytes) {
  static const auto probe = Kernel32<decltype(&IsBadWritePtr)>("IsBadWritePtr");
  ProbeCall call;
  return probe(address, bytes);
}

HGLOBAL WINAPI WatchedGlobalHandle(const void* memory) {
  static const auto probe = Kernel32<decltype(&GlobalHandle)>("GlobalHandle");
  ProbeCall call;
  return probe(memory);
}

}  // namespace

void WatchFaults() {
  // The first argument 1 puts this handler ahead of those already registered.
  AddVectoredExceptionHandler(1, CountFault);
  SetUnhandledExceptionFilter(EndOnUnhandledException);
}

long FaultsRaised() { return Raised; }

std::vector<std::string> TakeNewFaults() {
  std::vector<std::string> described;
  // Every raised fault advances Reported, even one past the kept 64 that can only be given
  // placeholder text.
  for (; Reported < Raised; ++Reported)
    described.push_back(Reported < kKeptFaults ? Describe(Faults[Reported]).Text : "one more fault, not described");
  return described;
}

// seenAtStart_ is declared first, so the snapshot is taken before the hooks are installed.
ExpectedAccessViolations::ExpectedAccessViolations(HMODULE prober)
    : seenAtStart_(ProbeViolations),
      readProbe_(prober, "kernel32.dll", "IsBadReadPtr", reinterpret_cast<const void*>(&WatchedIsBadReadPtr)),
      writeProbe_(prober, "kernel32.dll", "IsBadWritePtr", reinterpret_cast<const void*>(&WatchedIsBadWritePtr)),
      blockProbe_(prober, "kernel32.dll", "GlobalHandle", reinterpret_cast<const void*>(&WatchedGlobalHandle)) {}

// With 7 violations before the scope and 9 now, this returns 2.
int ExpectedAccessViolations::Seen() const { return static_cast<int>(ProbeViolations - seenAtStart_); }
