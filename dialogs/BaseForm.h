#pragma once
// TfmBaseForm: the look every window of the game shares. No system frame, a
// rounded shape, the colour-wave background computed once per run, a white and
// grey rounded frame, a striped title strip with the caption, white bold text,
// and dragging by any point of the window's own surface.
#include <cstdint>
#include <string>

#include "dialogs/Waves.h"
#include "platform/ui/Forms.h"

int IMax(int a, int b);

// The rounded two-colour frame inside r: light top and left, dark right and
// bottom, changing colour on the diagonal of the top-right and bottom-left corners.
void DrawRoundFrame(TCanvas& canvas, const TRect& r, TColor lightColor, TColor darkColor, int corner);

// The executable's file version as "major.minor.release.build", or "".
std::string GetExeVersion();

// The background picture shared by every skinned window; null until the first
// skinned window is created.
const TWavePicture* BackgroundBitmap();
void MakeBackground(int width, int height);
// Frees the picture and goes back to the waves, as the end of the program does.
void FreeBackgroundBitmap();

// The colour waves behind every window (the default), or the skin's plain
// background in their place. A change repaints every open window at once.
void SetBackgroundWaves(bool waves);
bool BackgroundWaves();

// Places a dialog over a window: centred across it, and one third of the free
// height below its top (both halves truncated toward zero).
void PlaceOver(TForm& dialog, const TRect& window);

class TfmBaseForm : public TForm {
 public:
  explicit TfmBaseForm(std::string name);

  // The creation step that derived windows run first: the shared background is
  // made by the first skinned window.
  void FormCreate(TControl& sender);
  void FormPaint(TControl& sender);
  void FormShow(TControl& sender);

 protected:
  // Every dialog's default keys: Enter answers OK and Esc Cancel (mrNone for
  // any other key).
  static int DefaultKeyAnswer(std::uint16_t key);
};

// The dialogs with an OK and a Cancel button (the name prompt and the key
// dialog) share their key and close handlers: Enter and Esc answer through
// the buttons' own click handlers, and the dialog closes only with one of
// those two answers.
class TfmOkCancelDialog : public TfmBaseForm {
 public:
  explicit TfmOkCancelDialog(std::string name);

  virtual void pOKClick(TControl& sender) = 0;
  virtual void pCancelClick(TControl& sender) = 0;
  void FormKeyDown(TControl& sender, std::uint16_t& key, TShiftState shift);
  void FormCloseQuery(TControl& sender, bool& canClose);
};
