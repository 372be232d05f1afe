#pragma once
// A small cover editor for tests and for trying the host: a wizard of five steps (target,
// content, front cover, back cover, print) with plain wx controls inside the host's page, the
// imported content listed on the content step, and the project kept in a small text file.
// Installed with installTestCoverEditor; GUI thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ced/ContentProvider.h"
#include "ced/EmbeddedCoverEditor.h"
#include "ced/ParentApplication.h"

class wxPanel;
class wxSizeEvent;
class wxWindow;

namespace ced::testmodule {

class CTestWizard;

// What the test editors share with the test: the answers they give and what they were told.
struct STestCoverModule {
    // Answers of init, downloadTheme, askSaveChanges and goNext.
    bool initSucceeds = true;
    bool themeInstalled = false;
    bool maySaveChanges = true;
    bool refuseNext = false;

    // What the last editor was told.
    IParentApplication* host = nullptr;
    std::map<std::string, std::u16string> settings;
    std::map<std::u16string, std::u16string> themeTexts;
    vanto::P<graphics::IShowMessageProvider> messages;
    bool skinProviderSet = false;
    std::vector<std::string> calls;
    std::vector<int> menuCommands;
    int editorsMade = 0;
    int themeDownloads = 0;
    // The wizard open now (none when closed).
    CTestWizard* wizard = nullptr;
};

// Installs the test editor as the cover editor module and answers its shared state.
std::shared_ptr<STestCoverModule> installTestCoverEditor();

class CTestWizard : public IEmbeddedWizard {
public:
    // The fixed names of the steps, in order.
    static const std::vector<std::u16string>& stepNames();

    CTestWizard(std::shared_ptr<STestCoverModule> module, IParentApplication& host,
                const IContentProvider* current, const IContentProvider* last);
    ~CTestWizard() override;
    CTestWizard(const CTestWizard&) = delete;
    CTestWizard& operator=(const CTestWizard&) = delete;

    bool openProject(const std::u16string& path) override;
    bool newProject(bool force) override;
    void requestNewProject() override { newProject(false); }
    bool saveProject(const std::u16string& path) override;
    void attach(IParentFrame& frame) override;
    void detach() override;
    bool goNext() override;
    void goBack() override;
    bool canGoNext() const override { return m_step >= 0 && !m_module->refuseNext; }
    bool isLastPage() const override;
    bool isFirstPage() const override { return m_step == 0; }
    int getCurrentPageIndex() const override { return m_step; }
    int getEnabledPageCount() const override;
    std::u16string getCurrentPageName() const override;
    void showPageHelp() override;
    bool askSaveChanges() override { return m_module->maySaveChanges; }
    void setFlags(int flags) override { m_flags = flags; }

    // Goes to a step by itself, as a link inside the wizard would, and tells the frame.
    void jumpTo(int step);
    // Marks the project changed, as an edit would.
    void edit();

    int flags() const { return m_flags; }
    const IContentProvider* currentProvider() const { return m_current; }
    const IContentProvider* lastProvider() const { return m_last; }
    IParentFrame* frame() const { return m_frame; }
    // The content the project imported: its title and one display name per item.
    const std::u16string& importedTitle() const { return m_title; }
    const std::vector<std::u16string>& importedItems() const { return m_items; }
    bool wasDetached() const { return m_detached; }
    // The panel of the current step (none while not attached).
    wxWindow* currentStepWindow() const;

private:
    void importContent();
    void buildWindows();
    void showStep();
    void fitToFrame(wxSizeEvent& event);

    std::shared_ptr<STestCoverModule> m_module;
    IParentApplication& m_host;
    const IContentProvider* m_current;
    const IContentProvider* m_last;
    IParentFrame* m_frame = nullptr;
    wxWindow* m_frameWindow = nullptr;
    wxPanel* m_panel = nullptr;
    std::vector<wxPanel*> m_steps;
    int m_step = -1;
    int m_flags = 0;
    bool m_detached = false;
    std::u16string m_title;
    std::vector<std::u16string> m_items;
};

}  // namespace ced::testmodule
