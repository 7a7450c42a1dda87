#include "dialogs/BaseForm.h"

#include <emmintrin.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dialogs/Skin.h"
#include "platform/os/System.h"

namespace {
std::unique_ptr<TBitmap>& Background() {
  static std::unique_ptr<TBitmap> picture;
  return picture;
}
bool& Waves() {
  static bool waves = true;
  return waves;
}
}  // namespace

int IMax(int a, int b) { return b >= a ? b : a; }

std::string GetExeVersion() { return ExecutableVersion(); }

const TBitmap* BackgroundBitmap() { return Background().get(); }
void FreeBackgroundBitmap() {
  Background().reset();
  Waves() = true;
}

bool BackgroundWaves() { return Waves(); }

void SetBackgroundWaves(bool waves) {
  if (Waves() == waves) return;
  Waves() = waves;
  if (Application)
    for (TForm* f : Application->Forms())
      if (dynamic_cast<TfmBaseForm*>(f)) f->InvalidateRect({0, 0, f->Width(), f->Height()});
}

void MakeBackground(int width, int height) {
  // Published before a pixel is computed: a window painted meanwhile shows the
  // rows made so far.
  Background() = std::make_unique<TBitmap>(width, height);
  TBitmap& picture = *Background();
  const double radian = 0.017453292519943295769;
  // The sine depends on the column only and the cosine on the row only. With
  // S = 63.5 sin and C = 63.5 cos the channels are (127 + S) - C, (127 - S) - C
  // and (127 - S) + C: the formula's own operations in its own order, so the
  // result is bit for bit that of computing every pixel afresh.
  const std::size_t w = std::size_t(std::max(width, 0));
  std::vector<double> plus(w + 1), minus(w + 1);
  for (std::size_t x = 0; x < w; ++x) {
    const double s = 63.5 * std::sin(double(x) * radian * 1.3);
    plus[x] = 127 + s;
    minus[x] = 127 - s;
  }
  for (int y = 0; y < height; ++y) {
    const double c = 63.5 * std::cos(y * radian * 1.5);
    std::uint32_t* row = picture.ScanLine(y);
    const __m128d cc = _mm_set1_pd(c);
    std::size_t x = 0;
    // Two pixels at a time. The conversion rounds as the processor is set to,
    // which is to the nearest integer with halves to the even one.
    for (; x + 2 <= w; x += 2) {
      const __m128d p = _mm_loadu_pd(&plus[x]), m = _mm_loadu_pd(&minus[x]);
      const __m128i blue = _mm_cvtpd_epi32(_mm_sub_pd(p, cc));
      const __m128i green = _mm_cvtpd_epi32(_mm_sub_pd(m, cc));
      const __m128i red = _mm_cvtpd_epi32(_mm_add_pd(m, cc));
      const __m128i pixels = _mm_or_si128(blue, _mm_or_si128(_mm_slli_epi32(green, 8), _mm_slli_epi32(red, 16)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), pixels);
    }
    for (; x < w; ++x) {
      const auto blue = std::uint32_t(std::lrint(plus[x] - c));
      const auto green = std::uint32_t(std::lrint(minus[x] - c));
      const auto red = std::uint32_t(std::lrint(minus[x] + c));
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

void PlaceOver(TForm& dialog, const TRect& window) {
  dialog.SetBounds(window.Left + (window.Width() - dialog.Width()) / 2,
                   window.Top + (window.Height() - dialog.Height()) / 3, dialog.Width(), dialog.Height());
}

TfmBaseForm::TfmBaseForm(std::string name) : TForm(std::move(name)) {
  KeyPreview = true;
  Font = SkinFont;
  SetClientSize(257, 130);
  SetCaption("fmBaseForm");
  OnCreate = [this](TControl& s) { FormCreate(s); };
  OnPaint = [this](TControl& s) { FormPaint(s); };
  OnShow = [this](TControl& s) { FormShow(s); };
}

void TfmBaseForm::FormCreate(TControl&) {
  if (!BackgroundBitmap()) MakeBackground(IMax(App().ScreenSize().cx / 2, Width()), Height());
}

void TfmBaseForm::FormPaint(TControl&) {
  TCanvas& canvas = Canvas();
  const int W = Width(), H = Height();
  const TRect R{0, 0, W - 1, H - 1};
  if (!BackgroundWaves()) {
    canvas.Brush.Color = Skin.PlainBack;
    canvas.FillRect(R);
  } else if (const TBitmap* picture = BackgroundBitmap()) {
    canvas.CopyRect(R, *picture, R);
  }
  DrawRoundFrame(canvas, R, Skin.FrameLight, Skin.FrameDark, Skin.FrameCorner);
  canvas.Pen = {Skin.TitleLines, 1};
  for (int i = 1; i <= Skin.TitleLineCount; ++i) {
    canvas.MoveTo(2, Skin.TitleLineStep * i);
    canvas.LineTo(W - 3, Skin.TitleLineStep * i);
  }
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font = Font;
  canvas.Font.Color = Skin.Text;
  canvas.TextOut((W - canvas.TextWidth(Caption())) / 2, 0, Caption());
  canvas.Brush.Style = TBrushStyle::bsSolid;
}

void TfmBaseForm::FormShow(TControl&) { SetRoundShape(Skin.FrameCorner); }

int TfmBaseForm::DefaultKeyAnswer(std::uint16_t key) {
  if (key == VK_RETURN) return mrOk;
  if (key == VK_ESCAPE) return mrCancel;
  return mrNone;
}

TfmOkCancelDialog::TfmOkCancelDialog(std::string name) : TfmBaseForm(std::move(name)) {
  OnKeyDown = [this](TControl& s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnCloseQuery = [this](TControl& s, bool& c) { FormCloseQuery(s, c); };
}

void TfmOkCancelDialog::FormKeyDown(TControl& sender, std::uint16_t& key, TShiftState) {
  const int answer = DefaultKeyAnswer(key);
  if (answer == mrOk) pOKClick(sender);
  if (answer == mrCancel) pCancelClick(sender);
}

void TfmOkCancelDialog::FormCloseQuery(TControl&, bool& canClose) {
  canClose = ModalResult == mrOk || ModalResult == mrCancel;
}
