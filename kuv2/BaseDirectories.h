#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace kuv2::common {

// Four folders of the media framework: the temporary folder and three further ones (B, C, D)
// that are stored and handed out only. Getters give a reference (empty when unset); setters
// store a clone of the URI, so later changes of the caller's URI do not reach the folder.
// No lock: filled before it is shared.
class IBaseDirectories : public virtual vanto::IBase {
public:
    virtual vanto::P<vanto::IURI> getTempFolder() = 0;
    virtual void setTempFolder(const vanto::P<vanto::IURI>& uri) = 0;
    virtual vanto::P<vanto::IURI> getFolderB() = 0;
    virtual void setFolderB(const vanto::P<vanto::IURI>& uri) = 0;
    virtual vanto::P<vanto::IURI> getFolderC() = 0;
    virtual void setFolderC(const vanto::P<vanto::IURI>& uri) = 0;
    virtual vanto::P<vanto::IURI> getFolderD() = 0;
    virtual void setFolderD(const vanto::P<vanto::IURI>& uri) = 0;
};

// The framework's folders; the temporary folder starts as the system's temporary folder.
class CBaseDirectories : public IBaseDirectories, public vanto::CObject {
public:
    CBaseDirectories();

    vanto::P<vanto::IURI> getTempFolder() override { return m_temp; }
    void setTempFolder(const vanto::P<vanto::IURI>& uri) override { m_temp = cloneOf(uri); }
    vanto::P<vanto::IURI> getFolderB() override { return m_folderB; }
    void setFolderB(const vanto::P<vanto::IURI>& uri) override { m_folderB = cloneOf(uri); }
    vanto::P<vanto::IURI> getFolderC() override { return m_folderC; }
    void setFolderC(const vanto::P<vanto::IURI>& uri) override { m_folderC = cloneOf(uri); }
    vanto::P<vanto::IURI> getFolderD() override { return m_folderD; }
    void setFolderD(const vanto::P<vanto::IURI>& uri) override { m_folderD = cloneOf(uri); }

private:
    static vanto::P<vanto::IURI> cloneOf(const vanto::P<vanto::IURI>& uri) {
        return uri ? uri->clone() : nullptr;
    }

    vanto::P<vanto::IURI> m_temp;
    vanto::P<vanto::IURI> m_folderB;
    vanto::P<vanto::IURI> m_folderC;
    vanto::P<vanto::IURI> m_folderD;
};

}  // namespace kuv2::common
