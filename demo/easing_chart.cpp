// Draws the plug-in's four easing curves as an SVG chart, computed by the
// plug-in's own easing code, with each curve's formula and the places an
// object reaches at every tenth of its duration.
//
//   zelmora-easing-chart FILE.svg
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/motion_math.h"
#include "parse/name_text.h"

namespace {

// The second formula line is empty for one-line formulas and is still written as an empty text
// element.
struct Curve {
  int32_t Code;
  const char* Name;
  const char* Formula[2];  // one or two lines
};

// WriteText inserts text unescaped, so these strings carry their own XML escapes, such as &lt;.
constexpr Curve kCurves[] = {
    {zel::kLinear, "Linear", {"e = t", ""}},
    {zel::kEaseIn, "EaseIn (In)", {"e = t \u00d7 t", ""}},
    {zel::kEaseOut, "EaseOut (Out)", {"e = t \u00d7 (2 \u2212 t)", ""}},
    {zel::kEaseInOut,
     "EaseInOut (InOut)",
     {"t &lt; 0.5: e = 2t \u00d7 t", "t \u2265 0.5: e = (4 \u2212 2t) \u00d7 t \u2212 1"}},
};

// There are four panels, each kPanelWidth wide with a kPlotSize square plot at kPlotTop. kSamples
// segments give 101 curve points.
constexpr int kPanelWidth = 215, kPlotSize = 170, kPlotTop = 50, kMargin = 25, kSamples = 100;
constexpr char kFont[] = "font-family='sans-serif'";

// EaseProgress takes a float, so t is narrowed and the result widened back.
double Eased(double t, int32_t code) { return zel::EaseProgress(static_cast<float>(t), code); }

void WriteText(std::ostream& svg, double x, double y, int size, const std::string& text, const char* extra = "") {
  svg << "<text x='" << x << "' y='" << y << "' " << kFont << " font-size='" << size << "' " << extra << ">" << text
      << "</text>\n";
}

// px maps t from 0..1 onto x0..x0 + 170. py flips the axis because SVG y grows downward: e = 0
// lands on bottom (220) and e = 1 on y0 (50). For example, e = 0.5 gives 220 − 85 = 135.
void WritePanel(std::ostream& svg, const Curve& curve, int left) {
  const int x0 = left + kMargin, y0 = kPlotTop, bottom = y0 + kPlotSize;
  auto px = [x0](double t) { return x0 + t * kPlotSize; };
  auto py = [bottom](double e) { return bottom - e * kPlotSize; };
  WriteText(svg, x0, y0 - 12, 14, curve.Name, "font-weight='bold'");
  svg << "<rect x='" << x0 << "' y='" << y0 << "' width='" << kPlotSize << "' height='" << kPlotSize
      << "' fill='white' stroke='#888'/>\n";
  // Draws the grid lines at 0.25, 0.5 and 0.75. These steps are exact in binary, so the loop stops
  // after 0.75.
  for (double q = 0.25; q < 1; q += 0.25)
    svg << "<path d='M" << px(q) << ',' << y0 << " V" << bottom << " M" << x0 << ',' << py(q) << " H" << px(1)
        << "' stroke='#e4e4e4'/>\n";
  svg << "<path d='M" << px(0) << ',' << py(0) << " L" << px(1) << ',' << py(1)
      << "' stroke='#bbb' stroke-dasharray='4 3'/>\n";
  svg << "<polyline fill='none' stroke='#2060c0' stroke-width='2.5' points='";
  // i runs to kSamples inclusive, so t = 0 and t = 1 are both drawn.
  for (int i = 0; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    svg << px(t) << ',' << py(Eased(t, curve.Code)) << ' ';
  }
  svg << "'/>\n";
  WriteText(svg, x0 - 12, bottom + 4, 11, "0");
  WriteText(svg, x0 - 12, y0 + 8, 11, "1");
  WriteText(svg, px(1) - 4, bottom + 14, 11, "1");
  WriteText(svg, x0 + kPlotSize / 2 - 3, bottom + 14, 11, "t", "font-style='italic'");
  WriteText(svg, x0 - 12, y0 + kPlotSize / 2 + 4, 11, "e", "font-style='italic'");
  for (int line = 0; line < 2; ++line) WriteText(svg, x0, bottom + 34 + line * 16, 12, curve.Formula[line]);
  // Where the object is at every tenth of the duration: close dots are slow.
  const int strip = bottom + 80;
  svg << "<path d='M" << x0 << ',' << strip << " H" << px(1) << "' stroke='#bbb'/>\n";
  // k from 0 to 10 gives 11 dots, both ends included.
  for (int k = 0; k <= 10; ++k)
    svg << "<circle cx='" << px(Eased(k / 10.0, curve.Code)) << "' cy='" << strip << "' r='3.5' fill='#2060c0'/>\n";
}

std::string Chart() {
  std::ostringstream svg;
  // The width is 4 × 215 + 25 = 885 and the height is 50 + 170 + 110 = 330, which leaves room
  // under each plot for the formula lines at +34 and +50 and the dot strip at +80.
  const int width = kPanelWidth * 4 + kMargin, height = kPlotTop + kPlotSize + 110;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " << width << ' ' << height << "'>\n"
      << "<rect width='100%' height='100%' fill='#fafaf7'/>\n";
  WriteText(svg, kMargin, 18, 12,
            "Eased progress e against time t; dashed: linear. Dots below: the object's place at every tenth of "
            "the duration.",
            "fill='#444'");
  for (int i = 0; i < 4; ++i) WritePanel(svg, kCurves[i], i * kPanelWidth);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace

// Exits with 2 for bad usage or a file that cannot be opened, and with 1 when the write is short
// or closing fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zelmora-easing-chart FILE.svg\n");
    return 2;
  }
  FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  const std::string chart = Chart();
  // Counts as written only when every byte of the chart went out.
  const bool written = std::fwrite(chart.data(), 1, chart.size(), file) == chart.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}
