#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/WxProjectManager.h"
#include "kelvad/filedialog/FileTypes.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

class IMainPage;
class IMainPageHost;
namespace ced {
class IContentProvider;
}
namespace vorx {
class IDrive;
class IPopulateDirectoryFeedback;
}  // namespace vorx

// The managers that a project type brings besides its engine project: a document manager (the
// type's project documents and files), a project manager (its sources and location) and, for
// the types an editor module hosts, the module's wx project manager with its pages. The
// application object keeps one map per kind from project type to manager; the module loader
// fills them, the project start reads them. Managers are shared (std::shared_ptr) between those
// maps and the loader. GUI thread only; what a manager raises passes to the caller unless the
// caller says otherwise.

class IDocumentManager : public virtual IModuleManager {
public:
    // Begins a new, empty project.
    virtual void NewProject() = 0;
    // Drops the project and every state of it.
    virtual void Reset() = 0;
    // The extensions (with their ".") of the project files the manager opens and saves.
    virtual std::vector<std::string> GetFileExtensions() = 0;
    // Whether a project is there to be saved, and the file it was last saved to (empty: never).
    virtual bool HasProject() = 0;
    virtual std::string GetFileName() = 0;
    // The file the project is saved to next (a save as or an autosave sets it).
    virtual void SetFileName(const std::string& path) { (void)path; }
    // Saves the project to its file; false when it could not be saved.
    virtual bool Save() { return false; }
    // Loads the project from the file set last; false when it could not be loaded (a manager
    // that opens no files never loads one).
    virtual bool Load() { return false; }
    // Where the manager's project stands: 0 while it has none.
    virtual int GetStage() { return HasProject() ? 1 : 0; }
    // The project file types of the open and save dialogs, in order. allFiles (none allowed)
    // comes in set when the caller would add an "All Files" entry; the manager clears it to
    // keep that entry out. By default one untitled type of the file extensions.
    virtual std::vector<kelvat::SFileType> GetFileTypes(bool* allFiles) {
        (void)allFiles;
        kelvat::SFileType type;
        for (const std::string& extension : GetFileExtensions()) {
            type.extensions.push_back(vanto::String::fromUTF8Bytes(extension));
        }
        return type.extensions.empty() ? std::vector<kelvat::SFileType>{}
                                       : std::vector<kelvat::SFileType>{type};
    }
};

class IProjectManager : public virtual IModuleManager {
public:
    // The text of the project's file or folder ("/"-separated); empty when it has none.
    virtual std::string GetLocationText() = 0;
    // Takes a source the command line named (a folder to back up, a file to span, ...).
    virtual void AddSource(const std::string& path) = 0;
    // The drive the user chose for the project (none: no drive); the manager keeps its own
    // reference when it needs one.
    virtual void SetDrive(vorx::IDrive* drive) { (void)drive; }

    // The project's stage: 0 none (setting it resets the project), 1 the started project, 2
    // prepared for writing; managers number their further preparation steps themselves and
    // answer the stage a step reached. A manager without stages stays at 0.
    virtual int GetStage() { return 0; }
    virtual void SetStage(int stage) { (void)stage; }

    // The project or disc-image creator that was current before the manager's own (none: no
    // such one); the manager keeps its own reference and lets the previous one go.
    virtual void SetSavedReference(const vorx::Ref<vorx::IInterface>& reference) {
        m_savedReference = reference;
    }
    const vorx::Ref<vorx::IInterface>& GetSavedReference() const { return m_savedReference; }

    // The write job's hooks, called by the write status page through the application: the
    // manager's preparation before the disc image is built (false stops the write), whether
    // the project has a further write step after this one, and the work after a write. A
    // manager without them prepares nothing and has no further step.
    virtual bool PrepareProjectData() { return true; }
    virtual bool HasNextWriteStep() { return false; }
    virtual void AfterWriteHook() {}

private:
    vorx::Ref<vorx::IInterface> m_savedReference;
};

// A manager whose project and disc-image creator the application may take as its own.
class IProjectAndDiscImageCreatorProvider {
public:
    virtual ~IProjectAndDiscImageCreatorProvider() = default;
    // Each with a reference for the caller; none when there is none.
    virtual vorx::Ref<vorx::IProject> GetProject() = 0;
    virtual vorx::Ref<vorx::IInterface> GetDiscImageCreator() = 0;
};

// A manager that reads the files and folders of a source disc into its project (the modified
// copy); the feedback reports the folders and is asked for a cancel. False when the disc could
// not be read or the user cancelled.
class IDiscContentReader {
public:
    virtual ~IDiscContentReader() = default;
    virtual bool ReadDiscContent(vorx::IDrive* source,
                                 vorx::IPopulateDirectoryFeedback& feedback) = 0;
};

// The cover editor's document manager.
class ICoverEditorManager : public IDocumentManager {
public:
    // Whether the editor's project may be discarded (it asks the user itself).
    virtual bool MayDiscard() = 0;
    // Appends the editor's pages to the main window and answers the index to show first.
    virtual int AddPages(IMainPageHost& host) = 0;
    // The content of the current project as the covers see it (the engine project's tracks and
    // files, the authoring movies, the backup's rules, the encrypted disc); none for a project
    // without content (no project, copying a disc, writing an image).
    virtual std::unique_ptr<ced::IContentProvider> CreateContentProvider() = 0;
    // What a new cover project imports: the content of the project that was open when the user
    // chose the cover editor (none: nothing). The manager owns it from now on.
    virtual void SetContentProvider(std::unique_ptr<ced::IContentProvider> provider) = 0;
    // The content of the project that was left for the last project start, which the covers
    // offer to import.
    virtual void SetTargetProvider(std::unique_ptr<ced::IContentProvider> provider) = 0;
    // The editor's theme download; true when a theme was installed.
    virtual bool DownloadTheme() = 0;
};

namespace kelvat {

// The disc-image browser's wx project manager (the only one whose pages the browse flow adds).
class IBrowseImageManager : public IWxProjectManager {};

}  // namespace kelvat
