#pragma once

#include "common/discaccess/DiscAccessInterfaces.h"
#include "vanto/core/Object.h"

namespace common::anvil::wx {

// A project with the type handed to the engine (0, the start, leaves the engine's default).
// GUI thread.
class CProject : public vanto::CObject, public virtual IProject {
public:
    void setType(std::int32_t type) override { m_type = type; }
    std::int32_t getType() const override { return m_type; }

private:
    std::int32_t m_type = 0;
};

// A data project: one data volume, made with the project, that a writer puts on a disc.
class CDataProject : public CProject, public IDataProject {
public:
    CDataProject();

    vanto::P<CDataVolume> getVolume() const override { return m_volume; }

private:
    vanto::P<CDataVolume> m_volume;
};

}  // namespace common::anvil::wx
