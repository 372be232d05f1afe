#pragma once
// A small autorun module for tests and for trying the host: plain panels over the project's
// values and producers that write the disc's start files below a work folder. Installed with
// installTestModule (also its producers); GUI thread only, the producers on any thread.

#include <memory>

#include <wx/string.h>

#include "aed/Module.h"

namespace aed::testmodule {

class CTestModule;

// Installs a new test module and its producers, writing below workFolder, and answers it.
std::shared_ptr<CTestModule> installTestModule(const wxString& workFolder);
// Removes the module and its producers.
void uninstallTestModule();

class CTestModule : public IModule {
public:
    explicit CTestModule(const wxString& workFolder) : m_workFolder(workFolder) {}
    bool init(const CApp& app) override;
    CStartPage* createStartPage(wxWindow* parent) override;
    CSimplePage* createSimplePage(wxWindow* parent) override;
    CSplashPage* createSplashPage(wxWindow* parent) override;
    CEditorPage* createEditorPage(wxWindow* parent) override;

    bool isInitialised() const { return m_initialised; }
    const wxString& settingsKey() const { return m_settingsKey; }
    const wxString& workFolder() const { return m_workFolder; }

    // The tool the editor puts onto its host's tool bar, and how often its command came.
    static constexpr int kPreviewTool = 6200;
    int previews = 0;

private:
    wxString m_workFolder;
    wxString m_settingsKey;
    bool m_initialised = false;
};

}  // namespace aed::testmodule
