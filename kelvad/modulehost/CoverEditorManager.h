#pragma once
// The document manager of the cover editor's project (project type 20): it makes the embedded
// cover editor once, hands it the program's folders, language, skin, theme download and
// product information, opens, saves, starts and closes the cover projects (".cedprj", a format
// of the editor) through the editor's wizards, keeps the content of the disc projects the
// covers import, and answers the editor as its parent application (help, the disc to import
// from, the project file, the modified state, opening documents). The main-window page and its
// callback are CoverEditorPage.h. Made by the module loader; lives until the application ends.
// GUI thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ced/ContentProvider.h"
#include "ced/EmbeddedCoverEditor.h"
#include "ced/ParentApplication.h"
#include "graphics/ShowMessageProvider.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/ToolsCommands.h"
#include "vanto/core/Object.h"
#include "vanto/win32/MountTable.h"

class CCoverEditorPageCallback;
class CKelvadApp;

class CCoverEditorManager : public ICoverEditorManager,
                            public ICoverEditorStartQuestion,
                            public ced::IParentApplication {
public:
    // The message boxes of the graphics components in the program's look: the control skin's
    // skinned box when the program has one, else wx's; the information icon when the style
    // names none.
    class CShowMessageProvider : public vanto::CObject, public graphics::IShowMessageProvider {
    public:
        explicit CShowMessageProvider(CKelvadApp& app) : m_app(app) {}
        int showMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                        long style) override;
        // The style with the information icon when it names no icon (wxICON_MASK).
        static long withDefaultIcon(long style);

    private:
        CKelvadApp& m_app;
    };

    explicit CCoverEditorManager(CKelvadApp& app);
    ~CCoverEditorManager() override;
    CCoverEditorManager(const CCoverEditorManager&) = delete;
    CCoverEditorManager& operator=(const CCoverEditorManager&) = delete;

    // -- IDocumentManager --
    // Closes the open project, then a new wizard starts a new cover project (importing the
    // content provider's content).
    void NewProject() override;
    // Closes the open project (the wizard keeps its settings).
    void Reset() override;
    std::vector<std::string> GetFileExtensions() override { return {".cedprj"}; }
    bool HasProject() override { return m_wizard != nullptr; }
    std::string GetFileName() override;
    void SetFileName(const std::string& path) override;
    bool Save() override;
    // Closes, then a new wizard opens the file; false (the wizard stays) when it cannot.
    bool Load() override;
    // 1 while a project is loaded or has been changed.
    int GetStage() override { return m_loaded; }
    // One type, "Quilmont CoverEditor Files"; the "All Files" entry stays.
    std::vector<kelvat::SFileType> GetFileTypes(bool* allFiles) override;

    // -- ICoverEditorManager --
    // The open wizard's permission to discard the project (true without one).
    bool MayDiscard() override;
    int AddPages(IMainPageHost& host) override;
    std::unique_ptr<ced::IContentProvider> CreateContentProvider() override;
    // Each closes an open wizard (it reads the old providers) before the old one goes.
    void SetContentProvider(std::unique_ptr<ced::IContentProvider> provider) override;
    void SetTargetProvider(std::unique_ptr<ced::IContentProvider> provider) override;
    bool DownloadTheme() override;

    // -- ICoverEditorStartQuestion: the service menu's cover theme notice (command 32851) --
    bool MayStart() override { return DownloadTheme(); }

    // -- ced::IParentApplication --
    // Every "-" as "_", ".htm" appended: a page of the program's help.
    void showHelp(const std::u16string& topic) override;
    bool canSelectDrive() override { return true; }
    // The insert-disc dialog for the disc to import; the mount point (with a trailing "/") of
    // the medium in the chosen drive, or empty (cancelled, or the medium is not mounted: said).
    std::u16string selectDrive() override;
    void setProjectFile(const std::u16string& path) override { m_fileName = path; }
    // true marks the project loaded; the application's modified flag follows either way.
    void setModified(bool modified) override;
    bool openExternal(const std::u16string& target) override;

    // Makes and sets up the editor once; nothing without the embedded wx application or an
    // editor module.
    void createEditor();
    // The wizard options of this build's features.
    int wizardOptions() const;

    ced::IEmbeddedCoverEditor* GetEditor() const { return m_editor.get(); }
    ced::IEmbeddedWizard* GetWizard() const { return m_wizard.get(); }
    CCoverEditorPageCallback& GetPageCallback() const { return *m_pageCallback; }
    // Where selectDrive looks the medium's mount point up: the system's mount table unless a
    // test gives its own.
    using MountTableSource = std::function<std::vector<vanto::win32::MountEntry>()>;
    void SetMountTableSource(MountTableSource source) { m_mountTable = std::move(source); }
    const ced::IContentProvider* GetContentProvider() const { return m_contentProvider.get(); }
    const ced::IContentProvider* GetTargetProvider() const { return m_targetProvider.get(); }

private:
    // Closes, then a new wizard over both providers with the options, handed to the page.
    void makeWizard();
    void closeWizard();

    CKelvadApp& m_app;
    std::u16string m_fileName;
    std::unique_ptr<ced::IEmbeddedCoverEditor> m_editor;
    std::unique_ptr<ced::IEmbeddedWizard> m_wizard;
    std::unique_ptr<CCoverEditorPageCallback> m_pageCallback;
    std::unique_ptr<ced::IContentProvider> m_contentProvider;
    std::unique_ptr<ced::IContentProvider> m_targetProvider;
    MountTableSource m_mountTable;
    int m_loaded = 0;
};
