/*
 * Tracks the global blocks, fonts and device contexts that one plug-in obtains, by hooking its
 * imports, and also hooks the host executable's GlobalAlloc and GlobalFree. A snapshot adds heap
 * bytes in use, committed private bytes and the count of the thread's windows to these tracked
 * counts. ExpectNoGrowth compares two snapshots: the tracked handles and windows must match
 * exactly, while heap and private bytes may grow by a set slack. The sets are file-scope and
 * emptied by the constructor, so only handles obtained after the watch starts are counted.
 */
#include "tests/support/resource_watch.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdio>
#include <set>
#include <vector>

#include "tests/support/thread_windows.h"

namespace {

using GlobalAllocType = HGLOBAL(WINAPI*)(UINT, SIZE_T);
using GlobalFreeType = HGLOBAL(WINAPI*)(HGLOBAL);
using CreateFontIndirectType = HFONT(WINAPI*)(const LOGFONTW*);
using DeleteObjectType = BOOL(WINAPI*)(HGDIOBJ);
using GetDcType = HDC(WINAPI*)(HWND);
using ReleaseDcType = int(WINAPI*)(HWND, HDC);

// Keyed by handle value: a handle that is handed out twice counts once.
std::set<const void*> LiveBlocks;
std::set<const void*> HeldGdiObjects;
// Both modules' imports lead to the same functions: call them directly.
GlobalAllocType RealGlobalAlloc = nullptr;
GlobalFreeType RealGlobalFree = nullptr;
CreateFontIndirectType RealCreateFontIndirect = nullptr;
DeleteObjectType RealDeleteObject = nullptr;
GetDcType RealGetDc = nullptr;
ReleaseDcType RealReleaseDc = nullptr;

HGLOBAL WINAPI WatchedGlobalAlloc(UINT flags, SIZE_T bytes) {
  // Only successful allocations are tracked; a null block is never inserted.
  HGLOBAL block = RealGlobalAlloc(flags, bytes);
  if (block != nullptr) LiveBlocks.insert(block);
  return block;
}

HGLOBAL WINAPI WatchedGlobalFree(HGLOBAL block) {
  // Erasing a handle that is not in the set does nothing, as for a block allocated before the
  // watch began.
  LiveBlocks.erase(block);
  return RealGlobalFree(block);
}

HFONT WINAPI WatchedCreateFontIndirect(const LOGFONTW* font) {
  HFONT created = RealCreateFontIndirect(font);
  if (created != nullptr) HeldGdiObjects.insert(created);
  return created;
}

BOOL WINAPI WatchedDeleteObject(HGDIOBJ object) {
  HeldGdiObjects.erase(object);
  return RealDeleteObject(object);
}

HDC WINAPI WatchedGetDc(HWND window) {
  HDC dc = RealGetDc(window);
  if (dc != nullptr) HeldGdiObjects.insert(dc);
  return dc;
}

int WINAPI WatchedReleaseDc(HWND window, HDC dc) {
  HeldGdiObjects.erase(dc);
  return RealReleaseDc(window, dc);
}

// Casts a hook function to the untyped pointer that ImportHook takes.
template <typename Function>
const void* Hook(Function* function) {
  return reinterpret_cast<const void*>(function);
}

}  // namespace

SIZE_T HeapBytesInUse() {
  std::vector<HANDLE> heaps(64);
  // The vector is cut down to the number of heaps that GetProcessHeaps reports.
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  SIZE_T inUse = 0;
  for (HANDLE heap : heaps) {
    // Locking keeps other threads from changing the heap while it is walked; the zeroed entry
    // makes HeapWalk start at the first entry.
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) inUse += entry.cbData;
    HeapUnlock(heap);
  }
  return inUse;
}

std::ostream& operator<<(std::ostream& out, const ResourceCounts& counts) {
  return out << counts.HeapBytes << " heap bytes in use, " << counts.PrivateBytes << " private bytes, "
             << counts.GlobalBlocks << " global blocks, " << counts.GdiObjects << " GDI objects, " << counts.Windows
             << " windows";
}

ResourceWatch::ResourceWatch(HMODULE plugin)
    : pluginAlloc_(plugin, "kernel32.dll", "GlobalAlloc", Hook(&WatchedGlobalAlloc)),
      pluginFree_(plugin, "kernel32.dll", "GlobalFree", Hook(&WatchedGlobalFree)),
      hostAlloc_(GetModuleHandleW(nullptr), "kernel32.dll", "GlobalAlloc", Hook(&WatchedGlobalAlloc)),
      hostFree_(GetModuleHandleW(nullptr), "kernel32.dll", "GlobalFree", Hook(&WatchedGlobalFree)),
      createFont_(plugin, "gdi32.dll", "CreateFontIndirectW", Hook(&WatchedCreateFontIndirect)),
      deleteObject_(plugin, "gdi32.dll", "DeleteObject", Hook(&WatchedDeleteObject)),
      getDc_(plugin, "user32.dll", "GetDC", Hook(&WatchedGetDc)),
      releaseDc_(plugin, "user32.dll", "ReleaseDC", Hook(&WatchedReleaseDc)) {
  // The real entry points come from the slots that the plug-in's hooks replaced.
  RealGlobalAlloc = pluginAlloc_.Original<GlobalAllocType>();
  RealGlobalFree = pluginFree_.Original<GlobalFreeType>();
  RealCreateFontIndirect = createFont_.Original<CreateFontIndirectType>();
  RealDeleteObject = deleteObject_.Original<DeleteObjectType>();
  RealGetDc = getDc_.Original<GetDcType>();
  RealReleaseDc = releaseDc_.Original<ReleaseDcType>();
  LiveBlocks.clear();
  HeldGdiObjects.clear();
}

bool ResourceWatch::Installed() const {
  // The watch counts as installed only if all eight hooks are installed.
  for (const ImportHook* hook :
       {&pluginAlloc_, &pluginFree_, &hostAlloc_, &hostFree_, &createFont_, &deleteObject_, &getDc_, &releaseDc_})
    if (!hook->Installed()) return false;
  return true;
}

ResourceCounts ResourceWatch::Take() const {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  // PagefileUsage, the process's committed private memory, is reported as PrivateBytes.
  return {HeapBytesInUse(), memory.PagefileUsage, LiveBlocks.size(), HeldGdiObjects.size(), CountThreadWindows()};
}

void ExpectNoGrowth(const ResourceCounts& before, const ResourceCounts& after) {
  // Both snapshots are printed before the checks, so a failing test's log shows every count.
  std::printf("before: %s\nafter:  %s\n", testing::PrintToString(before).c_str(),
              testing::PrintToString(after).c_str());
  // Tracked handles must match exactly: 3 global blocks before and 4 after fails the test.
  EXPECT_EQ(after.GlobalBlocks, before.GlobalBlocks);
  EXPECT_EQ(after.GdiObjects, before.GdiObjects);
  EXPECT_EQ(after.Windows, before.Windows);
  // Heap and committed memory may grow by up to their slack, since these totals are not tied to
  // the handles the plug-in holds.
  EXPECT_LE(after.HeapBytes, before.HeapBytes + kHeapMemorySlack);
  EXPECT_LE(after.PrivateBytes, before.PrivateBytes + kCommittedMemorySlack);
}
