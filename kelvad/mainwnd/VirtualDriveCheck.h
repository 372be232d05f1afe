#pragma once
// The start-up warning about incompatible virtual drives, as the main window's post-show work
// runs it (after the problem-filter check, before a drive enumeration problem is reported).
// The task pages install it; without one, nothing is checked. GUI thread.

#include <functional>

class CKelvadApp;

using VirtualDriveCheck = std::function<void(CKelvadApp& app)>;

// Installs the check (an empty function removes it).
void setVirtualDriveCheck(VirtualDriveCheck check);
// Runs the installed check, if any.
void checkVirtualDrives(CKelvadApp& app);
