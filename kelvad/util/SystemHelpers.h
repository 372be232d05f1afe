#pragma once
// Switching the computer off after a job, and the version test of the system layer.

// Asks the login manager to switch the computer off; true when it accepted. Each failure goes
// to the run report ("shutDown - error in exitwindowsex: " and the Win32 code: 5 when the user
// may not, 1 otherwise) and gives false: the computer keeps running.
bool shutDown();
// Whether the system layer offers the behaviour of Windows Vista and later (it always does).
bool isVistaOrLater();
