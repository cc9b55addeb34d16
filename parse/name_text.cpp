#include "parse/name_text.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "parse/number_text.h"

namespace zel {

namespace {

struct CodeName {
  int32_t Code;
  const wchar_t* Name;   // the full name, which the editors list
  const wchar_t* Alias;  // a short form that the actions also accept, or empty
};

// One table per kind, one row per code in code order; the first row's code
// is what every unrecognised text gives.
constexpr CodeName kEasingNames[] = {{kLinear, L"Linear", L""},
                                     {kEaseIn, L"EaseIn", L"In"},
                                     {kEaseOut, L"EaseOut", L"Out"},
                                     {kEaseInOut, L"EaseInOut", L"InOut"}};
constexpr CodeName kPathTypeNames[] = {
    {kLine, L"Line", L""}, {kQuadBezier, L"QuadBezier", L""}, {kCubicBezier, L"CubicBezier", L"Cubic"}};
constexpr CodeName kCoordModeNames[] = {{kParentClient, L"ParentClient", L""}, {kScreen, L"Screen", L""}};

// Upper-cases one character at a time with the system's mapping: CharUpperW
// takes a character, rather than a text, when the pointer's high bits are zero.
std::wstring UpperCase(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) {
    const auto mapped = reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c))));
    c = static_cast<wchar_t>(LOWORD(mapped));
  }
  return upper;
}

// The names are ASCII: they are upper-cased by ASCII rules, whatever the
// system's mapping does with the text.
bool IsUpperCaseOf(std::wstring_view upper, std::wstring_view name) {
  return !name.empty() && std::equal(upper.begin(), upper.end(), name.begin(), name.end(), [](wchar_t u, wchar_t n) {
    return u == (n >= L'a' && n <= L'z' ? n - L'a' + L'A' : n);
  });
}

// The code of the row whose name (or alias, when they count) equals the
// whole trimmed text, ignoring case; the first row's code when none does.
template <size_t Count>
int32_t MatchName(std::wstring_view text, const CodeName (&table)[Count], bool aliases) {
  const std::wstring upper = UpperCase(TrimSpaces(text));
  for (const CodeName& row : table)
    if (IsUpperCaseOf(upper, row.Name) || (aliases && IsUpperCaseOf(upper, row.Alias))) return row.Code;
  return table[0].Code;
}

template <size_t Count>
std::vector<const wchar_t*> FullNames(const CodeName (&table)[Count]) {
  std::vector<const wchar_t*> names;
  std::transform(std::begin(table), std::end(table), std::back_inserter(names),
                 [](const CodeName& row) { return row.Name; });
  return names;
}

}  // namespace

int32_t ParseEasing(std::wstring_view text) { return MatchName(text, kEasingNames, true); }

int32_t ParsePathType(std::wstring_view text) { return MatchName(text, kPathTypeNames, true); }

int32_t ParseCoordMode(std::wstring_view text) { return MatchName(text, kCoordModeNames, true); }

bool IsBezierPathName(std::wstring_view text) { return MatchName(text, kPathTypeNames, false) != kLine; }

std::vector<const wchar_t*> EasingNames() { return FullNames(kEasingNames); }

std::vector<const wchar_t*> PathTypeNames() { return FullNames(kPathTypeNames); }

std::vector<const wchar_t*> CoordModeNames() { return FullNames(kCoordModeNames); }

}  // namespace zel
