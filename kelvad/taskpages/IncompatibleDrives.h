#pragma once
// The warning about incompatible virtual drives: once per start, after the main window has
// shown, the drives that the drive-access library lists as incompatible virtual drives are
// named in one message with an exclamation icon, and each of them is marked as ignored in the
// library's list. No message when there is none.
//
// CDrivesManager holds nothing but the application it shows the message through; it lives
// for one call of the main window's post-show work. GUI thread.

#include <cstdint>

#include <wx/string.h>

class CKelvadApp;

namespace zubspti {
class CWmiCDRom;
}

class CDrivesManager {
public:
    explicit CDrivesManager(CKelvadApp& app) : m_app(app) {}
    virtual ~CDrivesManager() = default;
    CDrivesManager(const CDrivesManager&) = delete;
    CDrivesManager& operator=(const CDrivesManager&) = delete;

    // The drives in the library's list.
    virtual std::int32_t GetWmiCDRomCount() const;
    // The library's drive object at index (the library keeps it); null when there is none.
    virtual zubspti::CWmiCDRom* GetWmiCDRomObject(std::int32_t index) const;
    // Shows the warning when the list holds incompatible virtual drives.
    void ReportIncompatibleVirtualDrives() const;
    // The warning's text naming the incompatible virtual drives, each of which it marks as
    // ignored in the library's list; empty when there is none.
    wxString CollectIncompatibleDrives() const;

private:
    CKelvadApp& m_app;
};

// Reads the machine's drives into the library's list and installs the warning into the main
// window's post-show work. Called once by the program before the GUI starts.
void InstallIncompatibleDriveWarning();
