// The plug-in's three actions, one row each: everything registration, the
// two dispatchers and the editors know of an action comes from here.
#pragma once

#include <array>
#include <cstddef>

#include "editors/editors.h"
#include "zelmora/host_contract.h"

namespace zel {

struct ParamRow {
  const wchar_t* Name;
  // Stands in for an exactly empty text (a text of spaces is kept), both
  // when the action runs and in its editor; empty when there is none.
  const wchar_t* Default = L"";
};

struct ParamList {
  const ParamRow* Rows;
  size_t Count;
};

struct ActionRow {
  int Id;
  const wchar_t* Name;
  const wchar_t* Hint;
  ParamList Params;  // in index order
  // Runs the action with its texts; failures go to the error variable.
  void (*Run)(const ParamTexts& texts);
  // Opens the action's editor: 1 after OK, else 0.
  int (*Edit)(ParamArray params, const ParamTexts& texts);
};

constexpr size_t kActionCount = 3;
// In the order in which they are registered.
extern const std::array<ActionRow, kActionCount> kActionTable;

// The row of the action with this id; null for any other id.
const ActionRow* FindAction(int actionId);

// Every parameter of the action read in index order, an exactly empty one
// replaced by its default.
ParamTexts ReadActionParams(const ActionRow& action, ParamArray params);

}  // namespace zel
