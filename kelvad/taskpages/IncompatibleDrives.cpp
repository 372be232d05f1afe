/*
 * Finds the virtual drives in the drive library's list, marks them as ignored and names them in
 * one warning. The install function reads the list first and then registers a callback; the
 * callback makes a short-lived manager that collects the names and shows the message.
 */
#include "kelvad/taskpages/IncompatibleDrives.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/VirtualDriveCheck.h"
#include "wxutil/WxText.h"
#include "zub_spti/DriveList.h"

std::int32_t CDrivesManager::GetWmiCDRomCount() const {
    return zubspti::GetWmiCDRomCount();
}

zubspti::CWmiCDRom* CDrivesManager::GetWmiCDRomObject(std::int32_t index) const {
    return zubspti::GetWmiCDRomObject(index);
}

wxString CDrivesManager::CollectIncompatibleDrives() const {
    wxString list;
    const std::int32_t count = GetWmiCDRomCount();
    for (std::int32_t index = 0; index < count; ++index) {
        // A counted drive without an object is passed over.
        const zubspti::CWmiCDRom* const drive = GetWmiCDRomObject(index);
        if (!drive || drive->GetState() != zubspti::kStateVirtual) {
            continue;
        }
        // The display name goes into the message and also serves as the key for FindDrive.
        const std::string name = zubspti::driveDisplayName(drive->GetName());
        list += wxString::FromUTF8(name) + "\n";
        drive->SetIgnored(1, drive->FindDrive(name));
    }
    // The empty result is the caller's sign to show no message.
    if (list.empty()) {
        return {};
    }
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"CDrivesManager.ProblematicDrives"),
                         vanto::String(u"One or more incompatible virtual drives were found.\n"
                                       u"These drives were ignored:\n\n %PROBLEMDRIVES%"));
    // Each name ends with a line break, so two drives give "A\nB\n" here.
    text.Replace("%PROBLEMDRIVES%", list, true);
    return text;
}

void CDrivesManager::ReportIncompatibleVirtualDrives() const {
    const wxString text = CollectIncompatibleDrives();
    if (!text.empty()) {
        m_app.ShowMessageNoCaption(text, CKelvadApp::kMbIconWarning);
    }
}

void InstallIncompatibleDriveWarning() {
    // The list must be filled before the callback counts it.
    zubspti::InitWmiDrives();
    setVirtualDriveCheck(
        [](CKelvadApp& app) { CDrivesManager(app).ReportIncompatibleVirtualDrives(); });
}
