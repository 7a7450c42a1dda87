#include "dialogs/BaseForm.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/System.h"

namespace {
std::unique_ptr<TBitmap>& Background() {
  static std::unique_ptr<TBitmap> picture;
  return picture;
}

constexpr TColor FrameLight = 0xFFFFFF;
constexpr TColor FrameDark = 0x999999;
constexpr TColor TitleLines = 0xCCCCCC;
constexpr int FrameCorner = 27;
}  // namespace

int IMax(int a, int b) { return b >= a ? b : a; }

std::string GetExeVersion() { return ExecutableVersion(); }

const TBitmap* BackgroundBitmap() { return Background().get(); }
void FreeBackgroundBitmap() { Background().reset(); }

void MakeBackground(int width, int height) {
  // Published before a pixel is computed: a window painted meanwhile shows the
  // rows made so far.
  Background() = std::make_unique<TBitmap>(width, height);
  TBitmap& picture = *Background();
  const double radian = 0.017453292519943295769;
  // The sine depends on the column only and the cosine on the row only; the
  // products are the very terms of the formula, so the result is bit for bit
  // the same as computing them per pixel.
  std::vector<double> across(std::size_t(std::max(width, 0)));
  for (int x = 0; x < width; ++x) across[std::size_t(x)] = 63.5 * std::sin(x * radian * 1.3);
  for (int y = 0; y < height; ++y) {
    const double down = 63.5 * std::cos(y * radian * 1.5);
    std::uint32_t* row = picture.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const double s = across[std::size_t(x)];
      // lrint rounds a value halfway between two integers to the even one.
      const auto blue = std::uint32_t(std::lrint(127 + s - down));
      const auto green = std::uint32_t(std::lrint(127 - s - down));
      const auto red = std::uint32_t(std::lrint(127 - s + down));
      row[x] = blue + green * 256 + red * 65536;
    }
    if (Application) Application->ProcessMessages();
  }
}

void DrawRoundFrame(TCanvas& canvas, const TRect& r, TColor lightColor, TColor darkColor, int corner) {
  const int L = r.Left, T = r.Top, w = r.Right - r.Left, h = r.Bottom - r.Top, a = corner, c = corner / 2;
  canvas.Pen = {lightColor, 2};
  canvas.Arc(L, T, L + a, T + a, L + c, T, L, T + c);                    // top-left corner
  canvas.MoveTo(L + c, T);
  canvas.LineTo(L + w - c, T);                                           // top edge
  canvas.Arc(L + w - a, T, L + w, T + a, L + w, T, L + w - a + c, T);    // top-right, upper half
  canvas.Pen = {darkColor, 2};
  canvas.Arc(L + w - a, T, L + w, T + a, L + w, T + c, L + w, T);        // top-right, lower half
  canvas.MoveTo(L + w - 1, T + c);
  canvas.LineTo(L + w - 1, T + h - c);                                   // right edge
  canvas.Arc(L + w - a, T + h - a, L + w, T + h, L + w - a + c, T + h, L + w, T + h - a + c);  // bottom-right
  canvas.MoveTo(L + c, T + h - 1);
  canvas.LineTo(L + w - c, T + h - 1);                                   // bottom edge
  canvas.Arc(L, T + h - a, L + a, T + h, L, T + h, L + c, T + h);        // bottom-left, lower half
  canvas.Pen = {lightColor, 2};
  canvas.Arc(L, T + h - a, L + a, T + h, L, T + h - a + c, L, T + h);    // bottom-left, upper half
  canvas.MoveTo(L, T + c);
  canvas.LineTo(L, T + h - c);                                           // left edge
}

TfmBaseForm::TfmBaseForm(std::string name) : TForm(std::move(name)) {
  KeyPreview = true;
  Font = TFont{"Courier New", 19, true, clWhite};
  SetClientSize(257, 130);
  SetCaption("fmBaseForm");
  OnCreate = [this](TControl& s) { FormCreate(s); };
  OnPaint = [this](TControl& s) { FormPaint(s); };
  OnShow = [this](TControl& s) { FormShow(s); };
}

void TfmBaseForm::FormCreate(TControl&) {
  if (!BackgroundBitmap()) MakeBackground(IMax(Application->ScreenSize().cx / 2, Width()), Height());
}

void TfmBaseForm::FormPaint(TControl&) {
  TCanvas& canvas = Canvas();
  const int W = Width(), H = Height();
  const TRect R{0, 0, W - 1, H - 1};
  if (const TBitmap* picture = BackgroundBitmap()) canvas.CopyRect(R, *picture, R);
  DrawRoundFrame(canvas, R, FrameLight, FrameDark, FrameCorner);
  canvas.Pen = {TitleLines, 1};
  for (int i = 1; i <= 6; ++i) {
    canvas.MoveTo(2, 3 * i);
    canvas.LineTo(W - 3, 3 * i);
  }
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font = Font;
  canvas.Font.Color = clWhite;
  canvas.TextOut((W - canvas.TextWidth(Caption())) / 2, 0, Caption());
  canvas.Brush.Style = TBrushStyle::bsSolid;
}

void TfmBaseForm::FormShow(TControl&) { SetRoundShape(FrameCorner); }
