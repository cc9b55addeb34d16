// What the editors need from the host side, implemented by the plug-in layer
// with the host's callbacks.
#pragma once

#include <string>
#include <string_view>

#include "zelmora/host_contract.h"

namespace zel {

// Stores a new HostText of the text in entry `index` (0 to 31); the block
// belongs to the host from then on, and the entry's old block is neither read
// nor freed. Does nothing for an entry that cannot be written.
void WriteParam(ParamArray params, int index, std::wstring_view text);
// Lets the user pick an object in the host, starting from the current text;
// the picked text, or empty when there is no answer.
std::wstring PickObject(std::wstring_view current);

}  // namespace zel
