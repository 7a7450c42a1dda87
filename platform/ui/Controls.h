#pragma once
// The controls the game's windows are made of: a retained tree drawn into the
// form's back buffer. Only the form routes input; a control sees events already
// meant for it.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"
#include "platform/ui/Keys.h"

class TForm;
class TControl;

using TNotifyEvent = std::function<void(TControl& sender)>;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent = std::function<void(TControl& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TControl& sender, std::uint16_t& key, TShiftState shift)>;

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TCursor { crDefault, crHandPoint };

// The look of the platform's own controls.
inline constexpr TColor clBtnFace = 0xC0C0C0;
inline constexpr TColor clBtnShadow = 0x808080;
inline constexpr TColor clBtnHighlight = 0xFFFFFF;
inline constexpr TColor clGrayText = 0x808080;
inline constexpr TColor clWindow = 0xFFFFFF;
inline constexpr TColor clHighlight = 0x800000;  // navy: selected text
inline constexpr TColor clHighlightText = 0xFFFFFF;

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

struct TOwnerDrawState {
  bool Selected = false;
  bool Focused = false;
};
using TDrawItemEvent = std::function<void(TControl& control, int index, const TRect& rect, TOwnerDrawState state)>;

// Rows of text with an integer attached to each, drawn by the program.
class TItemList {
 public:
  struct TItem {
    std::string Text;
    int Object = 0;
  };
  void Clear() { FItems.clear(); }
  void AddObject(const std::string& text, int object) { FItems.push_back({text, object}); }
  void Add(const std::string& text) { AddObject(text, 0); }
  int Count() const { return int(FItems.size()); }
  const std::string& operator[](int i) const;
  int Objects(int i) const;

 private:
  std::vector<TItem> FItems;
};

class TListBox : public TControl {
 public:
  TListBox(TControl* parent, std::string name);
  TItemList Items;
  int ItemHeight = 22;
  TDrawItemEvent OnDrawItem;
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  void ClearItems();
  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return Enabled() && Visible(); }
  void Paint(TCanvas& canvas) override;

 private:
  int FItemIndex = -1;
};

class TComboBox : public TControl {
 public:
  TComboBox(TControl* parent, std::string name);
  TItemList Items;
  int ItemHeight = 22;
  int DropDownCount = 8;
  TDrawItemEvent OnDrawItem;
  TNotifyEvent OnChange;  // only on the player's choice
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);  // fires nothing
  void ClearItems();
  bool DroppedDown() const { return FDropped; }
  void SetDroppedDown(bool dropped);
  // The open list, on the form's surface.
  TRect DropDownRect();
  int TopRow() const { return FTopRow; }

  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return Enabled() && Visible(); }
  void Paint(TCanvas& canvas) override;
  void PaintDropDown(TCanvas& formCanvas);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  bool KeyDown(std::uint16_t key, TShiftState shift) override;
  // A typed character goes to the next row whose text starts with it: chosen in
  // the closed list, highlighted in the open one.
  void KeyPress(const std::string& cp1252) override;
  void FocusChanged() override;
  // A click on the open list at a point of the form; false if it missed the list.
  bool DropDownClick(int formX, int formY);
  void DropDownScroll(int rows);
  // Highlights a row of the open list, scrolling it into view.
  void Track(int index);

 private:
  void Choose(int index);
  TRect ButtonRect() const;
  int FItemIndex = -1;
  bool FDropped = false;
  int FHot = -1;  // row under the keyboard in the open list
  int FTopRow = 0;
};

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

// A control that is on or off: the check box and the radio button.
class TToggle : public TControl {
 public:
  using TControl::TControl;
  bool Checked = false;
  bool IsWindowed() const override { return true; }
  bool CanFocus() const override { return Enabled() && Visible(); }
};

class TCheckBox : public TToggle {
 public:
  using TToggle::TToggle;
  void Paint(TCanvas& canvas) override;
  void Click() override;
};

class TRadioButton : public TToggle {
 public:
  using TToggle::TToggle;
  void Paint(TCanvas& canvas) override;
  void Click() override;
};

// Draws a 1-pixel 3D edge inside r: light top-left and dark bottom-right when raised.
void DrawEdge(TCanvas& canvas, const TRect& r, TBevelCut cut);
