#pragma once
// The simple controls: label, panel, paint box, bevel, check box and radio button.
#include <string>

#include "platform/ui/Control.h"

class TLabel : public TControl {
 public:
  using TControl::TControl;
  bool AutoSize = true;
  bool Transparent = true;
  bool WordWrap = false;
  void SetCaption(const std::string& caption) override;
  void Paint(TCanvas& canvas) override;
  void AdjustSize();
};

class TPanel : public TControl {
 public:
  TPanel(TControl* parent, std::string name);
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  void SetBevelOuter(TBevelCut cut);
  bool IsWindowed() const override { return true; }
  void Paint(TCanvas& canvas) override;
};

class TPaintBox : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnPaint;
  bool Opaque = false;  // paints every pixel itself: nothing behind it is drawn
  void Paint(TCanvas& canvas) override;
};

class TBevel : public TControl {
 public:
  using TControl::TControl;
  void Paint(TCanvas& canvas) override;
};

// A control that is on or off: the check box and the radio button.
class TToggle : public TControl {
 public:
  using TControl::TControl;
  bool Checked = false;
  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return Enabled() && Visible(); }
};

// Space ticks or unticks it, as a click does.
class TCheckBox : public TToggle {
 public:
  using TToggle::TToggle;
  void Paint(TCanvas& canvas) override;
  void Click() override;
  bool KeyDown(std::uint16_t key, TShiftState shift) override;
};

// Space chooses it; the arrow keys move to the next or the previous radio
// button of the same parent (in tab order) and choose that one.
class TRadioButton : public TToggle {
 public:
  using TToggle::TToggle;
  void Paint(TCanvas& canvas) override;
  void Click() override;
  bool KeyDown(std::uint16_t key, TShiftState shift) override;
};
