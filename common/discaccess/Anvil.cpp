/*
 * Opens the disc engine and presents its drives as objects that callers find by index or path.
 * create() has to succeed first, because enumeration and the drive objects work on the instance it
 * stores. The list is filled on the first lookup and then reused.
 */
#include "common/discaccess/Anvil.h"

#include <wx/msgdlg.h>

#include "common/discaccess/AnvilDrive.h"
#include "common/discaccess/AnvilErrors.h"
#include "common/discaccess/DataProject.h"
#include "wxutil/Localize.h"

namespace common::anvil::wx {

CAnvil::CAnvil(const PelkEntryPoints& api) : CAnvilBase(api, nullptr) {}

CAnvil::~CAnvil() {
    // The drives were built on the engine instance, so the list lets go of them before the
    // instance is released.
    m_drives.clear();
    if (instance() != nullptr) {
        api().release(instance());
    }
}

bool CAnvil::create() {
    setInstance(api().create(PELK_API_VERSION));
    if (instance() == nullptr) {
        showLastError();
        return false;
    }
    return true;
}

bool CAnvil::enumerateDrives() {
    m_enumerated = api().enumerateDrives(instance()) != 0;
    if (!m_enumerated) {
        return false;
    }
    // The count is asked again after every drive.
    for (std::int32_t index = 0; index < api().getDriveCount(instance()); ++index) {
        const CPelkHandle drive(api(), api().openDrive(instance(), index));
        auto object = vanto::newObject<CAnvilDrive>(api(), instance(), index);
        // A drive that cannot be opened is still listed, only without name and path, so list
        // positions keep matching the engine's indexes.
        if (drive) {
            object->setIdentity(fromEngineText(api().driveGetName(drive.get())),
                                fromEngineText(api().driveGetPath(drive.get())));
        }
        m_drives.push_back(std::move(object));
    }
    return m_enumerated;
}

vanto::P<IDataProject> CAnvil::createDataProject() const {
    return vanto::newObject<CDataProject>();
}

wxString CAnvil::getLastErrorText() const {
    return errorTextOf(api().getLastError());
}

void CAnvil::showLastError() const {
    wxString title;
    wxutil::lookupWxText(title, u"common.anvil.wx.Error.Title", u"Error");
    wxMessageBox(getLastErrorText(), title, wxOK | wxCENTRE, nullptr);
}

void CAnvil::enumerateWhenNeeded() {
    // A failed enumeration leaves the flag false, so the next lookup tries again.
    if (!m_enumerated) {
        enumerateDrives();
    }
}

std::int32_t CAnvil::getDriveCount() {
    enumerateWhenNeeded();
    return static_cast<std::int32_t>(m_drives.size());
}

vanto::P<IDrive> CAnvil::getDrive(std::int32_t index) {
    enumerateWhenNeeded();
    // An index outside the list gives an empty pointer, as does an unknown path in findDrive.
    if (index < 0 || static_cast<size_t>(index) >= m_drives.size()) {
        return {};
    }
    return m_drives[static_cast<size_t>(index)];
}

vanto::P<IDrive> CAnvil::findDrive(const wxString& path) {
    enumerateWhenNeeded();
    for (const vanto::P<CAnvilDrive>& drive : m_drives) {
        if (drive->getPath().CmpNoCase(path) == 0) {
            return drive;
        }
    }
    return {};
}

void CAnvil::closeDrives() {
    for (const vanto::P<CAnvilDrive>& drive : m_drives) {
        drive->closeHandles();
    }
}

}  // namespace common::anvil::wx
