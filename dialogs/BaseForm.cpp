/*
 * Paints and places the skinned windows and keeps what they share: the wave picture and the switch
 * between it and the plain colour. A window whose FormCreate finds no picture makes one, row by
 * row, with messages handled in between. FormPaint then copies it and draws the frame, stripes and
 * caption on top, in that order. TfmOkCancelDialog turns a key into a call of the dialog's own
 * click handler, which may set ModalResult; FormCloseQuery decides by that value.
 */
#include "dialogs/BaseForm.h"

#include <memory>

#include "dialogs/Skin.h"
#include "platform/os/System.h"

namespace {
std::unique_ptr<TWavePicture>& Background() {
  static std::unique_ptr<TWavePicture> picture;
  return picture;
}
bool& Waves() {
  static bool waves = true;
  return waves;
}
}  // namespace

int IMax(int a, int b) { return b >= a ? b : a; }

std::string GetExeVersion() { return ExecutableVersion(); }

const TWavePicture* BackgroundBitmap() { return Background().get(); }
// BackgroundBitmap is null again after this, so the next FormCreate makes a new picture.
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
  // Published before a row is made: a window painted meanwhile shows the rows
  // made so far, and black below them.
  Background() = std::make_unique<TWavePicture>(width, height);
  TWavePicture& picture = *Background();
  while (picture.MakeRow())
    if (Application) Application->ProcessMessages();
}

void DrawRoundFrame(TCanvas& canvas, const TRect& r, TColor lightColor, TColor darkColor, int corner) {
  // c is the corner's radius: a corner of 27 gives 13, so the straight edges start and stop 13
  // pixels from the corners, where the arcs end.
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
  // A 273 by 432 dialog over a 446 by 439 window at (100, 100) lands at 100 + 173 / 2 = 186 and
  // 100 + 7 / 3 = 102.
  dialog.SetBounds(window.Left + (window.Width() - dialog.Width()) / 2,
                   window.Top + (window.Height() - dialog.Height()) / 3, dialog.Width(), dialog.Height());
}

TfmBaseForm::TfmBaseForm(std::string name) : TForm(std::move(name)) {
  KeyPreview = true;
  Font = SkinFont;
  SetClientSize(257, 130);
  SetCaption("fmBaseForm");
  // FormCreate is not virtual. A derived window with its own creation step replaces OnCreate and
  // has to call this FormCreate from it, as TfmConfig does.
  OnCreate = [this](TControl& s) { FormCreate(s); };
  OnPaint = [this](TControl& s) { FormPaint(s); };
  OnShow = [this](TControl& s) { FormShow(s); };
}

void TfmBaseForm::FormCreate(TControl&) {
  // The picture is wider than a small first window because later, wider ones copy from it too: a
  // screen 1920 across gives at least 960 columns. Since MakeBackground publishes the picture
  // before filling it, a window created meanwhile does not start a second one.
  if (!BackgroundBitmap()) MakeBackground(IMax(App().ScreenSize().cx / 2, Width()), Height());
}

void TfmBaseForm::FormPaint(TControl&) {
  TCanvas& canvas = Canvas();
  const int W = Width(), H = Height();
  const TRect R{0, 0, W - 1, H - 1};
  if (!BackgroundWaves()) {
    canvas.Brush.Color = Skin.PlainBack;
    canvas.FillRect(R);
  } else if (const TWavePicture* picture = BackgroundBitmap()) {
    canvas.CopyRect(R, *picture, R);
  }
  DrawRoundFrame(canvas, R, Skin.FrameLight, Skin.FrameDark, Skin.FrameCorner);
  canvas.Pen = {Skin.TitleLines, 1};
  for (int i = 1; i <= Skin.TitleLineCount; ++i) {
    canvas.MoveTo(2, Skin.TitleLineStep * i);
    canvas.LineTo(W - 3, Skin.TitleLineStep * i);
  }
  // A clear brush lets the stripes show between the letters; the solid style is put back for
  // whatever draws next.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font = Font;
  canvas.Font.Color = Skin.Text;
  canvas.TextOut((W - canvas.TextWidth(Caption())) / 2, 0, Caption());
  canvas.Brush.Style = TBrushStyle::bsSolid;
}

// The same diameter as the painted frame, so that the outline and the frame follow one curve.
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
  // Going through the virtual click handler makes Enter pass the same checks as a click on OK.
  if (answer == mrOk) pOKClick(sender);
  if (answer == mrCancel) pCancelClick(sender);
}

void TfmOkCancelDialog::FormCloseQuery(TControl&, bool& canClose) {
  canClose = ModalResult == mrOk || ModalResult == mrCancel;
}
