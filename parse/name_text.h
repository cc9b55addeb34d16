// Easing, path and coordinate-mode names and the codes they give. Matching
// ignores letter case and surrounding spaces; the whole text must equal a
// name, and anything else gives code 1.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zel {

enum EasingCode : int32_t { kLinear = 1, kEaseIn = 2, kEaseOut = 3, kEaseInOut = 4 };
enum PathTypeCode : int32_t { kLine = 1, kQuadBezier = 2, kCubicBezier = 3 };
enum CoordModeCode : int32_t { kParentClient = 1, kScreen = 2 };

// Full names and their short forms: "EaseIn" or "In", and so on.
int32_t ParseEasing(std::wstring_view text);
// Full names, and "Cubic" for "CubicBezier" (there is no short quadratic name).
int32_t ParsePathType(std::wstring_view text);
int32_t ParseCoordMode(std::wstring_view text);
// Whether the text names one of the two Bezier paths in full (the short
// cubic name does not count): only these take control points.
bool IsBezierPathName(std::wstring_view text);

// The full name of each code, in code order, as the editors list them.
std::vector<const wchar_t*> EasingNames();
std::vector<const wchar_t*> PathTypeNames();
std::vector<const wchar_t*> CoordModeNames();

}  // namespace zel
