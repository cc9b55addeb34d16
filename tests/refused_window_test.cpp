// What the plug-in does when Windows refuses it a window: an editor whose
// dialog cannot be created returns 0 at once, writes nothing and holds no
// text, font or window.
#include <vector>

#include "tests/plugin_fixture.h"
#include "tests/support/import_hook.h"
#include "tests/support/resource_watch.h"

namespace {

HWND WINAPI RefuseWindow(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

class RefusedWindowTest : public PluginTest {};

TEST_F(RefusedWindowTest, EditorWhoseDialogCannotBeCreatedReturnsZeroAndWritesNothing) {
  ImportHook refused(plugin_->Handle(), "user32.dll", "CreateWindowExW", reinterpret_cast<const void*>(&RefuseWindow));
  ASSERT_TRUE(refused.Installed());
  ResourceWatch resources(plugin_->Handle());
  ASSERT_TRUE(resources.Installed());
  const ResourceCounts before = resources.Take();
  for (int actionId : {1, 2, 3}) {
    const host::EditOutcome outcome = host::EditAction(Plugin(), actionId, {"Button1", "1", "2"});
    EXPECT_EQ(outcome.Result, 0) << "editor " << actionId;
    EXPECT_EQ(outcome.Written, std::vector<bool>(outcome.Written.size(), false)) << "editor " << actionId;
  }
  const ResourceCounts after = resources.Take();
  EXPECT_EQ(after.GlobalBlocks, before.GlobalBlocks) << "no text was made";
  EXPECT_EQ(after.GdiObjects, before.GdiObjects) << "no font is held";
  EXPECT_EQ(after.Windows, before.Windows);
}

}  // namespace
