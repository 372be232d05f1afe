/*
 * Builds the engine project behind the current project type and brings the project state to its
 * starting point. CreateEngineProject drives the rest: it looks up the type's row, makes the
 * engine object unless one is already there, sets up its parts and an image creator, and then,
 * depending on the start mode, prepares a data volume and adds the command-line files. Raw
 * pointers from the engine are adopted into Ref, and the helpers that return a Ref answer an empty
 * one when they cannot deliver, so their callers test the result.
 */
#include <utility>

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/EntryPoints.h"
#include "vorx/Video.h"

namespace {

struct SLabel {
    const char* key;
    const char* english;
};

// The volume label a new data project gets.
SLabel defaultLabel(std::int32_t type) {
    // Types in one group share a translation key. Type 34 reads "My Files" in English just as type
    // 1 does, but under its own key, so a translation can tell them apart. An unlisted type such
    // as 0 gets "My Disc".
    switch (type) {
        case 1:
        case 18:
        case 25:
        case 32:
            return {"CKelvadApp.DefaultLabelDataCD", "My Files"};
        case 2:
        case 26:
            return {"CKelvadApp.DefaultLabelMP3CD", "My MP3 Files"};
        case 8:
        case 35:
            return {"CKelvadApp.DefaultLabelMusicCD", "My Music"};
        case 13:
            return {"CKelvadApp.DefaultLabelWMACD", "My WMA Files"};
        case 14:
            return {"CKelvadApp.DefaultLabelVideoTS", "DVD-Video"};
        case 27:
            return {"CKelvadApp.DefaultLabelBDMV", "Blu-ray Video"};
        case 31:
            return {"CKelvadApp.DefaultLabelMULTIFORMATCD", "My Music Files"};
        case 33:
            return {"CKelvadApp.DefaultLabelBackupExternalDevices", "Backup"};
        case 34:
            return {"CKelvadApp.DefaultLabelCryptedDataDisc", "My Files"};
        default:
            return {"CKelvadApp.DefaultVolumeLabel", "My Disc"};
    }
}

// Types that need no engine project and no writing.
bool needsNoWriting(std::int32_t type) {
    return type == 10 || type == 15 || type == 16 || type == 17 || type == 20;
}

}  // namespace

std::u16string CKelvadApp::GetDefaultVolumeLabel(std::int32_t type) const {
    const SLabel label = defaultLabel(type);
    return vanto::lookupText(vanto::String::fromUTF8(label.key),
                             vanto::String::fromUTF8(label.english))
        .toStdU16String();
}

vorx::Ref<vorx::IProject> CKelvadApp::MakeEngineProject(EngineProjectKind kind) const {
    const EngineEntryPoints& entries = m_engine.Entries();
    // One pointer serves every kind because the project factories share a signature. It stays null
    // for kNone and for an entry point that was not bound, and the result is then an empty Ref.
    decltype(entries.Project_CreateDataProject) create = nullptr;
    switch (kind) {
        case EngineProjectKind::kAudio:
            create = entries.Project_CreateAudioProject;
            break;
        case EngineProjectKind::kData:
            create = entries.Project_CreateDataProject;
            break;
        case EngineProjectKind::kCopy:
            create = entries.Project_CreateCopyProject;
            break;
        case EngineProjectKind::kDiscImage:
            create = entries.Project_CreateDiscImageProject;
            break;
        case EngineProjectKind::kDumpDiscImage:
            create = entries.Project_CreateDumpDiscImageProject;
            break;
        case EngineProjectKind::kSimpleVideo:
            create = entries.Project_CreateSimpleVideoProject;
            break;
        case EngineProjectKind::kNone:
            break;
    }
    vorx::IInterface* made = nullptr;
    if (!create || !create(vorx::kIdProject, &made) || !made) {
        return {};
    }
    // Takes over the reference the factory handed out. The query result holds its own, so this one
    // can be released on return.
    const auto adopted = vorx::Ref<vorx::IInterface>::adopt(made);
    return vorx::query<vorx::IProject>(adopted.get(), vorx::kIdProject);
}

void CKelvadApp::CreateEngineProject() {
    const std::int32_t type = m_currentProjectType;
    const ProjectTypeRow& row = GetProjectTypeRow(type);
    // Must be read before the block below fills engineProject: a project already present here
    // counts as loaded and keeps its label, subtype and start files untouched.
    m_project.loaded = static_cast<bool>(m_project.engineProject);
    if (!m_project.engineProject) {
        // Type 15 also takes the early return further down, which comes before the reset of
        // backup, so the flag is still set when this method ends.
        if (type == 15) {
            m_project.backup = true;
            m_project.startMode = kStartModeContinue;
        }
        m_project.engineProject = MakeEngineProject(row.engineKind);
        if (row.engineKind == EngineProjectKind::kSimpleVideo && m_project.engineProject) {
            // The project type names the disc's standard: 7 a super video CD, 6 a video CD.
            const auto part = vorx::query<vorx::ISimpleVideoComponent>(
                vorx::Ref<vorx::IInterface>::adopt(
                    m_project.engineProject->GetComponent("SimpleVideo"))
                    .get(),
                vorx::kIdSimpleVideoComponent);
            const auto options = part ? vorx::Ref<vorx::IVideoCDOptions>::adopt(part->GetOptions())
                                      : vorx::Ref<vorx::IVideoCDOptions>();
            if (options) {
                options->SetStandard(int32_t(type == 7 ? vorx::VideoCDStandard::kSuperVideoCD
                                                       : vorx::VideoCDStandard::kVideoCD));
            }
        }
        const auto data =
            vorx::query<vorx::IDataProject>(m_project.engineProject.get(), vorx::kIdDataProject);
        if (data && row.dataSubType) {
            // The kinds of data disc the program builds itself get the multisession value 1;
            // the expert, autostart and mobile-backup discs keep the engine's own.
            if (type != 18 && type != 25 && type != 33) {
                if (const auto part = MultisessionPart()) {
                    part->SetMultisessionValue(1);
                }
            }
            // Widens the subtype name char by char, which is correct only for plain ASCII names.
            const std::string name = row.dataSubType;
            data->SetSubType(MakeEngineString(std::u16string(name.begin(), name.end())).get());
        }
    }
    // Stands outside the creation block, so a loaded audio project is attached as well as a new
    // one.
    if (row.engineKind == EngineProjectKind::kAudio) {
        AttachAudioProject();
    }
    // These types stop here with no image creator, label or volume. Setting m_fileStartHandled
    // also keeps a later project from adding the command-line files.
    if (needsNoWriting(type)) {
        m_project.modified = false;
        m_project.fresh = true;
        m_project.engineProjectCreated = true;
        m_fileStartHandled = true;
        m_project.imageCreator = {};
        return;
    }
    if (m_wxManager) {
        m_wxManager->LoadProject(m_pendingRequest);
    }
    if (!m_project.nodeStateManager) {
        AttachNodeStateManager();
    }
    // Only a new project gets the default label; a loaded one keeps the label it came with.
    if (!m_project.loaded) {
        if (auto data = DataComponent()) {
            // A label text may name a placeholder (the product, the date).
            const std::u16string label =
                ExpandString(vanto::String(GetDefaultVolumeLabel(type).c_str())).toStdU16String();
            data->SetLabel(MakeEngineString(label).get());
        }
    }
    // The creator is built for the current engineProject, so this has to follow its creation.
    MakeImageCreator();
    bool goOn = false;
    switch (m_project.startMode) {
        case kStartModeNew:
            // Types 0, 3 to 7 and 29 go on without a data volume: type 2 gets one here, type 5
            // does not.
            if (type != 0 && (type < 3 || type > 7) && type != 29) {
                EnsureDataProjectAndVolume();
            }
            goOn = true;
            break;
        case kStartModeContinue:
            EnsureDataProjectAndVolume();
            m_project.startMode = kStartModeContinue;
            break;
        case kStartModeNone:
            goOn = true;
            break;
        default:
            break;
    }
    // Cleared after the label and volume steps, so that a new or freshly loaded project starts out
    // unmodified whatever those steps marked.
    m_project.modified = false;
    m_project.backup = false;
    // Start files go in once only, and only into a new project whose start mode is new or none. In
    // continue mode goOn stays false and the flag is left as it was.
    if (goOn && !m_project.loaded && !m_fileStartHandled) {
        AddCommandLineFiles();
        m_fileStartHandled = true;
    }
    m_project.fresh = true;
    m_project.engineProjectCreated = true;
    // The files of a project read from a file may have gone since it was saved.
    if (m_project.loaded && m_loadedProjectCheck && DataComponent()) {
        m_loadedProjectCheck(*this);
    }
}

void CKelvadApp::MakeImageCreator() {
    // The old creator is dropped first, so a failure below leaves none rather than one tied to an
    // earlier project.
    m_project.imageCreator = {};
    vorx::IDiscImageCreatorFactory* factory = nullptr;
    const auto getFactory = m_engine.Entries().Project_GetGlobalDiscImageCreatorFactory;
    if (!getFactory || !getFactory(100, &factory) || !factory) {
        return;
    }
    const auto owned = vorx::Ref<vorx::IDiscImageCreatorFactory>::adopt(factory);
    m_project.imageCreator = vorx::Ref<vorx::IInterface>::adopt(
        owned->CreateDiscImageCreator(m_project.engineProject.get(), 0));
}

void CKelvadApp::EnsureDataProjectAndVolume() {
    if (!m_project.engineProject) {
        m_project.engineProject = MakeEngineProject(EngineProjectKind::kData);
        // A creator made before this point was given an empty project, so it is made again for the
        // data project.
        MakeImageCreator();
    }
    PrepareDataVolume(1);
}

vorx::Ref<vorx::IDataComponent> CKelvadApp::DataComponent() const {
    if (!m_project.engineProject) {
        return {};
    }
    vorx::IInterface* const part = m_project.engineProject->GetComponent("Data");
    if (!part) {
        return {};
    }
    const auto owned = vorx::Ref<vorx::IInterface>::adopt(part);
    return vorx::query<vorx::IDataComponent>(owned.get(), vorx::kIdDataComponent);
}

vorx::Ref<vorx::IString> CKelvadApp::MakeEngineString(const std::u16string& text) const {
    // Strings come from the engine manager; without one the result is empty, and callers pass its
    // null pointer on.
    if (!m_engineManager) {
        return {};
    }
    // The length counts UTF-16 units without the terminator: "My Disc" passes 7.
    return vorx::Ref<vorx::IString>::adopt(
        m_engineManager->CreateString(text.c_str(), static_cast<std::int32_t>(text.size())));
}
