#pragma once
// The disc-image project of the engine: an image file chosen as its source, and the virtual
// disc of that image in the kind its components call for.

#include "isobrowser/Engine.h"

namespace pelk2::utils {

class IDisc;

class IProject : public virtual vanto::IBase {
public:
    // true when the engine reads the image; the URI is kept either way.
    virtual bool setSourceDiscImageFile(const vanto::P<vanto::IURI>& image) = 0;
    // A data, audio or mixed disc; null when there is no disc or it has neither component.
    virtual vanto::P<IDisc> getVirtualDisc() = 0;
    virtual PELK_HANDLE getHandle() = 0;
};

class CProject : public vanto::CObject, public IProject {
public:
    // Takes a reference of its own on project.
    explicit CProject(PELK_HANDLE project);
    ~CProject() override;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    bool setSourceDiscImageFile(const vanto::P<vanto::IURI>& image) override;
    vanto::P<IDisc> getVirtualDisc() override;
    PELK_HANDLE getHandle() override { return m_project; }
    const vanto::P<vanto::IURI>& getSourceUri() const { return m_sourceUri; }

private:
    vanto::P<vanto::IURI> m_sourceUri;
    PELK_HANDLE m_project;
};

}  // namespace pelk2::utils
