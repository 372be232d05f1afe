/*
 * Swaps the application's project and image creator for a manager's pair and later puts them back.
 * Both directions clear the current drive before the pair changes.
 */
#include "kelvad/app/ProjectAndDiscImageSyncer.h"

#include "kelvad/app/KelvadApp.h"

namespace {

// The saved pair handed back to the application.
class CSavedPair : public IProjectAndDiscImageCreatorProvider {
public:
    CSavedPair(vorx::Ref<vorx::IProject> project, vorx::Ref<vorx::IInterface> creator)
        : m_project(std::move(project)), m_creator(std::move(creator)) {}
    vorx::Ref<vorx::IProject> GetProject() override { return m_project; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return m_creator; }

private:
    vorx::Ref<vorx::IProject> m_project;
    vorx::Ref<vorx::IInterface> m_creator;
};

}  // namespace

void CProjectAndDiscImageSyncer::Init() {
    m_project = {};
    m_creator = {};
}

void CProjectAndDiscImageSyncer::TakeOver(IProjectManager& manager) {
    const SProjectState& state = m_app.GetProjectState();
    // Both references must be copied before UseProjectAndImageCreatorOf replaces the application's
    // pair.
    m_project = state.engineProject;
    m_creator = state.imageCreator;
    m_app.SetCurrentDrive({});
    m_app.UseProjectAndImageCreatorOf(manager);
    manager.SetSavedReference(m_creator);
}

void CProjectAndDiscImageSyncer::GiveBack(IProjectManager& manager) {
    // Init at the end empties the saved pair, so a second GiveBack without a new TakeOver returns
    // here and leaves the current project alone.
    if (!IsHolding()) {
        return;
    }
    m_app.SetCurrentDrive({});
    CSavedPair saved(m_project, m_creator);
    m_app.UseProjectAndImageCreator(saved);
    manager.SetSavedReference({});
    Init();
    m_app.PrepareDataWrite();
}
