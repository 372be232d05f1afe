#pragma once
// The cover editor as a module embedded in the program: one editor object per host
// (IEmbeddedCoverEditor, made by createEmbeddedCoverEditor) and one wizard per open cover
// project (IEmbeddedWizard). The editor module installs its factory with
// setEmbeddedCoverEditorFactory; without one no editor can be made (the cover editor itself is
// not part of the suite yet; tests install the one of ced/testmodule). GUI thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "graphics/ShowMessageProvider.h"
#include "vanto/core/Ptr.h"

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace ced {

class IContentProvider;
class IParentApplication;
class IParentFrame;

// The wizard of one cover project. Its steps are the enabled pages: target, content, one
// editor page per sheet, print.
class IEmbeddedWizard {
public:
    // Destroying it keeps nothing: detach first to keep the wizard's settings.
    virtual ~IEmbeddedWizard() = default;
    // Opens a cover project file; false when it cannot be read.
    virtual bool openProject(const std::u16string& path) = 0;
    // Starts a new project; on success the content of the current project's provider is
    // imported. force: without asking to save the old one.
    virtual bool newProject(bool force) = 0;
    // newProject(false).
    virtual void requestNewProject() = 0;
    // Writes the project to the file; false when it could not be written.
    virtual bool saveProject(const std::u16string& path) = 0;
    // Shows the wizard inside the host page; the frame outlives the attachment.
    virtual void attach(IParentFrame& frame) = 0;
    // Takes the wizard out of the host page; the project's print and target choices are kept
    // as the defaults of the next one.
    virtual void detach() = 0;
    // The next enabled step, or finishing on the last; false when the step refuses.
    virtual bool goNext() = 0;
    virtual void goBack() = 0;
    virtual bool canGoNext() const = 0;
    // No further enabled step.
    virtual bool isLastPage() const = 0;
    virtual bool isFirstPage() const = 0;
    // The current step (-1 before the first) and the number of enabled steps.
    virtual int getCurrentPageIndex() const = 0;
    virtual int getEnabledPageCount() const = 0;
    // The current step's fixed name ("" before the first).
    virtual std::u16string getCurrentPageName() const = 0;
    virtual void showPageHelp() = 0;
    // Asks to save unsaved changes; true: the host may discard the project.
    virtual bool askSaveChanges() = 0;
    // The wizard's option bits.
    virtual void setFlags(int flags) = 0;
};

// The editor module's set-up and its wizards.
class IEmbeddedCoverEditor {
public:
    virtual ~IEmbeddedCoverEditor() = default;
    virtual void setRegistryKey(const std::u16string& key) = 0;
    virtual void setProgramFolder(const std::u16string& path) = 0;
    virtual void setUserDataFolder(const std::u16string& path) = 0;
    virtual void setDataFolder(const std::u16string& path) = 0;
    virtual void setSkinFolders(const std::u16string& skin, const std::u16string& graphicsSkin) = 0;
    virtual void setThemesFolder(const std::u16string& path) = 0;
    virtual void setUserThemesFolder(const std::u16string& path) = 0;
    virtual void setUserTemplatesFolder(const std::u16string& path) = 0;
    virtual void setLanguageFolder(const std::u16string& path) = 0;
    // The host's control skin (none: the editor's own look).
    virtual void setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider) = 0;
    virtual void setLanguage(const std::u16string& language) = 0;
    // Sets the module up with what it was given; false when it cannot run.
    virtual bool init() = 0;
    // A wizard for a cover project: the content of the project that was open when the user
    // chose the cover editor (imported by a new project) and of the project started last (the
    // content page offers it); either may be null and must outlive the wizard.
    virtual std::unique_ptr<IEmbeddedWizard> createWizardWithProviders(
        const IContentProvider* current, const IContentProvider* last) = 0;
    // The theme download page's texts by text key.
    virtual void setThemeDownloadTranslations(
        const std::map<std::u16string, std::u16string>& texts) = 0;
    // The theme server's address (empty: no download).
    virtual void setThemeDownloadUri(const std::u16string& address) = 0;
    // The product information the download page sends (JSON).
    virtual void setThemeDownloadData(const std::u16string& json) = 0;
    // Runs the theme download; true when a theme was installed.
    virtual bool downloadTheme() = 0;
    // The message boxes of the graphics components; the editor keeps a reference.
    virtual void setShowMessageProvider(
        const vanto::P<graphics::IShowMessageProvider>& provider) = 0;
    // A menu command of the program (only ids 5999 to 11999 reach a wizard); true: handled.
    virtual bool handleMenuCommand(int command) = 0;
};

using EmbeddedCoverEditorFactory =
    std::function<std::unique_ptr<IEmbeddedCoverEditor>(IParentApplication& host)>;

// A new editor for the host; null while no module has installed its factory.
std::unique_ptr<IEmbeddedCoverEditor> createEmbeddedCoverEditor(IParentApplication& host);
// Installs the module's factory (empty: none).
void setEmbeddedCoverEditorFactory(EmbeddedCoverEditorFactory factory);
// Whether a module has installed its factory.
bool isEmbeddedCoverEditorInstalled();

}  // namespace ced
