// The Win32 backend's windows as the system drives them: messages in, the
// loop's events out. Runs under wine (or Windows), with or without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/win32/Win32Backend.h"
#include "platform/os/Errors.h"
#include "platform/os/OneCopy.h"

#include <windows.h>

namespace {

class Win32Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    FBackend = CreateWin32Backend();
    FWindow = FBackend->CreateNativeWindow();
    FWindow->SetTitle("backend test");
    FWindow->SetBounds({100, 100, 400, 300}, true);
    FWindow->Show();
    FHandle = FindWindowW(L"Plumbo", L"backend test");
    ASSERT_NE(FHandle, nullptr);
    Drain();
  }

  // Every event that is waiting now.
  std::vector<TInputEvent> Drain() {
    std::vector<TInputEvent> all;
    TInputEvent e;
    while (FBackend->WaitEvent(e, FBackend->NowMs())) all.push_back(e);
    return all;
  }
  // The next event of this kind among those waiting; fails when there is none.
  TInputEvent Next(TEventKind kind) {
    for (const TInputEvent& e : Drain())
      if (e.Kind == kind) return e;
    ADD_FAILURE() << "no event of kind " << int(kind);
    return {};
  }
  std::string TextOf(wchar_t c) {
    PostMessageW(FHandle, WM_CHAR, c, 0);
    PostMessageW(FHandle, WM_CHAR, L'|', 0);  // ends what one character gave
    std::string text;
    for (const TInputEvent& e : Drain())
      if (e.Kind == TEventKind::Text) text += e.Text;
    EXPECT_EQ(text.back(), '|');
    return text.substr(0, text.size() - 1);
  }

  std::unique_ptr<TBackend> FBackend;
  std::unique_ptr<TNativeWindow> FWindow;
  HWND FHandle = nullptr;
};

TEST_F(Win32Backend, KeysAreTheirVirtualKeyCodes) {
  // F1, the arrows, a letter, the pad's 5 with NumLock; Alt+F4 comes as a key
  // too, for the form to close itself (the window is not destroyed for it).
  const struct { UINT message; WPARAM key; } keys[] = {
      {WM_KEYDOWN, VK_F1}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, 'Y'}, {WM_KEYDOWN, 101}, {WM_SYSKEYDOWN, VK_F4}};
  for (const auto& k : keys) {
    PostMessageW(FHandle, k.message, k.key, 1);
    const TInputEvent e = Next(TEventKind::KeyDown);
    EXPECT_EQ(e.Key, k.key);
    EXPECT_EQ(e.WindowId, FWindow->Id());
  }
  EXPECT_TRUE(IsWindow(FHandle));
}

// A key held down comes again as the system repeats it (bit 30: it was down
// already), and its release as a key of its own; a minimised window says so.
TEST_F(Win32Backend, HeldKeysTheirRepeatsAndReleasesAndMinimising) {
  PostMessageW(FHandle, WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_FALSE(Next(TEventKind::KeyDown).Repeat);
  PostMessageW(FHandle, WM_KEYDOWN, VK_LEFT, 1 | (1 << 30));
  EXPECT_TRUE(Next(TEventKind::KeyDown).Repeat);
  PostMessageW(FHandle, WM_KEYUP, VK_LEFT, 1 | (1 << 30) | (1u << 31));
  const TInputEvent up = Next(TEventKind::KeyUp);
  EXPECT_EQ(up.Key, VK_LEFT);
  EXPECT_EQ(up.WindowId, FWindow->Id());
  ShowWindow(FHandle, SW_MINIMIZE);
  EXPECT_EQ(Next(TEventKind::Minimized).WindowId, FWindow->Id());
  // The system's repeat settings, within what it offers.
  const TKeyRepeatRate rate = FBackend->KeyRepeat();
  EXPECT_GE(rate.Delay, 250);
  EXPECT_LE(rate.Delay, 1000);
  EXPECT_GE(rate.Interval, 33);
  EXPECT_LE(rate.Interval, 400);
}

TEST_F(Win32Backend, TypedTextIsWindows1252) {
  const struct { wchar_t typed; const char* text; } cases[] = {
      {L'a', "a"},     {0x00E9, "\xE9"},  // é
      {0x20AC, "\x80"},                     // the euro sign, at 0x80 in Windows-1252
      {0x0152, "\x8C"},                     // Œ
      {0x03A9, ""},                         // Ω: not in the code page, dropped
      {0xD83D, ""},                         // half of a pair of surrogates
      {0x08, ""},      {0x0D, ""}, {0x1B, ""},  // Backspace, Enter, Esc come as keys
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.typed), c.text) << "U+" << std::hex << int(c.typed);
}

TEST_F(Win32Backend, MouseButtonsWheelAndPlace) {
  PostMessageW(FHandle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  TInputEvent e = Next(TEventKind::MouseDown);
  EXPECT_EQ(e.X, 30);
  EXPECT_EQ(e.Y, 40);
  EXPECT_EQ(e.Button, TMouseButton::mbLeft);
  PostMessageW(FHandle, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
  e = Next(TEventKind::MouseUp);
  EXPECT_EQ(e.Button, TMouseButton::mbRight);
  // A fine-grained wheel: two half notches make one row; a notch back is -1.
  PostMessageW(FHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  PostMessageW(FHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  PostMessageW(FHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-2 * WHEEL_DELTA)), 0);
  int rows = 0, events = 0;
  for (const TInputEvent& w : Drain())
    if (w.Kind == TEventKind::MouseWheel) rows += w.Wheel, ++events;
  EXPECT_EQ(events, 2);
  EXPECT_EQ(rows, 1 - 2);
}

// The wheel's place comes on the screen; the event has it in the window,
// where the buttons' places are.
TEST_F(Win32Backend, TheWheelsPlaceIsInTheWindow) {
  RECT r;
  GetWindowRect(FHandle, &r);
  PostMessageW(FHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(r.left + 30, r.top + 50));
  const TInputEvent e = Next(TEventKind::MouseWheel);
  EXPECT_EQ(e.Wheel, 1);
  EXPECT_EQ(e.X, 30);
  EXPECT_EQ(e.Y, 50);
}

// An error inside the window procedure (here the form's hit test) reaches the
// application's handler once the system's call is over, and only once.
TEST_F(Win32Backend, AnErrorInTheWindowProcedureReachesTheApplicationsHandler) {
  std::vector<std::string> handled;
  FBackend->OnFailure = [&](const std::exception_ptr& failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      handled.push_back(e.what());
    }
  };
  FWindow->SetHitTest([](int, int) -> bool { throw Exception("Hit test failed"); });
  RECT r;
  GetWindowRect(FHandle, &r);
  // The system's own answer stands meanwhile: no exception crossed its frames.
  EXPECT_EQ(SendMessageW(FHandle, WM_NCHITTEST, 0, MAKELPARAM(r.left + 5, r.top + 5)), HTCLIENT);
  EXPECT_TRUE(handled.empty());
  Drain();
  EXPECT_EQ(handled, std::vector<std::string>{"Hit test failed"});
  Drain();
  EXPECT_EQ(handled.size(), 1u);
}

// A modal dialog belongs to its window: owned by it from its first show (no
// task-bar button of its own, above it, minimised with it), the owner taking
// no input while it shows and all of it again afterwards.
TEST_F(Win32Backend, ADialogIsOwnedAndItsOwnerDisabledWhileItShows) {
  const std::unique_ptr<TNativeWindow> dialog = FBackend->CreateNativeWindow();
  dialog->SetTitle("backend dialog");
  dialog->SetBounds({150, 150, 200, 100}, true);
  dialog->SetOwner(FWindow.get());
  dialog->Show();
  const HWND d = FindWindowW(L"Plumbo", L"backend dialog");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetWindow(d, GW_OWNER), FHandle);
  EXPECT_FALSE(IsWindowEnabled(FHandle));
  dialog->Hide();
  EXPECT_TRUE(IsWindowEnabled(FHandle));
  // Given after the window was made, the owner takes as well.
  std::unique_ptr<TNativeWindow> later = FBackend->CreateNativeWindow();
  later->SetTitle("later dialog");
  later->Show();
  later->Hide();
  later->SetOwner(FWindow.get());
  later->Show();
  EXPECT_EQ(GetWindow(FindWindowW(L"Plumbo", L"later dialog"), GW_OWNER), FHandle);
  later.reset();  // gone while showing: the owner is not left disabled
  EXPECT_TRUE(IsWindowEnabled(FHandle));
}

TEST_F(Win32Backend, MovesAndCloseRequestsReachTheLoop) {
  SetWindowPos(FHandle, nullptr, 210, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const TInputEvent moved = Next(TEventKind::Moved);
  EXPECT_EQ(moved.X, 210);
  EXPECT_EQ(moved.Y, 120);
  EXPECT_EQ(FWindow->Position().X, 210);
  // The form decides about a close: the window stays.
  PostMessageW(FHandle, WM_CLOSE, 0, 0);
  EXPECT_EQ(Next(TEventKind::Close).WindowId, FWindow->Id());
  EXPECT_TRUE(IsWindow(FHandle));
}

TEST_F(Win32Backend, TheSurfaceMovesTheWindowWhereTheHitTestSays) {
  FWindow->SetHitTest([](int x, int) { return x < 100; });
  RECT r;
  GetWindowRect(FHandle, &r);
  const auto hit = [&](int x, int y) {
    return SendMessageW(FHandle, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
  };
  EXPECT_EQ(hit(50, 20), HTCAPTION);
  EXPECT_EQ(hit(150, 20), HTCLIENT);
  EXPECT_EQ(hit(99, 199), HTCAPTION);
}

TEST_F(Win32Backend, ThePointersPictureIsTheSystemsHand) {
  const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  FWindow->SetCursor(TCursor::crHandPoint);
  SendMessageW(FHandle, WM_SETCURSOR, WPARAM(FHandle), overClient);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  FWindow->SetCursor(TCursor::crDefault);
  SendMessageW(FHandle, WM_SETCURSOR, WPARAM(FHandle), overClient);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(Win32Backend, TheRoundShapeIsTheWindowsRegion) {
  FWindow->SetRoundShape(100, 80, 20);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(FHandle, region), ERROR);
  // Corners of a 20-pixel ellipse cut away; the edges' middles and the
  // corner ellipses' centres kept; nothing from x = 100 or y = 80 on.
  const struct { int x, y; bool in; } points[] = {
      {0, 0, false}, {99, 0, false}, {0, 79, false}, {99, 79, false}, {1, 1, false},
      {50, 0, true}, {0, 40, true},  {99, 40, true}, {50, 79, true},  {10, 10, true}, {89, 69, true},
      {100, 40, false}, {50, 80, false}};
  for (const auto& p : points) EXPECT_EQ(PtInRegion(region, p.x, p.y) != 0, p.in) << p.x << "," << p.y;
  DeleteObject(region);
}

// The first copy's request window of this process, as a later copy finds it.
HWND RequestWindow() {
  for (HWND w = nullptr; (w = FindWindowExW(HWND_MESSAGE, w, L"PlumboRequest", nullptr));) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId()) return w;
  }
  return nullptr;
}

TEST_F(Win32Backend, ARestoreRequestWakesTheWaitOnlyWhileTheFirstCopyListens) {
  const UINT request = RegisterWindowMessageW(L"plumbobbbbjklaewt");
  constexpr LRESULT Taken = 0x504C4D42;
  TInstanceGuard guard(TInstancePlace{"Local\\plumbo-backend-test-" + std::to_string(GetCurrentProcessId())});
  ASSERT_TRUE(guard.Acquire());
  FBackend->IdleSource = guard.RequestSource();
  ASSERT_NE(FBackend->IdleSource, NoWakeSource);
  const HWND requests = RequestWindow();
  ASSERT_NE(requests, nullptr);
  // Nothing asked yet: the wait runs to its deadline.
  TInputEvent e;
  const std::int64_t deadline = FBackend->NowMs() + 60;
  EXPECT_FALSE(FBackend->WaitEvent(e, deadline));
  EXPECT_GE(FBackend->NowMs(), deadline);
  EXPECT_FALSE(guard.TakeRestoreRequest());
  EXPECT_EQ(SendMessageW(requests, request, 0, 0), Taken);
  // The loop hands the turn back at once for OnIdle to take it, once.
  EXPECT_FALSE(FBackend->WaitEvent(e, -1));
  EXPECT_TRUE(guard.TakeRestoreRequest());
  EXPECT_FALSE(guard.TakeRestoreRequest());
  guard.StopListening();
  EXPECT_EQ(guard.RequestSource(), NoWakeSource);
  EXPECT_EQ(SendMessageW(requests, request, 0, 0), 0);
  EXPECT_FALSE(guard.TakeRestoreRequest());
  FBackend->IdleSource = NoWakeSource;
}

TEST_F(Win32Backend, WithoutTheExecutablesIconTheDrawnPictureIsEveryWindows) {
  // This test program carries no icon resource, as a build without one.
  TBitmap picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) picture.ScanLine(y)[x] = x < 32 ? 0x00FF0000u : 0x000000FFu;
  std::vector<std::uint8_t> alpha(64 * 64, 255);
  FBackend->SetIcon(picture, alpha);
  auto second = FBackend->CreateNativeWindow();
  second->SetTitle("backend test 2");
  second->Show();
  const HWND h = FindWindowW(L"Plumbo", L"backend test 2");
  ASSERT_NE(h, nullptr);
  ICONINFO info{};
  const auto icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_BIG, 0));
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour{};
  GetObjectW(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, 64);
  EXPECT_EQ(colour.bmHeight, 64);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST_F(Win32Backend, AWaitEndsAtItsDeadlineAndNotBefore) {
  const std::int64_t deadline = FBackend->NowMs() + 60;
  TInputEvent e;
  EXPECT_FALSE(FBackend->WaitEvent(e, deadline));
  EXPECT_GE(FBackend->NowMs(), deadline);
}

}  // namespace
