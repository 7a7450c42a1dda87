#pragma once
// Top-level windows: a form is the root of a control tree, with its back
// buffer and its window on the backend. The loop that drives them is the
// application's (ui/Application.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Popup.h"

using TCloseQueryEvent = std::function<void(TControl& sender, bool& canClose)>;

class TForm : public TControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;

  bool KeyPreview = false;
  int ModalResult = mrNone;
  TNotifyEvent OnCreate, OnShow, OnPaint, OnDestroy;
  // The system minimised or hid the window.
  TNotifyEvent OnMinimize;
  TKeyEvent OnKeyDown, OnKeyUp;
  TCloseQueryEvent OnCloseQuery;

  // A form's bounds are its place on the screen; its controls are placed on
  // its client area, which is the whole window (there is no frame).
  void SetBounds(int left, int top, int width, int height) override;
  void SetClientSize(int width, int height);
  void SetCaption(const std::string& caption) override;
  // Creation: fires OnCreate through the application's dispatcher.
  void DoCreate();
  // Destruction steps that may fail: fires OnDestroy through the dispatcher.
  void DoDestroy();

  void Show();
  void Hide();
  int ShowModal();
  // Asks to close: a modal form answers mrCancel; the main form, once its close
  // query allows it, ends the application.
  void Close();
  bool CloseQuery();
  bool Showing() const { return FShowing; }
  // While OnKeyDown runs: the key is held and this is the system's repeat of it.
  bool KeyRepeating() const { return FKeyRepeating; }
  // Gives the window the shape of CreateRoundRectRgn(0, 0, W - 1, H - 1, corner, corner).
  void SetRoundShape(int corner) { FNative->SetRoundShape(Width() - 1, Height() - 1, corner); }
  // Shows the window again if it was minimised and asks for it to come to the front.
  void RestoreAndRaise() { FNative->RestoreAndRaise(); }
  // The window this one, shown modally, belongs to (the system's owner).
  void SetOwner(TForm* owner) { FNative->SetOwner(owner ? owner->FNative.get() : nullptr); }
  void Focus() { FNative->Focus(); }

  TBitmap& Buffer() { return FBuffer; }
  TControl* ActiveControl() const { return FActive; }
  void SetActiveControl(TControl* control);
  void SelectNext(bool forward);
  // Where the mouse would drag the window: no control of its own lies there,
  // and no dialog blocks the window.
  bool IsDraggableAt(int x, int y);
  TControl* ControlAt(int x, int y);  // the deepest windowed control, or null
  // The pointer's picture at a point: that of the deepest control there that
  // has one of its own, else the form's.
  TCursor CursorAt(int x, int y);
  // Shows the pointer's picture for a point of the window (the default where
  // the window takes no input now, under a dialog).
  void ShowCursorAt(int x, int y) { FNative->SetCursor(CursorAt(x, y)); }
  void ShowDefaultCursor() { FNative->SetCursor(TCursor::crDefault); }
  // The same for wherever the pointer is now: when a window comes or goes
  // under a pointer that stands still.
  void RefreshCursor();
  bool Owns(TControl* control);  // the control is in this form's tree
  // What a control has open over the form (an open drop-down list); null if none.
  TPopup* Popup() const { return FPopup; }
  void SetPopup(TPopup* popup) { FPopup = popup; }
  int WindowId() const;

  // Painting: invalid rectangles are repainted from the tree at the next turn
  // of the loop; drawn rectangles are presented.
  void InvalidateRect(const TRect& r);
  void Drawn(const TRect& r);
  void Update();

  // Input, from the application.
  void HandleEvent(const TInputEvent& e);

 private:
  void PaintTree(TControl& c, const TRect& area);
  void KeyDownEvent(std::uint16_t key, TShiftState shift);
  void TextEvent(const std::string& cp1252);
  void MouseDownEvent(const TInputEvent& e);
  void MouseUpEvent(const TInputEvent& e);
  std::vector<TControl*> TabList();

  TBitmap FBuffer;
  std::unique_ptr<TNativeWindow> FNative;
  bool FShowing = false;
  bool FPlaced = false;
  bool FKeyRepeating = false;
  TControl* FActive = nullptr;
  TControl* FCapture = nullptr;
  TPopup* FPopup = nullptr;
  TRect FInvalid;
  std::vector<TRect> FDrawn;

  friend class TControl;
};
