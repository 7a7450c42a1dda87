// The one-copy rule on Windows: a named mutex per user, which the system
// releases when the process ends however it ends, and a registered window
// message that a later copy sends to the first copy's windows.
#include "platform/os/OneCopy.h"

#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <vector>

#include "platform/os/win32/RestoreRequest.h"

namespace {
// The name of the mutex and of the message.
constexpr wchar_t InstanceName[] = L"plumbobbbbjklaewt";

bool Holding = false;    // this is the first copy: the mutex is ours
bool Listening = false;  // and requests are answered
bool Requested = false;  // a request came since the last TakeRestoreRequest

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

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 0x80 ? char(c) : '?';
  return out;
}

bool Owned(DWORD wait) { return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED; }
}  // namespace

unsigned RestoreRequestMessage() {
  static const unsigned message = RegisterWindowMessageW(InstanceName);
  return message;
}

bool ReceiveRestoreRequest() {
  if (!Listening) return false;
  Requested = true;
  return true;
}

TInstanceGuard::TInstanceGuard() : TInstanceGuard(TInstancePlace{}) {}

TInstanceGuard::TInstanceGuard(TInstancePlace place) : FPlace(std::move(place)) {
  // The session's own namespace: each user's session has its own game.
  if (FPlace.Dir.empty()) FPlace.Dir = "Local\\" + Narrow(InstanceName) + "-" + Narrow(UserKey());
}

TInstanceGuard::~TInstanceGuard() {
  if (!FMutex) return;
  if (Holding) ReleaseMutex(FMutex);
  CloseHandle(FMutex);
}

void TInstanceGuard::AddProblem(const std::string& problem) {
  FPlace.Problem += (FPlace.Problem.empty() ? "" : "; ") + problem;
}

bool TInstanceGuard::Acquire() {
  const std::wstring name(FPlace.Dir.begin(), FPlace.Dir.end());
  FMutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!FMutex) {
    AddProblem("the one-copy mutex " + FPlace.Dir + " cannot be made (error " + std::to_string(GetLastError()) +
               "); this copy runs without the rule");
    return true;
  }
  // Taken over from a copy that ended without letting it go, too.
  Holding = Listening = Owned(WaitForSingleObject(FMutex, 0));
  return Holding;
}

TRestoreAnswer TInstanceGuard::SendRestoreRequest() {
  TRestoreAnswer answer;
  const ULONGLONG deadline = GetTickCount64() + RestoreWaitMs;
  const unsigned message = RestoreRequestMessage();
  for (;;) {
    // Every window of the game on this desktop is asked until one answers:
    // only the first copy's windows take it. A hung one is passed over, and no
    // window keeps this copy longer than the time left.
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, GameWindowClass, nullptr));) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (pid == GetCurrentProcessId()) continue;
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) break;
      // The player started this copy: the first one may come to the front.
      AllowSetForegroundWindow(pid);
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(w, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, UINT(deadline - now), &result) &&
          LONG_PTR(result) == RestoreRequestTaken) {
        answer.Kind = TRestoreAnswer::Answered;
        answer.Pid = int(pid);
        return answer;
      }
      answer.Pid = int(pid);
    }
    // No answer yet: the first copy is still making its window, or ending. Its
    // mutex comes to this copy the moment it ends.
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    if (Owned(WaitForSingleObject(FMutex, DWORD(std::min<ULONGLONG>(deadline - now, 100))))) {
      Holding = Listening = true;
      answer.Kind = TRestoreAnswer::NowFirst;
      return answer;
    }
  }
  answer.Kind = TRestoreAnswer::Silent;
  return answer;
}

bool TInstanceGuard::TakeRestoreRequest() {
  const bool requested = Requested;
  Requested = false;
  return requested;
}

void TInstanceGuard::StopListening() {
  Listening = false;
  Requested = false;
}
