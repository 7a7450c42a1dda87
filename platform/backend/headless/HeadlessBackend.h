#pragma once
// A display that is not there: windows are records, time is a number that only
// moves when the test says so, and input comes from a queue the test fills.
// The program's loop parks here whenever it would wait; the test then acts and
// hands the turn back (see Resume in the flow harness).
#include <deque>
#include <functional>
#include <map>

#include "platform/backend/Backend.h"
#include "platform/backend/headless/CaptureAudio.h"

class THeadlessBackend;

class THeadlessWindow : public TNativeWindow {
 public:
  THeadlessWindow(THeadlessBackend& owner, int id) : FOwner(owner), FId(id) {}
  ~THeadlessWindow() override;
  int Id() const override { return FId; }
  void SetTitle(const std::string& title) override { Title = title; }
  void SetBounds(const TRect& bounds, bool placed) override;
  TPoint Position() override { return {Area.Left, Area.Top}; }
  void Show() override;
  void Hide() override;
  void SetRoundShape(int w, int h, int corner) override { ShapeWidth = w, ShapeHeight = h, ShapeCorner = corner; }
  void SetHitTest(THitTest hitTest) override { HitTest = std::move(hitTest); }
  void Present(const TBitmap& buffer, const std::vector<TRect>& rects) override;
  void RestoreAndRaise() override;
  void Focus() override { Show(); }
  void SetCursor(TCursor cursor) override { Cursor = cursor; }
  bool PointerPosition(TPoint&) override { return false; }  // no pointer on this screen

  std::string Title;
  TRect Area;  // place and size on the virtual screen
  bool Visible = false;
  int ShapeWidth = 0, ShapeHeight = 0, ShapeCorner = 0;
  TCursor Cursor = TCursor::crDefault;  // the pointer's picture over the window
  THitTest HitTest;
  TBitmap Screen;  // what has been presented

 private:
  THeadlessBackend& FOwner;
  int FId;
};

class THeadlessBackend : public TBackend {
 public:
  explicit THeadlessBackend(TSize screen = {1280, 1024}) : FScreen(screen) {}

  std::string Name() const override { return "a virtual screen"; }
  std::unique_ptr<TNativeWindow> CreateNativeWindow() override;
  bool WaitEvent(TInputEvent& event, std::int64_t deadline) override;
  std::int64_t NowMs() override { return FClock; }
  TSize ScreenSize() override { return FScreen; }
  // A capture sink in place of a sound device (or none, when NoAudio is set).
  std::unique_ptr<TAudioDevice> OpenAudio(TAudioSource& source) override;
  void SetTextWindow(int windowId) override { TextWindow = windowId; }

  int ScaleFactor() override { return Scale; }
  TKeyRepeatRate KeyRepeat() override { return Repeat; }

  // ---- the test's side ----
  // The window typed text goes to, as the program last said (0: none).
  int TextWindow = 0;
  // Screen pixels per window pixel, as a high-density display has them.
  int Scale = 1;
  // The keyboard's repeat as the system's settings would have it.
  TKeyRepeatRate Repeat;
  // Input for the window that has the focus (the last one shown).
  void Push(TInputEvent e);
  // How far the virtual clock may run before the program parks again.
  void AllowTime(std::int64_t until) { FTimeLimit = std::max(FTimeLimit, until); }
  std::int64_t Clock() const { return FClock; }
  bool QueueEmpty() const { return FQueue.empty(); }
  // Called when the program would wait; returns once the test resumes it.
  // Without it, waiting for input that never comes is an error.
  std::function<void()> Park;
  THeadlessWindow* Focused();
  THeadlessWindow* Window(int id);
  const std::vector<THeadlessWindow*>& Windows() const { return FWindows; }
  // The shown windows' ids from the bottom up; the top one has the focus.
  const std::vector<int>& Stacking() const { return FFocusOrder; }
  // The sound device open now (nullptr: none), how often one was opened, and
  // whether opening one fails as on a machine without sound.
  TCaptureAudio* Audio() const { return FAudio; }
  int AudioOpens() const { return FAudioOpens; }
  bool NoAudio = false;

 private:
  friend class THeadlessWindow;
  TSize FScreen;
  std::int64_t FClock = 0;
  std::int64_t FTimeLimit = 0;
  std::deque<TInputEvent> FQueue;
  std::vector<THeadlessWindow*> FWindows;
  std::vector<int> FFocusOrder;  // shown windows, the focused one last
  int FNextId = 1;
  int FPlaced = 0;
  TCaptureAudio* FAudio = nullptr;
  int FAudioOpens = 0;
};
