#pragma once

#include "kelvad/app/PageParts.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

class CKelvadApp;

// Keeps the application's project and disc-image creator while a manager's pair stands in for
// them (the encrypted disc writes its own project): TakeOver saves the application's pair and
// makes the manager's current, GiveBack restores the saved pair. Made by the encrypted disc's
// add-files page and shared with the callback of its options page. GUI thread only.
class CProjectAndDiscImageSyncer : public IProjectAndDiscImageSyncer {
public:
    explicit CProjectAndDiscImageSyncer(CKelvadApp& app) : m_app(app) {}

    void Init() override;
    // The manager is told the saved creator (its previous one).
    void TakeOver(IProjectManager& manager) override;
    // Also tells the manager that there is no previous creator, and lets the application
    // prepare the data write of its own project again.
    void GiveBack(IProjectManager& manager) override;

    bool IsHolding() const { return m_project && m_creator; }

private:
    CKelvadApp& m_app;
    vorx::Ref<vorx::IProject> m_project;
    vorx::Ref<vorx::IInterface> m_creator;
};
