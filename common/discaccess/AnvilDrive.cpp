/*
 * Opens an engine drive and its disc on first need and keeps both for later calls. Disc requests
 * go through cachedDisc, which picks the audio or data class when it makes the object, and the
 * tray calls share the same opened drive. closeDisc drops just the disc, closeHandles the drive as
 * well.
 */
#include "common/discaccess/AnvilDrive.h"

#include "common/discaccess/AnvilDisc.h"
#include "vanto/core/Cast.h"
#include "wxutil/Localize.h"

namespace common::anvil::wx {

CAnvilDrive::CAnvilDrive(const PelkEntryPoints& api, PELK_HANDLE instance, std::int32_t index)
    : CAnvilBase(api, instance), m_index(index) {}

CAnvilDrive::~CAnvilDrive() {
    // The disc is let go before the drive it was opened from; closeHandles keeps the same order.
    m_disc = nullptr;
    m_drive.reset();
}

void CAnvilDrive::setIdentity(const wxString& name, const wxString& path) {
    m_name = name;
    m_path = path;
}

PELK_HANDLE CAnvilDrive::openedDrive() {
    // A failed open leaves m_drive empty, so the next call tries again.
    if (!m_drive) {
        m_drive = CPelkHandle(api(), api().openDrive(instance(), m_index));
    }
    return m_drive.get();
}

vanto::P<CAnvilDisc> CAnvilDrive::cachedDisc(bool dataOnly) {
    // A cached disc is returned whatever dataOnly says; the flag counts again after closeDisc or
    // closeHandles.
    if (m_disc) {
        return m_disc;
    }
    const PELK_HANDLE drive = openedDrive();
    if (drive == nullptr) {
        return {};
    }
    CPelkHandle disc(api(), api().driveOpenDisc(drive));
    if (!disc) {
        return {};
    }
    bool audio = false;
    if (!dataOnly) {
        const std::int32_t count = api().discGetComponentCount(disc.get());
        // The search stops at the first audio component, so a disc with both audio and data parts
        // becomes an audio disc here, but a data disc when dataOnly skipped the search.
        for (std::int32_t index = 0; index < count && !audio; ++index) {
            audio = api().discGetComponentType(disc.get(), index) == PELK_COMPONENT_AUDIO;
        }
    }
    if (audio) {
        m_disc = vanto::newObject<CAnvilAudioDisc>(api(), instance(), std::move(disc), m_path);
    } else {
        m_disc = vanto::newObject<CAnvilDataDisc>(api(), instance(), std::move(disc), m_path);
    }
    return m_disc;
}

vanto::P<IDisc> CAnvilDrive::getDisc() {
    return cachedDisc(false);
}

vanto::P<IDataDisc> CAnvilDrive::getDataDisc() {
    return vanto::P<IDataDisc>(vanto::interfaceCast<IDataDisc>(cachedDisc(true)));
}

void CAnvilDrive::closeDisc() {
    m_disc = nullptr;
}

wxString CAnvilDrive::getDisplayName() const {
    wxString text;
    wxutil::lookupWxText(text, u"common.anvil.wx.CAnvilDrive.DisplayName",
                         u"Drive %DRIVEPATH% [%DRIVENAME%]");
    // With the English text, path /dev/sr0 and name ABC give "Drive /dev/sr0 [ABC]".
    text.Replace(wxS("%DRIVEPATH%"), m_path);
    text.Replace(wxS("%DRIVENAME%"), m_name);
    return text;
}

bool CAnvilDrive::openTray() {
    const PELK_HANDLE drive = openedDrive();
    return drive != nullptr && api().driveOpenTray(drive) == 1;
}

bool CAnvilDrive::closeTray() {
    const PELK_HANDLE drive = openedDrive();
    return drive != nullptr && api().driveCloseTray(drive) == 1;
}

void CAnvilDrive::closeHandles() {
    m_disc = nullptr;
    m_drive.reset();
}

}  // namespace common::anvil::wx
