#pragma once
// The one-copy rule's request between copies on Windows. A later copy sends a
// registered window message to the windows of the game's class on its desktop;
// the first copy's window procedure takes it and answers RestoreRequestTaken.
#include <cstdint>

// The window class of every window of the game.
inline constexpr wchar_t GameWindowClass[] = L"Plumbo";
// What a window answers when its copy took the request.
inline constexpr std::intptr_t RestoreRequestTaken = 0x504C4D42;

// The message's number, the same in every process of the session.
unsigned RestoreRequestMessage();
// For the window procedure, on that message: true when this copy takes the
// request (it is the first copy and still listening); TakeRestoreRequest then
// reports it once.
bool ReceiveRestoreRequest();
