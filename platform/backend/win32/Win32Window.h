#pragma once
// One top-level window of the game on Windows: a borderless popup shaped by a
// region, painted from the form's back buffer, turning its messages into the
// loop's events. Include before <windows.h>'s users: the form layer names its
// virtual keys as the system does.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/backend/Backend.h"

// What the windows hand to the loop, in the order it happened.
struct TWin32Events {
  std::deque<TInputEvent> Queue;
  // The session ends (log-off, shut-down): save now, the process ends after.
  std::function<void()> SessionEnds;
  void* Icon = nullptr;       // HICON for the title and task bar, null: the class's
  void* SmallIcon = nullptr;  // HICON
};

class TWin32Window : public TNativeWindow {
 public:
  TWin32Window(TWin32Events& events, int id) : FEvents(events), FId(id) {}
  ~TWin32Window() override;
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  int Id() const override { return FId; }
  void SetTitle(const std::string& title) override;
  void SetBounds(const TRect& bounds, bool placed) override;
  TPoint Position() override;
  void Show() override;
  void Hide() override;
  void SetRoundShape(int w, int h, int corner) override;
  void SetHitTest(THitTest hitTest) override { FHitTest = std::move(hitTest); }
  void Present(const TBitmap& buffer, const std::vector<TRect>& rects) override;
  void RestoreAndRaise() override;
  void Focus() override;
  void SetCursor(TCursor cursor) override;
  bool PointerPosition(TPoint& at) override;

  // The window class all of the game's windows share; registered once.
  static void RegisterWindowClass();
  // The window procedure's work for this window (the system's types, widened).
  std::intptr_t Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  void Attach(void* window) { FWindow = window; }

 private:
  void Create();
  bool Mouse(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  void Paint();
  void Push(TInputEvent e);

  TWin32Events& FEvents;
  int FId;
  void* FWindow = nullptr;  // HWND
  std::wstring FTitle;
  TRect FBounds;
  bool FPlaced = false;
  THitTest FHitTest;
  TCursor FCursor = TCursor::crDefault;
  const TBitmap* FBuffer = nullptr;  // the form's, for repainting what was covered
  int FWheel = 0;                    // a wheel's turn short of a whole row, kept for the next
};
