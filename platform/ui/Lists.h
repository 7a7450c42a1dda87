#pragma once
// Lists of rows: the item list, the list box and the drop-down list.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Popup.h"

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

// A drop-down list: the chosen row in a box, and a list of rows that opens
// below it (above it where the form has no room), over the rest of the form.
class TComboBox : public TControl, private TPopup {
 public:
  TComboBox(TControl* parent, std::string name);
  ~TComboBox() override;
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
  bool TakesText() const override { return true; }  // a typed letter picks a row
  void FocusChanged() override;
  // A click on the open list at a point of the form; false if it missed the list.
  bool DropDownClick(int formX, int formY);
  void DropDownScroll(int rows);
  // Highlights a row of the open list, scrolling it into view.
  void Track(int index);

 private:
  // The open list, as the form sees it.
  TRect PopupRect() override { return DropDownRect(); }
  void PaintPopup(TCanvas& formCanvas) override { PaintDropDown(formCanvas); }
  bool PopupKeyDown(std::uint16_t key, TShiftState shift) override { return KeyDown(key, shift); }
  void PopupKeyPress(const std::string& cp1252) override { KeyPress(cp1252); }
  void PopupMouseDown(int formX, int formY) override;
  void PopupMouseMove(int formX, int formY) override;
  void PopupWheel(int turns) override { DropDownScroll(-turns); }
  void ClosePopup() override { SetDroppedDown(false); }

  bool DroppedKeyDown(std::uint16_t key, TShiftState shift);
  bool ClosedKeyDown(std::uint16_t key, TShiftState shift);
  void Choose(int index);
  // Closes the open list and chooses its highlighted row, if any.
  void ChooseHot();
  TRect ButtonRect() const;
  int FItemIndex = -1;
  bool FDropped = false;
  int FHot = -1;  // row under the keyboard in the open list
  int FTopRow = 0;
};
