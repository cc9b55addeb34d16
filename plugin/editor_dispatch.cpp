// Opens the editor dialog of one of the actions for the host, with the
// action's parameters read as they are when it runs.
#include "plugin/action_table.h"
#include "plugin/exports.h"

// The editor's result: 1 after OK, 0 after Cancel or a close request; 0 for
// any other id, with no window opened and nothing read.
int WINAPI nbEditAction(int actionId, ParamArray params) {
  const zel::ActionRow* action = zel::FindAction(actionId);
  if (action == nullptr) return 0;
  return action->Edit(params, zel::ReadActionParams(*action, params));
}
