#pragma once
// The engine objects of a project the task pages write beside the application's own: a data
// project with its disc-image creator and program-side volume, and the space a medium offers it.

#include <cstdint>

#include "kelvad/taskpages/ProjectEngine.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

class CKelvadApp;

// Built empty (no objects, estimate 0, no disc type); its owner calls Create or Recreate.
// GUI thread only; raises nothing.
class CProjectData {
public:
    // app is asked for its objects by a subclass that uses the application's project.
    CProjectData(SProjectEngine engine, CKelvadApp* app);
    virtual ~CProjectData();
    CProjectData(const CProjectData&) = delete;
    CProjectData& operator=(const CProjectData&) = delete;

    // Whether the application's current project, creator and volume are taken instead of a
    // project of our own.
    virtual bool UseApplicationProject() const { return false; }

    // Makes the objects that are missing (or takes the application's); true.
    bool Create();
    // Lets every object go and makes them anew; true.
    bool Recreate();
    void ResetEstimate();
    // The bytes the medium of the last Estimate offers the project, with its disc type.
    virtual void Estimate(vorx::IInterface* drive);
    std::int64_t GetSpaceEstimate() const { return m_estimate; }
    std::int32_t GetDiscType() const { return m_discType; }

    // Each with a reference; none while missing.
    vorx::Ref<vorx::IInterface> GetVolume() const { return m_volume; }
    vorx::Ref<vorx::IInterface> GetProject() const { return m_project; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() const { return m_creator; }

protected:
    // What a medium offers, as an Estimate found it.
    void SetEstimate(std::int64_t bytes, std::int32_t discType) {
        m_estimate = bytes;
        m_discType = discType;
    }

private:
    void Release();

    SProjectEngine m_engine;
    CKelvadApp* m_app;
    vorx::Ref<vorx::IInterface> m_creator;
    vorx::Ref<vorx::IInterface> m_project;
    vorx::Ref<vorx::IInterface> m_volume;
    std::int64_t m_estimate = 0;
    std::int32_t m_discType = -1;
};
