#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/MainPageHost.h"
#include "kelvad/app/PageFactory.h"

class CKelvadApp;
class IProjectAndDiscImageSyncer;

// The page flows of the project types: which task pages a type appends to the main window, in
// which order, with which construction values, texts and callbacks, and which page it shows
// first. Pages and callbacks are made through the registered factories on first use and kept:
// a later flow that names the same page reuses the object (the application object owns them
// through this class). GUI thread only. A flow whose page classes are not all registered is
// not available (IsAvailable) and must not be built.
class CPageFlows {
public:
    explicit CPageFlows(CKelvadApp& app);
    ~CPageFlows();

    // What the flow settled besides the pages it appended.
    struct SResult {
        // The page to show first.
        int firstShown = 0;
        // The page a module names to resume at (-1 none).
        int resumePage = -1;
    };

    // Every page and callback class the flow of the type may use is registered.
    bool IsAvailable(std::int32_t type, std::vector<std::string>* missing = nullptr) const;
    // The classes the type's flow may use (pages and callbacks) with the build's features.
    std::vector<std::string> ClassesOfFlow(std::int32_t type) const;

    // Builds the type's flow into the host. The start parameter may change (a loaded project
    // based on a disc continues it).
    SResult Build(IMainPageHost& host, std::int32_t type, std::int32_t& param);

    // The start page (made on first use; null when its class is not registered).
    IMainPage* StartPage();
    // The image-project selection page (made on first use; null when not registered).
    IMainPage* ImageProjectSelectionPage();
    // The standing callbacks the dispatcher recognises.
    IPageCallbackHandler* TitleCallback(int step);
    IPageCallbackHandler* StartBackCallback();
    // The kept page of a role, or null when no flow made it yet.
    IMainPage* FindPage(const std::string& role) const;

private:
    struct SBuild;

    IMainPage* page(const std::string& role, const SPageArgs& args = {});
    IPageCallbackHandler* callback(const std::string& role, const SPageArgs& args = {});
    IPageCallbackHandler* titleStep(int step);

    void writingPages(SBuild& build, const char* switcher, IMainPage* options,
                      IPageCallbackHandler* noSwitcherCallback = nullptr);
    void verifySetting(std::int32_t type);
    void dataGroup(SBuild& build);
    void audioOrVideo(SBuild& build);
    void copyFlow(SBuild& build);
    void burnImageFlow(SBuild& build);
    void saveImageFlow(SBuild& build);
    void eraseOrFinalize(SBuild& build);
    void folderFlow(SBuild& build);
    void multiformatFlow(SBuild& build);
    void spanningFlow(SBuild& build);
    void encryptedFlow(SBuild& build);
    void backupFlow(SBuild& build);
    void restoreFlow(SBuild& build);
    void ripFlow(SBuild& build);
    void modifiedCopyFlow(SBuild& build);
    void coverEditorFlow(SBuild& build);
    void modulePages(SBuild& build, const std::function<IPageCallbackHandler*(int)>& stepOf);
    int continueInsertPage(SBuild& build, bool projectBased);

    CKelvadApp& m_app;
    // Made by the encrypted add-files page once, handed to its options page's callback.
    std::shared_ptr<IProjectAndDiscImageSyncer> m_syncer;
    std::map<std::string, std::unique_ptr<IMainPage>> m_pages;
    std::map<std::string, std::unique_ptr<IPageCallbackHandler>> m_callbacks;
};
