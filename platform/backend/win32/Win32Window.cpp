// Our headers first: the form layer's virtual-key names are <windows.h>'s
// macros, with the same values.
#include "platform/backend/win32/Win32Window.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/gfx/Region.h"
#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/win32/Wide.h"

namespace {
// A popup has no frame; the system menu and the minimise box give it the task
// bar's Minimise, Restore and Close, and draw nothing.
constexpr DWORD WindowStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr WORD IconId = 1;  // the game's icon in the executable's resources
// Posted to an owner activated while its modal dialog shows.
constexpr UINT PassActivation = WM_APP + 1;
// The window class of every window of the game.
constexpr wchar_t GameWindowClass[] = L"Plumbo";

HWND Handle(void* window) { return static_cast<HWND>(window); }

// The topmost window shown above `owner` that takes input: its modal dialog,
// or the dialog's own one. Null when there is none.
HWND TopDialogOf(HWND owner) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == owner || !IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
    for (HWND o = GetWindow(w, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
      if (o == owner) return w;
  }
  return nullptr;
}

TShiftState ShiftNow() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// The system's words for an error, for a message of the game.
std::string SystemMessage(DWORD code) { return FileNameToCp1252(Win32Error(code).message()); }

// One typed character as Windows-1252 text: "" for what that cannot hold and
// for controls, which come as keys (Backspace, Enter, Esc, Tab).
std::string TypedText(wchar_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) return "";
  return Utf8ToCp1252(Narrow(std::wstring(1, c)));
}

// The rectangle `r` of a 32-bit picture onto a device: our pixels are
// 0x00RRGGBB words, a top-down DIB's own layout. The DIB handed over is just
// the rectangle's rows, so its first row is the one drawn at r.Top.
void Blit(HDC dc, const TBitmap& picture, const TRect& r) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -r.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, r.Left, r.Top, DWORD(r.Width()), DWORD(r.Height()), r.Left, 0, 0, UINT(r.Height()),
                    picture.ScanLine(r.Top), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TWin32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->Attach(window);
  }
  auto* self = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No exception may cross the system's frames: the loop hands it on to the
  // application's handler once the system's call is over.
  try {
    if (self) return self->Message(message, wParam, lParam);
  } catch (const std::exception&) {
    self->Failed(std::current_exception());
  } catch (...) {
    self->Failed(std::make_exception_ptr(Exception("Unknown error in a window's message")));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

namespace {
HICON ClassIcon = nullptr, ClassSmallIcon = nullptr;  // the executable's, null without one
}  // namespace

void TWin32Window::RegisterWindowClass() {
  static bool registered = false;
  if (registered) return;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = Procedure;
  c.hInstance = instance;
  // The executable's icon on every window, at the sizes the system asks for.
  c.hIcon = ClassIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IconId), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  c.hIconSm = ClassSmallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IconId), IMAGE_ICON,
                                                             GetSystemMetrics(SM_CXSMICON),
                                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = GameWindowClass;
  if (!RegisterClassExW(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw Exception("Cannot register the window class: " + SystemMessage(GetLastError()));
  registered = true;
}

TWin32Window::~TWin32Window() {
  if (!FWindow) return;
  if (FOwner && IsWindowVisible(Handle(FWindow))) EnableWindow(Handle(FOwner), TRUE);
  // Messages of its last moments find no object any more.
  SetWindowLongPtrW(Handle(FWindow), GWLP_USERDATA, 0);
  DestroyWindow(Handle(FWindow));
}

void TWin32Window::Create() {
  if (FWindow) return;
  const int w = std::max(FBounds.Width(), 1), h = std::max(FBounds.Height(), 1);
  int x = FBounds.Left, y = FBounds.Top;
  if (!FPlaced) {  // the middle of the primary screen's work area
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + (work.right - work.left - w) / 2;
    y = work.top + (work.bottom - work.top - h) / 2;
  }
  // An owned window has no task-bar button, stays above its owner and is
  // minimised and restored with it.
  CreateWindowExW(0, GameWindowClass, FTitle.c_str(), WindowStyle, x, y, w, h, Handle(FOwner), nullptr,
                  GetModuleHandleW(nullptr), this);
  if (!FWindow) throw Exception("Cannot create a window: " + SystemMessage(GetLastError()));
  // Each window says which icon is its own (task bar, Alt+Tab, other
  // programs asking): the executable's, or a picture drawn for a build without it.
  const HICON big = FEvents.Icon ? static_cast<HICON>(FEvents.Icon) : ClassIcon;
  const HICON smallIcon = FEvents.SmallIcon ? static_cast<HICON>(FEvents.SmallIcon) : ClassSmallIcon;
  if (big) SendMessageW(Handle(FWindow), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (smallIcon) SendMessageW(Handle(FWindow), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

void TWin32Window::SetTitle(const std::string& title) {
  FTitle = Widen(Cp1252ToUtf8(title));
  if (FWindow) SetWindowTextW(Handle(FWindow), FTitle.c_str());
}

void TWin32Window::SetBounds(const TRect& bounds, bool placed) {
  FBounds = bounds;
  FPlaced = placed;
  if (!FWindow) return;
  SetWindowPos(Handle(FWindow), nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | (placed ? 0 : SWP_NOMOVE));
}

TPoint TWin32Window::Position() {
  if (!FWindow) return {FBounds.Left, FBounds.Top};
  RECT r;
  GetWindowRect(Handle(FWindow), &r);
  if (IsIconic(Handle(FWindow))) return {FBounds.Left, FBounds.Top};  // parked far off while minimised
  return {r.left, r.top};
}

void TWin32Window::Show() {
  Create();
  const HWND h = Handle(FWindow);
  // The owner takes no input of its own while its modal dialog shows: the
  // task bar, Alt+Tab and a click on it give the activation to the dialog.
  if (FOwner) EnableWindow(Handle(FOwner), FALSE);
  ShowWindow(h, SW_SHOW);
  UpdateWindow(h);
  // A window being shown receives the keyboard focus.
  SetForegroundWindow(h);
  SetFocus(h);
}

void TWin32Window::Hide() {
  if (!FWindow) return;
  // The owner first, so the activation goes back to it and not to another program.
  if (FOwner && IsWindowVisible(Handle(FWindow))) EnableWindow(Handle(FOwner), TRUE);
  ShowWindow(Handle(FWindow), SW_HIDE);
}

void TWin32Window::SetOwner(TNativeWindow* owner) {
  FOwner = owner ? static_cast<TWin32Window*>(owner)->FWindow : nullptr;
  if (FWindow) SetWindowLongPtrW(Handle(FWindow), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(FOwner));
}

void TWin32Window::SetRoundShape(int w, int h, int corner) {
  Create();
  // The spans the X11 shape is made of, one rectangle a row.
  const std::vector<TSpan> spans = RoundRectSpans(w, h, corner);
  std::vector<DWORD> data((sizeof(RGNDATAHEADER) + spans.size() * sizeof(RECT)) / sizeof(DWORD) + 1);
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  region->rdh.dwSize = sizeof(RGNDATAHEADER);
  region->rdh.iType = RDH_RECTANGLES;
  region->rdh.nCount = DWORD(spans.size());
  region->rdh.nRgnSize = DWORD(spans.size() * sizeof(RECT));
  region->rdh.rcBound = {0, 0, w, h};
  auto* rects = reinterpret_cast<RECT*>(region->Buffer);
  for (std::size_t i = 0; i < spans.size(); ++i) rects[i] = {spans[i].Left, spans[i].Y, spans[i].Right, spans[i].Y + 1};
  HRGN shape = ExtCreateRegion(nullptr, DWORD(data.size() * sizeof(DWORD)), region);
  // The window owns the region from here on; without one the corners stay square.
  if (shape && !SetWindowRgn(Handle(FWindow), shape, TRUE)) DeleteObject(shape);
}

void TWin32Window::Present(const TBitmap& buffer, const std::vector<TRect>& rects) {
  FBuffer = &buffer;
  if (!FWindow || !IsWindowVisible(Handle(FWindow))) return;
  HDC dc = GetDC(Handle(FWindow));
  if (!dc) return;
  for (const TRect& r0 : rects) {
    const TRect r = r0.Intersect({0, 0, buffer.Width(), buffer.Height()});
    if (!r.IsEmpty()) Blit(dc, buffer, r);
  }
  ReleaseDC(Handle(FWindow), dc);
}

void TWin32Window::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(FWindow), &ps);
  if (dc && FBuffer) {
    const TRect r = TRect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom}.Intersect(
        {0, 0, FBuffer->Width(), FBuffer->Height()});
    if (!r.IsEmpty()) Blit(dc, *FBuffer, r);
  }
  EndPaint(Handle(FWindow), &ps);
}

void TWin32Window::RestoreAndRaise() {
  if (!FWindow) return;
  const HWND h = Handle(FWindow);
  // Brought up without taking the keyboard: Focus gives it to the window
  // that ends on top, a dialog above this one, so that one activation is
  // asked for, not a race of several.
  if (IsIconic(h)) ShowWindow(h, SW_SHOWNOACTIVATE);
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Window::Focus() {
  if (!FWindow) return;
  // Allowed after a second start: the later copy has let this process come forward.
  SetForegroundWindow(Handle(FWindow));
  SetFocus(Handle(FWindow));
}

namespace {
HCURSOR CursorOf(TCursor cursor) { return LoadCursorW(nullptr, cursor == TCursor::crHandPoint ? IDC_HAND : IDC_ARROW); }
}  // namespace

void TWin32Window::SetCursor(TCursor cursor) {
  FCursor = cursor;
  POINT p;
  if (FWindow && GetCursorPos(&p) && WindowFromPoint(p) == Handle(FWindow)) ::SetCursor(CursorOf(cursor));
}

bool TWin32Window::PointerPosition(TPoint& at) {
  POINT p;
  if (!FWindow || !IsWindowVisible(Handle(FWindow)) || !GetCursorPos(&p) || WindowFromPoint(p) != Handle(FWindow))
    return false;
  ScreenToClient(Handle(FWindow), &p);
  at = {p.x, p.y};
  return true;
}

void TWin32Window::Push(TInputEvent e) {
  e.WindowId = FId;
  FEvents.Queue.push_back(std::move(e));
}

bool TWin32Window::Mouse(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  TInputEvent e;
  e.X = GET_X_LPARAM(lParam);
  e.Y = GET_Y_LPARAM(lParam);
  e.Shift = ShiftNow();
  switch (message) {
    case WM_MOUSEMOVE: e.Kind = TEventKind::MouseMove; break;
    case WM_NCMOUSEMOVE: {  // over the surface that moves the window: the form still follows the pointer
      if (wParam != HTCAPTION) return false;
      POINT p{e.X, e.Y};
      ScreenToClient(Handle(FWindow), &p);
      e.Kind = TEventKind::MouseMove;
      e.X = p.x, e.Y = p.y;
      break;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      // Held until released, also outside the window: the release comes here.
      SetCapture(Handle(FWindow));
      e.Kind = TEventKind::MouseDown;
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
      e.Kind = TEventKind::MouseUp;
      break;
    case WM_MOUSEWHEEL: {
      // Fine-grained wheels send less than a notch: whole rows only, the rest kept.
      FWheel += GET_WHEEL_DELTA_WPARAM(wParam);
      const int rows = FWheel / WHEEL_DELTA;
      FWheel -= rows * WHEEL_DELTA;
      if (rows == 0) return true;
      // The wheel's place comes on the screen, unlike the buttons'.
      POINT p{e.X, e.Y};
      ScreenToClient(Handle(FWindow), &p);
      e.Kind = TEventKind::MouseWheel;
      e.Wheel = rows;
      e.X = p.x, e.Y = p.y;
      break;
    }
    default: return false;
  }
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) e.Button = TMouseButton::mbRight;
  if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) e.Button = TMouseButton::mbMiddle;
  Push(std::move(e));
  return true;
}

std::intptr_t TWin32Window::Message(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  const HWND h = Handle(FWindow);
  switch (message) {
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcW(h, message, wParam, lParam);
      if (hit != HTCLIENT) return hit;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(h, &p);
      // The system moves the window by a press where the form says so.
      return FHitTest && FHitTest(p.x, p.y) ? HTCAPTION : HTCLIENT;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT && LOWORD(lParam) != HTCAPTION) break;
      ::SetCursor(CursorOf(FCursor));
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The virtual-key code is the game's own numbering. The system's own use
      // of Alt and F10 (the menu) and of Alt+F4 is left to the form.
      if (wParam != VK_PROCESSKEY) {
        TInputEvent e(TEventKind::KeyDown);
        e.Key = std::uint16_t(wParam);
        e.Shift = ShiftNow();
        e.Repeat = (lParam & (1 << 30)) != 0;  // the key was down already
        Push(std::move(e));
      }
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      TInputEvent e(TEventKind::KeyUp);
      e.Key = std::uint16_t(wParam);
      e.Shift = ShiftNow();
      Push(std::move(e));
      return 0;
    }
    case WM_SYSCHAR:  // no beep for Alt+letter without a menu
      return 0;
    case WM_CHAR: {
      TInputEvent e(TEventKind::Text);
      e.Text = TypedText(wchar_t(wParam));
      if (!e.Text.empty()) Push(std::move(e));
      return 0;
    }
    case WM_SIZE:
      // Its dialogs go with the minimised window and come back with it (as
      // Windows does for owned windows itself; wine leaves them on the desktop).
      if (wParam == SIZE_MINIMIZED) {
        ShowOwnedPopups(h, FALSE);
        Push(TEventKind::Minimized);
      }
      if (wParam == SIZE_RESTORED) ShowOwnedPopups(h, TRUE);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        Push(TEventKind::Activated);
        // Activated while its modal dialog shows (by a program that asks for
        // this very window): the dialog takes the activation, as the task bar
        // gives it, once this activation is over.
        if (!IsWindowEnabled(h)) PostMessageW(h, PassActivation, 0, 0);
      }
      break;
    case PassActivation:
      if (const HWND dialog = TopDialogOf(h)) SetForegroundWindow(dialog);
      return 0;
    case WM_CLOSE:  // Alt+F4 from elsewhere, the task bar's Close: the form decides
      Push(TEventKind::Close);
      return 0;
    case WM_MOVE:
      if (!IsIconic(h)) {  // a minimised window is parked far off, not moved
        RECT r;
        GetWindowRect(h, &r);
        TInputEvent e(TEventKind::Moved);
        e.X = r.left, e.Y = r.top;
        Push(std::move(e));
      }
      return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;  // the buffer covers it all
    case WM_CONTEXTMENU:  // no system menu from a right press on the surface
      return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      // The process may end as soon as this returns: the save is made here.
      if (wParam && FEvents.SessionEnds) FEvents.SessionEnds();
      return 0;
    default:
      if (Mouse(message, wParam, lParam)) return 0;
  }
  return DefWindowProcW(h, message, wParam, lParam);
}
