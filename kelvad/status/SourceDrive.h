#pragma once
// What the pages that read the source disc (the copy's read page, the dump page) do with it when
// they are left.

class CKelvadApp;

// Forward: the source drive's tray is unlocked and opened, so the user can take the disc out.
// Backward: the application's drive state is reset for the page before. GUI thread.
void releaseSourceDrive(CKelvadApp& app, bool forward);
