// The one-copy rule on Windows: a named mutex per user, which the system
// releases when the process ends however it ends, and a registered window
// message that a later copy sends to the first copy's request window (a
// message-only window of its own class), answered while the first copy's loop
// takes its messages. A taken request sets an event, which the loop's wait
// watches.
#include "platform/os/OneCopy.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <vector>

#include "platform/os/win32/Wide.h"

namespace {
// The name of the mutex and of the message.
constexpr wchar_t InstanceName[] = L"plumbobbbbjklaewt";
// The class of the window that takes the requests.
constexpr wchar_t RequestWindowClass[] = L"PlumboRequest";
// What the window answers when its copy took the request.
constexpr LRESULT RequestTaken = 0x504C4D42;

// The user's security identifier as text ("S-1-5-21-..."), or the user's
// name where that cannot be had: the mutex is the user's own.
std::wstring UserKey() {
  std::wstring key;
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
    wchar_t* sid = nullptr;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
      key = sid;
      LocalFree(sid);
    }
    CloseHandle(token);
  }
  if (key.empty()) {
    wchar_t name[257];
    DWORD length = 257;
    if (GetUserNameW(name, &length)) key = name;
  }
  // A backslash would name a namespace.
  std::replace(key.begin(), key.end(), L'\\', L'_');
  return key;
}

bool Owned(DWORD wait) { return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED; }

// The message's number, the same in every process of the session.
UINT RequestMessage() {
  static const UINT message = RegisterWindowMessageW(InstanceName);
  return message;
}
}  // namespace

struct TInstanceGuard::TState {
  ~TState() {
    if (Window) DestroyWindow(Window);
    if (Event) CloseHandle(Event);
    if (!Mutex) return;
    if (Holding) ReleaseMutex(Mutex);
    CloseHandle(Mutex);
  }

  // The first copy: holding the mutex, it takes requests from now on.
  void BecomeFirst() {
    Holding = Listening = true;
    static const bool registered = [] {
      WNDCLASSEXW c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = Procedure;
      c.hInstance = GetModuleHandleW(nullptr);
      c.lpszClassName = RequestWindowClass;
      return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return;
    Event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Window = CreateWindowExW(0, RequestWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (Window) SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != RequestMessage() || !self) return DefWindowProcW(window, message, wParam, lParam);
    if (!self->Listening) return 0;
    self->Requested = true;
    if (self->Event) SetEvent(self->Event);
    return RequestTaken;
  }

  HANDLE Mutex = nullptr;
  bool Holding = false;    // this is the first copy: the mutex is ours
  bool Listening = false;  // and requests are answered
  bool Requested = false;  // a request came since the last TakeRestoreRequest
  HWND Window = nullptr;   // takes the requests
  HANDLE Event = nullptr;  // set while a request waits
};

TInstanceGuard::TInstanceGuard() : TInstanceGuard(TInstancePlace{}) {}

TInstanceGuard::TInstanceGuard(TInstancePlace place) : FPlace(std::move(place)), F(std::make_unique<TState>()) {
  // The session's own namespace: each user's session has its own game.
  if (FPlace.Dir.empty()) FPlace.Dir = "Local\\" + Narrow(InstanceName) + "-" + Narrow(UserKey());
}

TInstanceGuard::~TInstanceGuard() = default;

void TInstanceGuard::AddProblem(const std::string& problem) {
  FPlace.Problem += (FPlace.Problem.empty() ? "" : "; ") + problem;
}

bool TInstanceGuard::Acquire() {
  F->Mutex = CreateMutexW(nullptr, FALSE, Widen(FPlace.Dir).c_str());
  if (!F->Mutex) {
    AddProblem("the one-copy mutex " + FPlace.Dir + " cannot be made (error " + std::to_string(GetLastError()) +
               "); this copy runs without the rule");
    return true;
  }
  // Taken over from a copy that ended without letting it go, too.
  if (!Owned(WaitForSingleObject(F->Mutex, 0))) return false;
  F->BecomeFirst();
  return true;
}

TRestoreAnswer TInstanceGuard::SendRestoreRequest() {
  TRestoreAnswer answer;
  const ULONGLONG deadline = GetTickCount64() + RestoreWaitMs;
  const UINT message = RequestMessage();
  for (;;) {
    // Every request window on this desktop is asked until one answers: only
    // the first copy's takes it. A hung one is passed over, and no window
    // keeps this copy longer than the time left.
    for (HWND w = nullptr; (w = FindWindowExW(HWND_MESSAGE, w, RequestWindowClass, nullptr));) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == GetCurrentProcessId()) continue;
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) break;
      // The player started this copy: the first one may come to the front.
      AllowSetForegroundWindow(pid);
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(w, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, UINT(deadline - now), &result) &&
          LRESULT(result) == RequestTaken) {
        answer.Kind = TRestoreAnswer::Answered;
        answer.Pid = int(pid);
        return answer;
      }
      answer.Pid = int(pid);
    }
    // No answer yet: the first copy is still starting, or ending. Its mutex
    // comes to this copy the moment it ends.
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    if (F->Mutex && Owned(WaitForSingleObject(F->Mutex, DWORD(std::min<ULONGLONG>(deadline - now, 100))))) {
      F->BecomeFirst();
      answer.Kind = TRestoreAnswer::NowFirst;
      return answer;
    }
  }
  answer.Kind = TRestoreAnswer::Silent;
  return answer;
}

TWakeSource TInstanceGuard::RequestSource() const {
  return F->Listening && F->Event ? reinterpret_cast<TWakeSource>(F->Event) : NoWakeSource;
}

bool TInstanceGuard::TakeRestoreRequest() {
  const bool requested = F->Requested;
  F->Requested = false;
  if (F->Event) ResetEvent(F->Event);
  return requested;
}

void TInstanceGuard::StopListening() {
  F->Listening = false;
  F->Requested = false;
  if (F->Event) ResetEvent(F->Event);
}
