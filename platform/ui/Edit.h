#pragma once
// The edit field: one line of text the player types.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

// One line of text. The selection runs from an anchor to the caret; Shift with
// the movement keys moves the caret and keeps the anchor. A text wider than the
// field scrolls by whole characters so that the caret stays in view.
class TEdit : public TControl {
 public:
  TEdit(TControl* parent, std::string name);
  int MaxLength = 0;  // in characters; 0 is no limit
  bool AutoSelect = false;
  const std::string& Text() const { return FText; }
  void SetText(const std::string& text);
  int SelStart() const { return std::min(FAnchor, FCaret); }
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  int CaretPos() const { return FCaret; }
  // Puts the caret at pos with nothing selected.
  void SetSelStart(int pos);

  void SetBounds(int left, int top, int width, int height) override;
  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return Enabled() && Visible(); }
  void Paint(TCanvas& canvas) override;
  bool KeyDown(std::uint16_t key, TShiftState shift) override;
  void KeyPress(const std::string& cp1252) override;
  bool TakesText() const override { return true; }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void MoveCaret(int pos, bool select);
  void DeleteSelection();
  void ScrollToCaret();
  std::vector<int> CharStarts() const;  // the x of every character boundary
  std::string FText;
  int FAnchor = 0;
  int FCaret = 0;
  int FScroll = 0;  // pixels of text hidden left of the field, a whole number of characters
};
