/*
 * Builds a message box to fit its text, runs it and returns the answer. SkinMessageDlg measures
 * the font, then the wrapped text, then the row of buttons, and derives the window's size from
 * these before it adds the label and the buttons. Each button carries its answer in Tag; a click
 * or a key puts such an answer into ModalResult, and FormCloseQuery accepts it only if one of the
 * buttons shown has it.
 */
#include "dialogs/MessageDlg.h"

#include "dialogs/Skin.h"
#include "platform/gfx/MulDiv.h"

namespace {
// Indexed by the bit number of the mb constants, as is ButtonResults: mbOK is 4, bit 2, which
// gives "OK" and mrOk. The two tables must stay in step.
const char* const ButtonCaptions[4] = {"Yes", "No", "OK", "Cancel"};
const int ButtonResults[4] = {mrYes, mrNo, mrOk, mrCancel};
constexpr int TitleStrip = Skin.TitleStripHeight;

// The window the dialog measures itself against and stands over. While the main
// window is still being created there is none yet: then the window being created
// (the first form there is) gives the wrap width, and the dialog is centred on
// the screen.
TRect MainAnchor(const TForm& dialog) {
  if (TForm* m = App().MainForm) return m->BoundsRect();
  TSize size = MainWindowSize;
  for (TForm* f : App().Forms())
    if (f != &dialog) {
      size = {f->Width(), f->Height()};
      break;
    }
  const TSize screen = App().ScreenSize();
  return Bounds((screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2, size.cx, size.cy);
}
}  // namespace

void AverageCharSize(TCanvas& canvas, TSize& size) {
  // The text has 52 letters. The division drops the fraction, so a width of 580 gives 11.
  const TSize all = canvas.TextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  size = {all.cx / 52, all.cy};
}

TfmMessageDlg::TfmMessageDlg() : TfmBaseForm("fmMessageDlg") {
  SetClientSize(325, 134);
  SetCaption("");
  OnCloseQuery = [this](TControl& s, bool& c) { FormCloseQuery(s, c); };
  OnKeyDown = [this](TControl& s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TfmMessageDlg::FormKeyDown(TControl&, std::uint16_t& key, TShiftState) {
  int answer = DefaultKeyAnswer(key);
  if (key == 'Y') answer = mrYes;
  if (key == 'N') answer = mrNo;
  if (answer == mrNone) return;
  // ButtonClick reads the answer from its sender's Tag, so the form poses as the button. Esc in a
  // box with only Yes and No gives mrCancel, which FormCloseQuery turns down.
  Tag = answer;
  ButtonClick(*this);
}

// A box without buttons would refuse every answer, so at least one button bit is needed.
void TfmMessageDlg::FormCloseQuery(TControl&, bool& canClose) {
  canClose = false;
  for (const auto& b : Buttons)
    if (b->Tag == ModalResult) canClose = true;
}

void TfmMessageDlg::ButtonClick(TControl& sender) { ModalResult = sender.Tag; }

void TfmMessageDlg::Panel1MouseDown(TControl& sender, TMouseButton, TShiftState, int, int) { SkinButtonDown(sender); }

void TfmMessageDlg::Panel1MouseUp(TControl& sender, TMouseButton, TShiftState, int, int) { SkinButtonUp(sender); }

namespace {
// The dialog's spacing, in the average character size of its font.
struct TDlgMetrics {
  int HMargin, VMargin, VSpacing, BWidth, BHeight, BSpacing;
};

TDlgMetrics Metrics(TCanvas& canvas) {
  TSize ch;
  AverageCharSize(canvas, ch);
  // Widths are in quarters of a character, heights in eighths of a line. Characters of 12 by 24
  // give margins of 15 and 9, and buttons of 90 by 24 set 6 apart.
  return {MulDiv(5, ch.cx, 4), MulDiv(3, ch.cy, 8), MulDiv(3, ch.cy, 8),
          MulDiv(30, ch.cx, 4), MulDiv(8, ch.cy, 8), MulDiv(2, ch.cx, 4)};
}

// The row of buttons, in the order Yes, No, OK, Cancel, from x on.
void AddButtons(TfmMessageDlg& dlg, TDlgButtons buttons, int x, int top, const TDlgMetrics& m) {
  TfmMessageDlg* d = &dlg;
  for (int bit = 0; bit < 4; ++bit) {
    if (!((buttons >> bit) & 1)) continue;
    auto b = std::make_unique<TPanel>(d, ButtonCaptions[bit]);
    b->SetCaption(ButtonCaptions[bit]);
    SkinButton(*b);
    b->Tag = ButtonResults[bit];
    b->OnClick = [d](TControl& s) { d->ButtonClick(s); };
    b->OnMouseDown = [d](TControl& s, TMouseButton mb, TShiftState sh, int px, int py) { d->Panel1MouseDown(s, mb, sh, px, py); };
    b->OnMouseUp = [d](TControl& s, TMouseButton mb, TShiftState sh, int px, int py) { d->Panel1MouseUp(s, mb, sh, px, py); };
    b->SetBounds(x, top, m.BWidth, m.BHeight);
    dlg.Buttons.push_back(std::move(b));
    x += m.BWidth + m.BSpacing;
  }
}
}  // namespace

int SkinMessageDlg(const std::string& caption, const std::string& text, TDlgButtons buttons) {
  auto dlg = std::make_unique<TfmMessageDlg>();
  dlg->DoCreate();
  dlg->SetCaption(caption);

  TCanvas& canvas = dlg->Canvas();
  canvas.Font = dlg->Font;
  const TDlgMetrics m = Metrics(canvas);

  const TRect main = MainAnchor(*dlg);
  TRect textRect{0, 0, main.Width(), 0};
  // DT_CALCRECT draws nothing; it only sets the rectangle to the size of the wrapped text.
  canvas.DrawText(text, textRect, DT_CALCRECT | DT_WORDBREAK);
  const int TW = textRect.Right, TH = textRect.Bottom;

  int n = 0;
  for (int bit = 0; bit < 4; ++bit) n += (buttons >> bit) & 1;
  const int BT = n > 0 ? n * m.BWidth + (n - 1) * m.BSpacing : 0;

  const int width = IMax(TW, BT) + 2 * m.HMargin;
  // With those sizes, two buttons take 186; a text of 300 by 48 then makes a window of 330 by 119,
  // with the buttons starting at x = 72, y = 86.
  const int height = TH + m.BHeight + m.VSpacing + 2 * m.VMargin + TitleStrip;
  dlg->SetClientSize(width, height);
  PlaceOver(*dlg, main);

  dlg->Message = std::make_unique<TLabel>(dlg.get(), "Message");
  dlg->Message->AutoSize = false;
  dlg->Message->WordWrap = true;
  dlg->Message->SetCaption(text);
  dlg->Message->SetBounds(m.HMargin, m.VMargin + TitleStrip, TW, TH);

  AddButtons(*dlg, buttons, (width - BT) / 2, TH + m.VMargin + m.VSpacing + TitleStrip, m);
  return dlg->ShowModal();
}
