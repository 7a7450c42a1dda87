#pragma once
// What a control opens over the rest of its form for a while, as a drop-down
// list opens its list. The control hands it to the form (TForm::SetPopup);
// while it is open the form paints it on top and gives it the keyboard, the
// typing and every press, knowing nothing more of the control.
#include <cstdint>
#include <string>

#include "platform/input/Input.h"
#include "platform/gfx/Types.h"

class TCanvas;

class TPopup {
 public:
  virtual ~TPopup() = default;
  // Where it lies on the form's surface.
  virtual TRect PopupRect() = 0;
  virtual void PaintPopup(TCanvas& formCanvas) = 0;
  // Returns true when the popup used the key; the form handles the others.
  virtual bool PopupKeyDown(std::uint16_t key, TShiftState shift) = 0;
  virtual void PopupKeyPress(const std::string& cp1252) = 0;
  // A press at a point of the form: on the popup it chooses, elsewhere it closes it.
  virtual void PopupMouseDown(int formX, int formY) = 0;
  virtual void PopupMouseMove(int formX, int formY) = 0;
  // Wheel turns, positive away from the player.
  virtual void PopupWheel(int turns) = 0;
  virtual void ClosePopup() = 0;

 protected:
  TPopup() = default;
  TPopup(const TPopup&) = default;
  TPopup& operator=(const TPopup&) = default;
};
