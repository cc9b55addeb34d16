// What a plug-in and its host hold of the process's resources, for leak
// checks: global memory blocks (they pass them to each other, so both
// modules' allocations and frees count), the plug-in's GDI objects, counted
// through the import tables (Wine reports no GDI or USER counts per
// process), the memory in use in the process's heaps, its committed private
// memory and the windows of the calling thread. One watch at a time.
#pragma once

#include <windows.h>

#include <cstddef>
#include <ostream>

#include "tests/support/import_hook.h"

struct ResourceCounts {
  SIZE_T HeapBytes = 0;     // in blocks in use, in all the process's heaps
  SIZE_T PrivateBytes = 0;  // PagefileUsage: Wine leaves PrivateUsage at 0
  size_t GlobalBlocks = 0;  // allocated by the plug-in or the host and not freed
  size_t GdiObjects = 0;    // fonts and device contexts the plug-in holds
  int Windows = 0;          // of this thread, child windows included
};
std::ostream& operator<<(std::ostream& out, const ResourceCounts& counts);

// The bytes in blocks in use, in all the process's heaps.
SIZE_T HeapBytesInUse();

class ResourceWatch {
 public:
  // The host is the program itself.
  explicit ResourceWatch(HMODULE plugin);
  bool Installed() const;
  ResourceCounts Take() const;

 private:
  ImportHook pluginAlloc_, pluginFree_, hostAlloc_, hostFree_;
  ImportHook createFont_, deleteObject_, getDc_, releaseDc_;
};

// Heap memory in use may move by a few blocks; a leak of even 8 bytes per
// call would show as 800 KB over 100,000 calls.
constexpr SIZE_T kHeapMemorySlack = 256 * 1024;

// Committed memory gets a looser bound: a heap that fills up commits a new
// region at once (2 MiB in the 32-bit product), wherever that happens to
// fall, and keeps it; that is no leak. Memory taken outside the heaps, a
// mapping or a thread stack left behind, shows only here.
constexpr SIZE_T kCommittedMemorySlack = 8 * 1024 * 1024;

// Prints both counts and expects the blocks, GDI objects and windows to be
// back where they were, and the memory within the slacks.
void ExpectNoGrowth(const ResourceCounts& before, const ResourceCounts& after);
