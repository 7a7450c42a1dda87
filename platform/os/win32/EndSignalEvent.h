#pragma once
// What the Windows message loop waits on beside its windows for the console's
// end requests (Ctrl+C, Ctrl+Break, the console window closed): see
// EndSignals.h for how a request is taken.

// A manual-reset event HANDLE, signalled while a request is pending; valid
// after CatchEndSignals(). TakeEndSignal() resets it.
void* EndSignalEvent();
// The loop calls this once the save that a request asked for is done (or
// failed). A console that is closing kills the process as soon as its handler
// returns, so the handler waits for this before it does.
void EndSignalSaved();
