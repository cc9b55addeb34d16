// Runs one of the actions for the host: reads its parameters in index order,
// an exactly empty one taking its default, and hands them to the engine.
#include "plugin/action_table.h"
#include "plugin/exports.h"

// 1 for a known action whatever it did (failures go to the error variable),
// 0 for any other id, with nothing read or called.
int WINAPI nbExecAction(int actionId, ParamArray params) {
  const zel::ActionRow* action = zel::FindAction(actionId);
  if (action == nullptr) return 0;
  action->Run(zel::ReadActionParams(*action, params));
  return 1;
}
