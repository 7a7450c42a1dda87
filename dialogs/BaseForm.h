#pragma once
// TfmBaseForm: the look every window of the game shares. No system frame, a
// rounded shape, the colour-wave background computed once per run, a white and
// grey rounded frame, a striped title strip with the caption, white bold text,
// and dragging by any point of the window's own surface.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

int IMax(int a, int b);

// The rounded two-colour frame inside r: light top and left, dark right and
// bottom, changing colour on the diagonal of the top-right and bottom-left corners.
void DrawRoundFrame(TCanvas& canvas, const TRect& r, TColor lightColor, TColor darkColor, int corner);

// The executable's file version as "major.minor.release.build", or "".
std::string GetExeVersion();

// The background picture shared by every skinned window; null until the first
// skinned window is created.
const TBitmap* BackgroundBitmap();
void MakeBackground(int width, int height);
// Frees the picture, as the end of the program does.
void FreeBackgroundBitmap();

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
  // A dialog with OK and Cancel buttons answers the default keys through the
  // buttons' own click handlers...
  static void AnswerDefaultKey(std::uint16_t key, const std::function<void()>& ok,
                               const std::function<void()>& cancel);
  // ...and closes only with one of those two answers.
  bool AnsweredOkOrCancel() const { return ModalResult == mrOk || ModalResult == mrCancel; }
};
