#include "plugin/action_table.h"

#include <algorithm>

#include "engine/effects.h"
#include "engine/motion_start.h"
#include "engine/stop.h"
#include "parse/number_text.h"
#include "plugin/parameters.h"

namespace zel {
namespace {

// Running with a default gives what the empty text would: the name parsers
// give code 1 (Linear, Line, ParentClient) for an empty text, an empty FPS
// reads as 0, which runs at 60 too, and an empty Delay or Loops reads as 0.
// The editors show the defaults, so that the user sees what will happen.
constexpr ParamRow kAnimateParams[] = {{L"Target"},
                                       {L"FromXY"},
                                       {L"ToXY"},
                                       {L"DurationMs"},
                                       {L"Easing", L"Linear"},
                                       {L"PathType", L"Line"},
                                       {L"PathData"},
                                       {L"FPS", L"60"},
                                       {L"CoordMode", L"ParentClient"}};
constexpr ParamRow kStopParams[] = {{L"Target"}, {L"JumpToEnd"}};
constexpr ParamRow kEffectsParams[] = {{L"Target"},     {L"Delay", L"0"}, {L"Loops", L"0"}, {L"PingPong"},
                                       {L"OnComplete"}, {L"Opacity"},     {L"Scale"},       {L"Rotation"}};

template <size_t Count>
constexpr ParamList ListOf(const ParamRow (&rows)[Count]) {
  return {rows, Count};
}

// Each engine procedure takes the parameters in table order.
void RunAnimate(const ParamTexts& p) {
  StartMotion(p[0], p[1], p[2], TextToInt(p[3]), p[4], p[5], p[6], TextToInt(p[7]), p[8]);
}

void RunStop(const ParamTexts& p) { StopMotion(p[0], TextToInt(p[1])); }

void RunEffects(const ParamTexts& p) {
  ApplyEffects(p[0], TextToInt(p[1]), TextToInt(p[2]), TextToInt(p[3]), p[4], p[5], p[6], p[7]);
}

}  // namespace

const std::array<ActionRow, kActionCount> kActionTable = {{
    {1, L"zelAnimate", L"Animate object: Target, FromXY, ToXY, DurationMs, Easing, PathType, PathData, FPS, CoordMode",
     ListOf(kAnimateParams), RunAnimate, EditMotion},
    {2, L"zelStopAnimate", L"Stop animation: Target, JumpToEnd(0/1)", ListOf(kStopParams), RunStop, EditStop},
    {3, L"zelAnimateEx", L"Effects: Target, Delay, Loops, PingPong, OnComplete, Opacity, Scale, Rotation",
     ListOf(kEffectsParams), RunEffects, EditEffects},
}};

const ActionRow* FindAction(int actionId) {
  const auto row = std::find_if(kActionTable.begin(), kActionTable.end(),
                                [actionId](const ActionRow& action) { return action.Id == actionId; });
  return row == kActionTable.end() ? nullptr : &*row;
}

ParamTexts ReadActionParams(const ActionRow& action, ParamArray params) {
  ParamTexts texts;
  for (size_t i = 0; i < action.Params.Count; ++i) {
    std::wstring text = ReadParam(params, static_cast<int>(i));
    texts.push_back(text.empty() ? action.Params.Rows[i].Default : text);
  }
  return texts;
}

}  // namespace zel
