/*
 * Keeps windows, focus, input and time as plain data for one thread. Each window enters itself in
 * the backend's lists through FOwner and leaves them in its destructor, so the backend must
 * outlive its windows. WaitEvent hands out queued input first, then moves the clock, and calls
 * Park when the time allowed is used up.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/os/Errors.h"

THeadlessWindow::~THeadlessWindow() {
  auto& w = FOwner.FWindows;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
  auto& f = FOwner.FFocusOrder;
  f.erase(std::remove(f.begin(), f.end(), FId), f.end());
}

void THeadlessWindow::SetBounds(const TRect& bounds, bool placed) {
  if (placed) {
    Area = bounds;
  } else {
    // The system's choice: a cascade from the top-left, as a window manager might.
    const int step = 24 * (FOwner.FPlaced++ % 8);
    Area = Bounds(40 + step, 30 + step, bounds.Width(), bounds.Height());
  }
  Screen.SetSize(bounds.Width(), bounds.Height());
}

void THeadlessWindow::Show() {
  Visible = true;
  auto& f = FOwner.FFocusOrder;
  f.erase(std::remove(f.begin(), f.end(), FId), f.end());
  f.push_back(FId);  // a window being shown receives the focus
}

void THeadlessWindow::Hide() {
  Visible = false;
  auto& f = FOwner.FFocusOrder;
  f.erase(std::remove(f.begin(), f.end(), FId), f.end());
}

void THeadlessWindow::Present(const TBitmap& buffer, const std::vector<TRect>& rects) {
  // Only the listed rectangles are copied, so an area left out does not get its new pixels.
  Screen.SetSize(buffer.Width(), buffer.Height());
  TCanvas c(Screen);
  for (const TRect& r : rects) c.CopyRect(r, buffer, r);
}

void THeadlessWindow::RestoreAndRaise() {
  Show();
}

std::unique_ptr<TNativeWindow> THeadlessBackend::CreateNativeWindow() {
  auto w = std::make_unique<THeadlessWindow>(*this, FNextId++);
  FWindows.push_back(w.get());
  return w;
}

THeadlessWindow* THeadlessBackend::Window(int id) {
  for (THeadlessWindow* w : FWindows)
    if (w->Id() == id) return w;
  return nullptr;
}

THeadlessWindow* THeadlessBackend::Focused() { return FFocusOrder.empty() ? nullptr : Window(FFocusOrder.back()); }

void THeadlessBackend::Push(TInputEvent e) {
  // The window is fixed now, while it has the focus; with none shown the id stays 0 and WaitEvent
  // tries again on delivery.
  if (e.WindowId == 0 && Focused()) e.WindowId = Focused()->Id();
  FQueue.push_back(std::move(e));
}

bool THeadlessBackend::WaitEvent(TInputEvent& event, std::int64_t deadline) {
  for (;;) {
    if (!FQueue.empty()) {
      event = FQueue.front();
      FQueue.pop_front();
      if (event.WindowId == 0 && Focused()) event.WindowId = Focused()->Id();
      // As on a real display, nothing is typed where nothing takes text.
      if (event.Kind == TEventKind::Text && event.WindowId != TextWindow) continue;
      return true;
    }
    if (deadline >= 0 && deadline <= FClock) return false;
    // With the clock at 100 and a limit of 500, a deadline of 300 jumps to 300 and returns; one of
    // 800 stops at 500 and parks. After Park the loop looks at the queue and the limit afresh.
    if (deadline >= 0 && deadline <= FTimeLimit) {
      FClock = deadline;  // nothing happens until then: jump
      return false;
    }
    FClock = std::max(FClock, FTimeLimit);
    if (!Park) throw Exception("The program waits for input that will never come");
    Park();
  }
}

std::unique_ptr<TAudioDevice> THeadlessBackend::OpenAudio(TAudioSource& source) {
  if (NoAudio) throw Exception("the test took it away");
  ++FAudioOpens;
  auto device = std::make_unique<TCaptureAudio>(source);
  // Through this link the device's destructor sets FAudio back to null.
  device->Owner = &FAudio;
  FAudio = device.get();
  return device;
}
