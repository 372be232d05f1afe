#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "common/discaccess/DiscAccessInterfaces.h"
#include "common/discaccess/PelkEntryPoints.h"
#include "vanto/core/Object.h"

namespace common::anvil::wx {

class CAnvilDrive;
class CDataProject;

// The engine instance and entry points shared by the wrapper's objects. The CAnvil object owns
// the instance; drives and discs borrow it and must not outlive the CAnvil that made them.
class CAnvilBase : public vanto::CObject {
public:
    CAnvilBase(const PelkEntryPoints& api, PELK_HANDLE instance)
        : m_api(&api), m_instance(instance) {}

    const PelkEntryPoints& api() const { return *m_api; }
    PELK_HANDLE instance() const { return m_instance; }

protected:
    void setInstance(PELK_HANDLE instance) { m_instance = instance; }

private:
    const PelkEntryPoints* m_api;
    PELK_HANDLE m_instance;
};

// One module's access to the disc-access engine: the engine instance, the drive list in the
// engine's order, the engine's error texts and data projects. Made by the module at start-up,
// lives as long as the module; GUI thread. create shows the engine's reason in a message box
// when the engine refuses an instance.
class CAnvil : public CAnvilBase, public IDiscAccess {
public:
    CAnvil() : CAnvil(pelkEntryPoints()) {}
    explicit CAnvil(const PelkEntryPoints& api);
    ~CAnvil() override;
    CAnvil(const CAnvil&) = delete;
    CAnvil& operator=(const CAnvil&) = delete;

    // Opens the engine instance; on failure shows the engine's reason and keeps none.
    bool create();
    // Appends the engine's drives to the list; answers whether the enumeration succeeded.
    // Called while isEnumerated is false (the list is never cleared).
    bool enumerateDrives();
    vanto::P<IDataProject> createDataProject() const;
    // The text of the engine's last error on this thread.
    wxString getLastErrorText() const;
    // The text of the engine's last error in a modal box with an OK button.
    void showLastError() const;

    std::int32_t getDriveCount() override;
    vanto::P<IDrive> getDrive(std::int32_t index) override;
    vanto::P<IDrive> findDrive(const wxString& path) override;
    void closeDrives() override;
    bool isEnumerated() const override { return m_enumerated; }

private:
    void enumerateWhenNeeded();

    bool m_enumerated = false;
    std::vector<vanto::P<CAnvilDrive>> m_drives;
};

}  // namespace common::anvil::wx
