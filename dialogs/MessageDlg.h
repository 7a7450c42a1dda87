#pragma once
// SkinMessageDlg: the game's only message box, in the skinned look.
#include <cstdint>
#include <string>

#include "dialogs/BaseForm.h"

// The buttons to show, one bit each.
using TDlgButtons = std::uint8_t;
inline constexpr TDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;
inline constexpr TDlgButtons mbYesNo = mbYes | mbNo, mbOKCancel = mbOK | mbCancel;

// Shows the text with the buttons over the main window and returns the answer:
// mrYes, mrNo, mrOk or mrCancel. Line breaks in the text are CR.
int SkinMessageDlg(const std::string& caption, const std::string& text, TDlgButtons buttons);

// The average character width and the line height of the canvas's font.
void AverageCharSize(TCanvas& canvas, TSize& size);

class TfmMessageDlg : public TfmBaseForm {
 public:
  TfmMessageDlg();
  void FormKeyDown(TControl& sender, std::uint16_t& key, TShiftState shift);
  void FormCloseQuery(TControl& sender, bool& canClose);
  void ButtonClick(TControl& sender);
  // The press look of every button of the dialog (down and up).
  void Panel1MouseDown(TControl& sender, TMouseButton button, TShiftState shift, int x, int y);
  void Panel1MouseUp(TControl& sender, TMouseButton button, TShiftState shift, int x, int y);

  std::unique_ptr<TLabel> Message;
  std::vector<std::unique_ptr<TPanel>> Buttons;
};
