#pragma once
// Requests from outside to end the program: SIGTERM (logout, kill), SIGINT
// (Ctrl+C) and SIGHUP (the terminal that started it was closed). Each becomes
// one quit event of the loop, so the game ends the ordinary way and saves.

// Installs the handlers. A signal the parent set to be ignored (nohup) stays
// ignored. Call before the display is opened; safe to call again.
void CatchEndSignals();
// Readable while a request is pending: the loop waits on it beside the display.
int EndSignalFd();
// True once for any number of requests that came since the last call.
bool TakeEndSignal();
