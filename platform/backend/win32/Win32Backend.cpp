// Our headers first: the form layer's virtual-key names are <windows.h>'s
// macros, with the same values.
#include "platform/backend/win32/Win32Backend.h"

#include "platform/backend/Backends.h"
#include "platform/backend/win32/WaveOutAudio.h"
#include "platform/backend/win32/Win32Window.h"
#include "platform/os/EndSignals.h"
#include "platform/os/win32/EndSignalEvent.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace {

// A picture with its alpha as an icon, for a build without the executable's
// own (the icon resource).
HICON IconOf(const TBitmap& picture, const std::vector<std::uint8_t>& alpha) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!colour) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      out[std::size_t(y) * std::size_t(picture.Width()) + std::size_t(x)] = picture.PixelWithAlpha(x, y, alpha);
  HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);  // unused beside the alpha
  ICONINFO icon{TRUE, 0, 0, mask, colour};
  HICON made = CreateIconIndirect(&icon);
  DeleteObject(mask);
  DeleteObject(colour);
  return made;
}

class TWin32Backend : public TBackend {
 public:
  TWin32Backend() {
    CatchEndSignals();
    TWin32Window::RegisterWindowClass();
    FEvents.SessionEnds = [this] { SessionEnds(); };
  }
  ~TWin32Backend() override {
    if (FEvents.Icon) DestroyIcon(static_cast<HICON>(FEvents.Icon));
    // The program's end has saved by now (the backend outlives the windows):
    // an end asked from a console may let the process go.
    EndSignalSaved();
  }

  std::string Name() const override { return "Win32 and GDI"; }

  std::unique_ptr<TNativeWindow> CreateNativeWindow() override {
    return std::make_unique<TWin32Window>(FEvents, ++FLastId);
  }

  void SetIcon(const TBitmap& picture, const std::vector<std::uint8_t>& alpha) override {
    // The executable's own icon is the class's, at every size; a build without
    // it shows the drawn picture.
    if (LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE))
      return;
    if (FEvents.Icon) DestroyIcon(static_cast<HICON>(FEvents.Icon));
    FEvents.Icon = FEvents.SmallIcon = IconOf(picture, alpha);
  }

  // The tick count, which the waits below are measured in as well.
  std::int64_t NowMs() override { return std::int64_t(GetTickCount64()); }

  std::unique_ptr<TAudioDevice> OpenAudio(TAudioSource& source) override { return OpenWaveOutAudio(source); }
  // The keyboard's settings: a delay of 0 to 3 (250 ms to 1 s) and a speed
  // of 0 to 31 (about 2.5 to 30 repeats a second).
  TKeyRepeatRate KeyRepeat() override {
    TKeyRepeatRate rate;
    int delay = 0;
    DWORD speed = 0;
    if (SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0)) rate.Delay = 250 * (std::clamp(delay, 0, 3) + 1);
    if (SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0))
      rate.Interval = int(1000.0 / (2.5 + 27.5 * std::min<DWORD>(speed, 31) / 31.0) + 0.5);
    return rate;
  }

  TSize ScreenSize() override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  // The work areas (without the task bar), the primary one first.
  std::vector<TRect> Screens() override {
    std::vector<TRect> all;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
          MONITORINFO info{};
          info.cbSize = sizeof info;
          if (!GetMonitorInfoW(monitor, &info)) return TRUE;
          auto& screens = *reinterpret_cast<std::vector<TRect>*>(list);
          const RECT& w = info.rcWork;
          const TRect r{w.left, w.top, w.right, w.bottom};
          if (info.dwFlags & MONITORINFOF_PRIMARY)
            screens.insert(screens.begin(), r);
          else
            screens.push_back(r);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    if (all.empty()) all = TBackend::Screens();
    return all;
  }

  bool WaitEvent(TInputEvent& event, std::int64_t deadline) override {
    for (;;) {
      if (TakeEndSignal()) {
        event = TInputEvent(TEventKind::Quit);
        return true;
      }
      Pump();
      // A window procedure failed: its error goes where every handler's goes.
      if (FEvents.Failure) {
        const std::exception_ptr failure = std::exchange(FEvents.Failure, nullptr);
        if (OnFailure) OnFailure(failure);
        continue;
      }
      if (!FEvents.Queue.empty()) {
        event = std::move(FEvents.Queue.front());
        FEvents.Queue.pop_front();
        return true;
      }
      // The idle work (a second copy's request, taken by the messages just handled).
      const HANDLE idle = IdleSource == NoWakeSource ? nullptr : reinterpret_cast<HANDLE>(IdleSource);
      if (idle && WaitForSingleObject(idle, 0) == WAIT_OBJECT_0) return false;
      const std::int64_t now = NowMs();
      if (deadline >= 0 && now >= deadline) return false;
      const DWORD wait = deadline < 0 ? INFINITE : DWORD(std::min<std::int64_t>(deadline - now, 1 << 30));
      // Asleep until a message, the deadline, the idle work or an end request
      // from the console: an idle game costs nothing.
      HANDLE handles[2];
      DWORD count = 0;
      if (HANDLE end = static_cast<HANDLE>(EndSignalEvent())) handles[count++] = end;
      if (idle) handles[count++] = idle;
      MsgWaitForMultipleObjectsEx(count, handles, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }

 private:
  // Hands every waiting message to its window, which queues the events.
  void Pump() {
    MSG m;
    while (FEvents.Queue.empty() && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {  // nobody posts it; taken as an end asked from outside
        FEvents.Queue.push_back(TInputEvent(TEventKind::Quit));
        break;
      }
      TranslateMessage(&m);  // WM_CHAR from the keys
      DispatchMessageW(&m);
    }
  }

  // Log-off or shut-down: the system ends the process once the windows have
  // answered, so what must not be lost is saved before answering, as when a
  // display goes away on X11, and the process ends here.
  void SessionEnds() {
    if (FSessionEnded) return;
    FSessionEnded = true;
    ExitProcess(OnDisplayLost ? UINT(OnDisplayLost()) : 0);
  }

  TWin32Events FEvents;
  int FLastId = 0;
  bool FSessionEnded = false;
};

}  // namespace

std::unique_ptr<TBackend> CreateWin32Backend() { return std::make_unique<TWin32Backend>(); }

std::unique_ptr<TBackend> CreateDisplayBackend() { return CreateWin32Backend(); }
