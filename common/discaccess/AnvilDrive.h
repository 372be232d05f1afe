#pragma once

#include "common/discaccess/Anvil.h"

namespace common::anvil::wx {

class CAnvilDisc;

// One drive of the engine's list: its index, name and path from the enumeration, the engine
// drive opened on first need and the disc object of the medium, kept until closeDisc, so a
// medium change shows only after the disc was closed. Borrows the instance of its CAnvil. GUI
// thread.
class CAnvilDrive : public CAnvilBase, public IDrive {
public:
    CAnvilDrive(const PelkEntryPoints& api, PELK_HANDLE instance, std::int32_t index);
    ~CAnvilDrive() override;
    CAnvilDrive(const CAnvilDrive&) = delete;
    CAnvilDrive& operator=(const CAnvilDrive&) = delete;

    // Name and path as the enumeration read them.
    void setIdentity(const wxString& name, const wxString& path);

    vanto::P<IDisc> getDisc() override;
    vanto::P<IDataDisc> getDataDisc() override;
    void closeDisc() override;
    wxString getPath() const override { return m_path; }
    wxString getDevicePath() const override { return m_path; }
    wxString getDisplayName() const override;
    bool openTray() override;
    bool closeTray() override;

    // Releases the disc object and the engine drive; both are made again on the next need.
    void closeHandles();

private:
    // The engine drive, opened on first call; null when the engine cannot open it.
    PELK_HANDLE openedDrive();
    // The cached disc, made when there is none; dataOnly makes a new one a data disc.
    vanto::P<CAnvilDisc> cachedDisc(bool dataOnly);

    std::int32_t m_index;
    wxString m_name;
    wxString m_path;
    CPelkHandle m_drive;
    vanto::P<CAnvilDisc> m_disc;
};

}  // namespace common::anvil::wx
