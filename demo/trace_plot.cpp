/*
 * Builds the trace plot as one SVG string and writes it to a file. WriteTracePlot sorts the
 * objects into two groups: those whose trace moved are drawn and listed, and those that stayed
 * still but have actions are listed only. Each drawn object gets its path, the control points of
 * its zelAnimate curves, time dots, direction arrows and its name. The legend under the stage
 * gives a row per listed object, built from the actions whose first parameter names it.
 */
#include "demo/trace_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace demo {
namespace {

// Trace points closer in time than these steps share one dot or one arrow.
constexpr ULONGLONG kDotStepMs = 50, kArrowStepMs = 500;
constexpr int kLegendTop = kStageHeight + 20, kLegendRow = 16;
constexpr char kFont[] = "font-family='sans-serif'";

std::string Hex(COLORREF color) {
  char text[8];
  std::snprintf(text, sizeof(text), "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

// Texts go into the SVG as character data.
std::string Escaped(const std::string& text) {
  std::string escaped;
  // Only the characters that matter in element content are replaced: "a<b" becomes "a&lt;b".
  for (char c : text) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  return escaped;
}

bool SameWord(const std::string& a, const char* b) {
  size_t i = 0;
  // Whole words only: "zelAnimate" does not match "zelAnimateEx", since the final test needs both
  // to end together.
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == 0;
}

const std::string& Param(const PlayedAction& action, size_t index) {
  // Missing parameters read as this one empty string, so a returned reference stays valid.
  static const std::string kNone;
  return index < action.Line.Params.size() ? action.Line.Params[index] : kNone;
}

std::string ParamOr(const PlayedAction& action, size_t index, const char* fallback) {
  return Param(action, index).empty() ? fallback : Param(action, index);
}

// Names as the demo host finds them: without regard to case.
bool IsFor(const PlayedAction& action, const StageObject& object) {
  return SameWord(Param(action, 0), object.Name.c_str());
}

// The numbers of a text such as "200,420,520,40", taken two at a time.
std::vector<POINT> Points(const std::string& text) {
  std::vector<POINT> points;
  std::istringstream numbers(text);
  int x = 0, y = 0;
  char comma = 0;
  // Reads a number, any one separator character and a number, then the separator after the pair; a
  // number left without a partner is dropped.
  while (numbers >> x >> comma >> y) {
    points.push_back({x, y});
    numbers >> comma;
  }
  return points;
}

std::string SecondsText(ULONGLONG ms) {
  char text[16];
  std::snprintf(text, sizeof(text), "%.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

std::string Range(const std::string& pair, const char* unit = "") {
  const size_t comma = pair.find(',');
  // "255,40" becomes "255→40", with the unit after the second number; a text without a comma comes
  // back unchanged, without the unit.
  return comma == std::string::npos ? pair : pair.substr(0, comma) + "\u2192" + pair.substr(comma + 1) + unit;
}

// "delay 300 ms, 4 cycles, ping-pong, opacity 255→40" for a zelAnimateEx.
std::string EffectsText(const PlayedAction& action) {
  std::vector<std::string> parts;
  // Parameters 1 to 7 are delay, loop count, ping-pong flag, GoSub label and the opacity, scale
  // and rotation ranges; a loop count of 0 or 1 adds nothing, and empty texts are left out.
  if (std::atoi(Param(action, 1).c_str()) > 0) parts.push_back("delay " + Param(action, 1) + " ms");
  const int loops = std::atoi(Param(action, 2).c_str());
  if (loops == -1) parts.push_back("endless");
  if (loops > 1) parts.push_back(std::to_string(loops) + " cycles");
  if (std::atoi(Param(action, 3).c_str()) != 0) parts.push_back("ping-pong");
  if (!Param(action, 4).empty()) parts.push_back("then GoSub " + Param(action, 4));
  if (!Param(action, 5).empty()) parts.push_back("opacity " + Range(Param(action, 5)));
  if (!Param(action, 6).empty()) parts.push_back("scale " + Range(Param(action, 6)));
  if (!Param(action, 7).empty()) parts.push_back("rotation " + Range(Param(action, 7), "\u00b0"));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string ActionText(const PlayedAction& action, ULONGLONG scriptStart) {
  const std::string& command = action.Line.Command;
  // Reads parameters 5, 4 and 3, with defaults: a line with only "800" at 3 reads "Line, Linear,
  // 800 ms".
  if (SameWord(command, "zelAnimate"))
    return ParamOr(action, 5, "Line") + ", " + ParamOr(action, 4, "Linear") + ", " + ParamOr(action, 3, "0") + " ms";
  if (SameWord(command, "zelAnimateEx")) return EffectsText(action);
  // The stop time counts from scriptStart; a non-zero parameter 1 reads as a jump to the end.
  if (SameWord(command, "zelStopAnimate"))
    return "stopped at " + SecondsText(action.Time - scriptStart) +
           (std::atoi(Param(action, 1).c_str()) != 0 ? ", jump to end" : ", in place");
  return {};
}

// The object's motions, effects and stops in the order they ran.
std::string LegendText(const StageObject& object, const std::vector<PlayedAction>& actions, ULONGLONG scriptStart) {
  std::string text;
  for (const PlayedAction& action : actions) {
    if (!IsFor(action, object)) continue;
    const std::string part = ActionText(action, scriptStart);
    // A colon comes before the first part and semicolons between the rest, as in "Box: Line,
    // Linear, 800 ms; stopped at 1.2 s, in place"; with no parts, the name stands alone.
    if (!part.empty()) text += (text.empty() ? ": " : "; ") + part;
  }
  return object.Name + text;
}

bool Moved(const StageObject& object) {
  // The caller has checked that the trace is not empty.
  for (const TracePoint& point : object.Trace)
    if (point.X != object.Trace[0].X || point.Y != object.Trace[0].Y) return true;
  return false;
}

POINT PositionAt(const StageObject& object, ULONGLONG time) {
  // Takes the last corner at or before time, else the first; points are in time order because each
  // is stamped as it is pushed.
  POINT position{object.Trace[0].X, object.Trace[0].Y};
  for (const TracePoint& point : object.Trace) {
    if (point.Time > time) break;
    position = {point.X, point.Y};
  }
  return position;
}

void WritePolyline(std::ostream& svg, const std::vector<POINT>& points, const std::string& color, const char* style) {
  svg << "<polyline fill='none' stroke='" << color << "' " << style << " points='";
  for (const POINT& point : points) svg << point.x << ',' << point.y << ' ';
  svg << "'/>\n";
}

// Given control points as small squares, each joined to the end of the
// curve next to it: a quadratic's one point to both ends, a cubic's first
// to the start and second to the end.
void WriteControlPoints(std::ostream& svg, const StageObject& object, const PlayedAction& motion,
                        const std::string& color) {
  // Parameter 5 names the curve, 6 holds its control points, 1 an optional start and 2 the end;
  // only a quadratic with one control point or a cubic with two is drawn.
  const std::vector<POINT> controls = Points(Param(motion, 6));
  const bool quad = SameWord(Param(motion, 5), "QuadBezier"),
             cubic = SameWord(Param(motion, 5), "CubicBezier") || SameWord(Param(motion, 5), "Cubic");
  if (!(quad && controls.size() == 1) && !(cubic && controls.size() == 2)) return;
  const std::vector<POINT> given = Points(Param(motion, 1)), ends = Points(Param(motion, 2));
  if (ends.size() != 1) return;
  // Without exactly one given start, the curve begins where the object stood when the motion ran.
  const POINT start = given.size() == 1 ? given[0] : PositionAt(object, motion.Time);
  const char* dashed = "stroke-width='1' stroke-dasharray='4 3'";
  if (quad) WritePolyline(svg, {start, controls[0], ends[0]}, color, dashed);
  if (cubic)
    WritePolyline(svg, {start, controls[0]}, color, dashed), WritePolyline(svg, {controls[1], ends[0]}, color, dashed);
  for (const POINT& point : controls)
    svg << "<rect x='" << point.x - 4 << "' y='" << point.y - 4 << "' width='8' height='8' fill='white' stroke='"
        << color << "'/>\n";
}

// Dots at even time steps; an arrow every half second while the object moves.
void WriteTimeMarks(std::ostream& svg, const StageObject& object, const std::string& color) {
  ULONGLONG nextDot = 0, nextArrow = 0;
  // Starts from the second point, so the starting corner gets no mark; with nextDot at zero, the
  // second point is always dotted.
  for (size_t i = 1; i < object.Trace.size(); ++i) {
    const TracePoint &point = object.Trace[i], &before = object.Trace[i - 1];
    if (point.Time >= nextDot) {
      svg << "<circle cx='" << point.X << "' cy='" << point.Y << "' r='2' fill='" << color << "'/>\n";
      nextDot = point.Time + kDotStepMs;
    }
    // A step without movement gets no arrow and leaves nextArrow alone, so the next real step can
    // take one.
    if (point.Time < nextArrow || (point.X == before.X && point.Y == before.Y)) continue;
    // With y pointing down, this is the angle SVG's rotate takes: (100,100) to (100,110) gives 90,
    // turning the arrow, which points along +x, downwards.
    const double degrees = std::atan2(point.Y - before.Y, point.X - before.X) * 180.0 / 3.14159265358979;
    svg << "<path d='M7,0 L-5,-5 L-5,5 Z' fill='" << color << "' transform='translate(" << point.X << ' ' << point.Y
        << ") rotate(" << std::lround(degrees) << ")'/>\n";
    nextArrow = point.Time + kArrowStepMs;
  }
}

void WriteObjectTrace(std::ostream& svg, const StageObject& object, const std::vector<PlayedAction>& actions,
                      const std::string& color) {
  std::vector<POINT> path;
  // Holds at least one point, as only objects whose trace moved get here.
  for (const TracePoint& point : object.Trace) path.push_back({point.X, point.Y});
  WritePolyline(svg, path, color, "stroke-width='1.5' stroke-opacity='0.6'");
  for (const PlayedAction& action : actions)
    if (IsFor(action, object) && SameWord(action.Line.Command, "zelAnimate"))
      WriteControlPoints(svg, object, action, color);
  WriteTimeMarks(svg, object, color);
  svg << "<text x='" << path[0].x << "' y='" << path[0].y - 5 << "' " << kFont << " font-size='11' fill='" << color
      << "'>" << Escaped(object.Name) << "</text>\n";
}

std::string ColorOf(const StageObject& object) { return Hex(object.Kind == "Panel" ? object.Color : RGB(90, 90, 110)); }

}  // namespace

bool WriteTracePlot(const std::wstring& path, const std::vector<StageObject*>& objects,
                    const std::vector<PlayedAction>& actions, ULONGLONG scriptStart) {
  std::vector<const StageObject*> moved, still;
  for (const StageObject* object : objects) {
    const bool animated = std::any_of(actions.begin(), actions.end(),
                                      [object](const PlayedAction& action) { return IsFor(action, *object); });
    // An object that moved is drawn whatever its actions; a still one is listed only if an action
    // names it.
    if (!object->Trace.empty() && Moved(*object))
      moved.push_back(object);
    else if (animated)
      still.push_back(object);
  }
  // One row per listed object plus the key row: three drawn and one listed object give 5 rows and
  // a height of 580 + 5·16 = 660.
  const int rows = static_cast<int>(moved.size() + still.size()) + 1;
  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " << kStageWidth << ' ' << kLegendTop + rows * kLegendRow
      << "'>\n"
      << "<rect width='100%' height='100%' fill='white'/>\n"
      << "<rect width='" << kStageWidth << "' height='" << kStageHeight << "' fill='" << Hex(kStageColor)
      << "' stroke='#999'/>\n";
  for (const StageObject* object : moved) WriteObjectTrace(svg, *object, actions, ColorOf(*object));
  int row = 0;
  auto legend = [&svg, &row](const std::string& color, const std::string& text) {
    svg << "<text x='10' y='" << kLegendTop + row++ * kLegendRow << "' " << kFont << " font-size='12' fill='" << color
        << "'>" << Escaped(text) << "</text>\n";
  };
  legend("#555", "Top-left corner of each object: dots every " + std::to_string(kDotStepMs) + " ms, arrows every " +
                     SecondsText(kArrowStepMs) + "; squares: given control points, dashed to the ends they pull");
  for (const StageObject* object : moved) legend(ColorOf(*object), LegendText(*object, actions, scriptStart));
  for (const StageObject* object : still)
    legend(ColorOf(*object), LegendText(*object, actions, scriptStart) + " (stays in place, not drawn)");
  svg << "</svg>\n";
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  const std::string text = svg.str();
  // The file is closed even after a short write; the result is true only when every byte went out
  // and the close succeeded.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace demo
