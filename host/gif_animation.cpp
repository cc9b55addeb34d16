/*
 * Writes a list of BGRA frames as an animated GIF through the Windows Imaging Component.
 * WriteAnimatedGif first builds one palette from every pixel of every frame. It then opens the
 * factory, stream, encoder and a palette object inside a COM apartment, sets endless looping, and
 * hands each frame to WriteFrame, which writes it as 8-bit indices with its delay. A failing step
 * returns the outcome as it stands, with Written false, and the holders release the COM objects
 * made so far.
 */
#include "host/gif_animation.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdint>

#include "host/com_holders.h"

namespace host {
namespace {

// Colours are counted in 15-bit bins (five bits a channel); the most used
// bins become the palette, each entry the mean colour of its bin.
constexpr int kColorBins = 1 << 15;
constexpr size_t kPaletteSize = 256;

// Keeps the top five bits of red, green and blue, with red highest and alpha ignored; white (255,
// 255, 255) gives 31<<10 | 31<<5 | 31 = 32767, the last bin.
int ColorBin(const BYTE* bgra) { return (bgra[2] >> 3) << 10 | (bgra[1] >> 3) << 5 | bgra[0] >> 3; }

struct BinTotals {
  std::vector<uint64_t> Count, Blue, Green, Red;
  BinTotals() : Count(kColorBins), Blue(kColorBins), Green(kColorBins), Red(kColorBins) {}
  WICColor Mean(int bin) const {
    // The max only guards against dividing by zero, since Mean is asked only of used bins; the
    // result is opaque, each channel the integer mean of its bin.
    const uint64_t n = std::max<uint64_t>(Count[bin], 1);
    return 0xFF000000u | static_cast<WICColor>(Red[bin] / n) << 16 | static_cast<WICColor>(Green[bin] / n) << 8 |
           static_cast<WICColor>(Blue[bin] / n);
  }
};

struct Palette {
  std::vector<WICColor> Colors;
  // Every bin has an index; bins that no pixel fell into keep index 0.
  std::vector<BYTE> IndexOfBin = std::vector<BYTE>(kColorBins);
};

// Only blue, green and red count, not alpha; the sum is at most 3·255² = 195075, well inside int.
int SquaredDistance(WICColor a, WICColor b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// On a tie the earlier entry, from the more frequent bin, wins, because only a strictly smaller
// distance replaces the best.
BYTE NearestEntry(const std::vector<WICColor>& colors, WICColor color) {
  size_t best = 0;
  for (size_t i = 1; i < colors.size(); ++i)
    if (SquaredDistance(colors[i], color) < SquaredDistance(colors[best], color)) best = i;
  return static_cast<BYTE>(best);
}

// One palette for the whole animation, so colours do not flicker between
// frames.
Palette BuildPalette(const std::vector<AnimationFrame>& frames) {
  BinTotals totals;
  for (const AnimationFrame& frame : frames)
    for (size_t at = 0; at + 3 < frame.Picture.Bgra.size(); at += 4) {
      const BYTE* pixel = &frame.Picture.Bgra[at];
      const int bin = ColorBin(pixel);
      ++totals.Count[bin];
      totals.Blue[bin] += pixel[0], totals.Green[bin] += pixel[1], totals.Red[bin] += pixel[2];
    }
  std::vector<int> used;
  for (int bin = 0; bin < kColorBins; ++bin)
    if (totals.Count[bin] > 0) used.push_back(bin);
  // stable_sort keeps bins of equal count in ascending bin order, so the same frames always give
  // the same palette.
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return totals.Count[a] > totals.Count[b]; });
  Palette palette;
  for (size_t i = 0; i < used.size() && i < kPaletteSize; ++i) palette.Colors.push_back(totals.Mean(used[i]));
  // Frames without pixel data still get one opaque black entry, so the palette is never empty.
  if (palette.Colors.empty()) palette.Colors.push_back(0xFF000000u);
  // A kept bin maps to its own entry, the only one at distance 0, since a bin's mean lies inside
  // that bin; bins past the first 256 map to the entry nearest their mean.
  for (int bin : used) palette.IndexOfBin[bin] = NearestEntry(palette.Colors, totals.Mean(bin));
  return palette;
}

std::vector<BYTE> Indexed(const Image& picture, const Palette& palette) {
  std::vector<BYTE> indices(static_cast<size_t>(picture.Width) * picture.Height);
  // When the Bgra buffer is shorter than Width·Height·4, the missing pixels keep index 0.
  for (size_t i = 0; i < indices.size() && i * 4 + 3 < picture.Bgra.size(); ++i)
    indices[i] = palette.IndexOfBin[ColorBin(&picture.Bgra[i * 4])];
  return indices;
}

// A byte vector, borrowed for the length of one call.
PROPVARIANT Bytes(const BYTE* bytes, ULONG count) {
  // The value points at the caller's bytes and owns nothing, so it must not go through
  // PropVariantClear, which would free them.
  PROPVARIANT value{};
  value.vt = VT_UI1 | VT_VECTOR;
  value.caub.cElems = count;
  value.caub.pElems = const_cast<BYTE*>(bytes);
  return value;
}

// The application extension that tells viewers to loop for ever.
bool SetEndlessLoop(IWICBitmapEncoder* encoder) {
  static const BYTE kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const BYTE kLoopForever[] = {3, 1, 0, 0, 0};  // sub-block: loop count 0, then the terminator
  ComPtr<IWICMetadataQueryWriter> writer;
  PROPVARIANT application = Bytes(kApplication, sizeof(kApplication));
  PROPVARIANT data = Bytes(kLoopForever, sizeof(kLoopForever));
  return SUCCEEDED(encoder->GetMetadataQueryWriter(&writer)) &&
         SUCCEEDED(writer->SetMetadataByName(L"/appext/Application", &application)) &&
         SUCCEEDED(writer->SetMetadataByName(L"/appext/Data", &data));
}

bool SetDelay(IWICBitmapFrameEncode* frame, int delayMs) {
  ComPtr<IWICMetadataQueryWriter> writer;
  PROPVARIANT delay{};
  delay.vt = VT_UI2;
  // For example, 100 ms gives 10 hundredths, while 5 ms truncates to 0 and is raised to 1, so the
  // written delay is never 0.
  delay.uiVal = static_cast<USHORT>(std::clamp(delayMs / 10, 1, 65535));  // hundredths of a second
  return SUCCEEDED(frame->GetMetadataQueryWriter(&writer)) &&
         SUCCEEDED(writer->SetMetadataByName(L"/grctlext/Delay", &delay));
}

// Each frame carries the palette: Wine's encoder writes the pixels of a
// frame only when it has a palette of its own. False when the frame could
// not be written; `timed` turns false when its delay could not be set.
bool WriteFrame(IWICBitmapEncoder* encoder, const AnimationFrame& frame, const Palette& palette, IWICPalette* colors,
                bool& timed) {
  ComPtr<IWICBitmapFrameEncode> encoded;
  WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
  std::vector<BYTE> indices = Indexed(frame.Picture, palette);
  const UINT width = static_cast<UINT>(frame.Picture.Width), height = static_cast<UINT>(frame.Picture.Height);
  if (FAILED(encoder->CreateNewFrame(&encoded, nullptr)) || FAILED(encoded->Initialize(nullptr)) ||
      FAILED(encoded->SetSize(width, height)) || FAILED(encoded->SetPixelFormat(&format)) ||
      format != GUID_WICPixelFormat8bppIndexed || FAILED(encoded->SetPalette(colors)))
    return false;
  // SetDelay comes before && so that it runs for every frame even after timed has turned false; a
  // failed delay does not keep the frame from being written.
  timed = SetDelay(encoded.Pointer, frame.DelayMs) && timed;
  return SUCCEEDED(encoded->WritePixels(height, width, static_cast<UINT>(indices.size()), indices.data())) &&
         SUCCEEDED(encoded->Commit());
}

}  // namespace

GifOutcome WriteAnimatedGif(const std::vector<AnimationFrame>& frames, const std::wstring& path) {
  GifOutcome outcome;
  if (frames.empty()) return outcome;
  const Palette palette = BuildPalette(frames);
  ComApartment apartment;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICPalette> colors;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory))) ||
      FAILED(factory->CreateStream(&stream)) || FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatGif, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.Pointer, WICBitmapEncoderNoCache)) || FAILED(factory->CreatePalette(&colors)) ||
      FAILED(colors->InitializeCustom(const_cast<WICColor*>(palette.Colors.data()),
                                      static_cast<UINT>(palette.Colors.size()))))
    return outcome;
  // The looping result seeds Timed, so a looping failure also reports the file as untimed.
  outcome.Timed = SetEndlessLoop(encoder.Pointer);
  for (const AnimationFrame& frame : frames)
    if (!WriteFrame(encoder.Pointer, frame, palette, colors.Pointer, outcome.Timed)) return outcome;
  // Written is set only here, after every frame was written; the encoder's Commit finishes the
  // file.
  outcome.Written = SUCCEEDED(encoder->Commit());
  return outcome;
}

}  // namespace host
