#pragma once
// The base of every control: a node of the retained tree drawn into the form's
// back buffer. Only the form routes input; a control sees events already meant
// for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/ControlPaint.h"
#include "platform/input/Keys.h"

class TForm;
class TControl;

using TNotifyEvent = std::function<void(TControl& sender)>;
using TMouseEvent = std::function<void(TControl& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TControl& sender, std::uint16_t& key, TShiftState shift)>;

class TControl {
 public:
  // A control without parent is a form; every other control lives in a parent
  // (the form or a panel) for its whole life.
  TControl(TControl* parent, std::string name);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  std::string Name;
  int Tag = 0;
  TCursor Cursor = TCursor::crDefault;
  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown, OnMouseUp;

  TControl* Parent() const { return FParent; }
  TForm* Form();
  const std::vector<TControl*>& Children() const { return FChildren; }
  // This control or the first one under it with that name; null if none.
  TControl* FindControl(const std::string& name);

  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  TRect BoundsRect() const { return FBounds; }
  virtual void SetBounds(int left, int top, int width, int height);
  // The control's rectangle on the form's surface.
  TRect ScreenRect();

  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::string& caption);
  TFont Font;
  TColor Color = clBtnFace;

  // Whether the control is a window of its own on the original platform: it
  // takes mouse input. Labels, bevels and paint boxes are part of the surface.
  virtual bool IsWindowed() const { return false; }
  virtual bool CanFocus() const { return false; }
  bool Focused();
  int TabOrder = 0;
  bool TabStop = true;

  void Invalidate();
  // The control's canvas, drawing onto the form's back buffer; valid for the
  // control's life.
  TCanvas& Canvas();

  // Called by the form.
  virtual void Paint(TCanvas& canvas) { (void)canvas; }
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y) { (void)shift, (void)x, (void)y; }
  virtual void Click();
  // Returns true when the control used the key.
  virtual bool KeyDown(std::uint16_t key, TShiftState shift) { (void)key, (void)shift; return false; }
  virtual void KeyPress(const std::string& cp1252) { (void)cp1252; }
  virtual void FocusChanged() { Invalidate(); }
  // The form's canvas geometry changed; keep long-lived canvases in step.
  void UpdateViews();

 protected:
  TControl* FParent;
  std::vector<TControl*> FChildren;
  TRect FBounds;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FCaption;
  std::unique_ptr<TCanvas> FCanvas;
};
