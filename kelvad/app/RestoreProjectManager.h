#pragma once
// The restore manager as the application sees project managers (project type 16): a source
// named on the command line or opened as a file becomes the backup file to open, the stages
// are the manager's steps, and its location is the backup file. The manager itself belongs to
// the application object (CKelvadApp::GetRestoreBackupManager). GUI thread.

#include <string>

#include "kelvad/app/ProjectManagers.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/support/TextHelpers.h"

class CRestoreProjectManager final : public IProjectManager {
public:
    explicit CRestoreProjectManager(CRestoreBackupManager& manager) : m_manager(manager) {}

    std::string GetLocationText() override { return wstringToUtf8(m_manager.GetSourcePath()); }
    void AddSource(const std::string& path) override {
        m_manager.SetSourcePath(utf8ToWstring(path));
    }
    int GetStage() override { return m_manager.GetState(); }
    void SetStage(int stage) override { m_manager.SetStep(stage); }

private:
    CRestoreBackupManager& m_manager;
};
