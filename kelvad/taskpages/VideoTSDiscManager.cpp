/*
 * Turns a VIDEO_TS folder on disk into an engine data project for a DVD-Video disc. PrepareStep
 * drives the work: CreateEngineProject makes the project and its disc-image creator, and
 * BuildContent fills the project from m_folder and m_title. m_step tells callers how far this got,
 * while m_contentBuilt tells whether the current project already holds the files. Folder and title
 * should therefore be set before kStepBuilt is asked for, since a project that is already built is
 * not filled again.
 */
#include "kelvad/taskpages/VideoTSDiscManager.h"

#include <utility>

#include "kelvad/support/SessionReport.h"
#include "kelvad/taskpages/VideoTSFolderFiles.h"
#include "vorx/EngineDefaults.h"
#include "wxutil/WxText.h"

namespace {

// The file systems of a DVD-Video disc, in the order the engine is given them.
constexpr const char16_t* kFileSystems[] = {u"UDF 1.02", u"ISO9660-Level 1", u"Joliet"};

// Engine disc types: 1 CD-R, 2 CD-RW, 4 to 12 the recordable DVDs; 0 CD-ROM, 3 DVD-ROM and 13
// on (Blu-ray, HD DVD) are refused.
constexpr std::int32_t kFirstRecordableDvd = 4;
constexpr std::int32_t kLastRecordableDvd = 12;

// The returned reference owns the string. Where a caller passes .get() of the temporary, the
// pointer is valid only until the end of that full expression.
vorx::Ref<vorx::IString> engineText(vorx::IManager& manager, const std::u16string& text) {
    return vorx::Ref<vorx::IString>::adopt(manager.CreateString(text.c_str(), -1));
}

std::u16string utf16(const std::string& utf8) {
    return vanto::String::fromUTF8(utf8.c_str()).toStdU16String();
}

std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toUTF8().toStdString();
}

}  // namespace

CVideoTSDiscManager::CVideoTSDiscManager(std::function<SProjectEngine()> engine,
                                         std::function<CSessionReport*()> report)
    : m_engineSource(std::move(engine)), m_report(std::move(report)) {
    SetDefaultTitle();
}

std::u16string CVideoTSDiscManager::DefaultTitle() {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"CVideoTSDiscManager.DefaultTitle"),
                         vanto::String(u"My Movies"));
    return wxutil::fromWxString(text).toStdU16String();
}

// The path goes in after the translation is looked up, so a translation may place %FILE% anywhere
// in its sentence.
std::u16string CVideoTSDiscManager::FileNotAddedText(const std::u16string& path) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"CVideoTSDiscManager.FileNotAdded"),
                         vanto::String(u"The file '%FILE%' could not be added to the disc."));
    text.Replace("%FILE%", wxutil::toWxString(vanto::String::copyOf(path.c_str())));
    return wxutil::fromWxString(text).toStdU16String();
}

// Forgets the folder, the title and the engine objects but keeps m_engine, so the next project
// does not have to ask for the engine again.
void CVideoTSDiscManager::Reset() {
    m_creator.reset();
    m_project.reset();
    m_contentBuilt = false;
    m_folder.clear();
    m_buildError.clear();
    SetDefaultTitle();
    m_step = kStepNone;
}

std::string CVideoTSDiscManager::GetLocationText() {
    return utf8(m_folder);
}

// Only stores the folder. Content that is already built stays as it is until kStepEmptyProject
// starts a new project.
void CVideoTSDiscManager::AddSource(const std::string& path) {
    m_folder = utf16(path);
}

bool CVideoTSDiscManager::IsDiscTypeAccepted(std::int32_t discType) const {
    return discType == 1 || discType == 2 ||
           (discType >= kFirstRecordableDvd && discType <= kLastRecordableDvd);
}

bool CVideoTSDiscManager::IsDiscCategoryAccepted(std::int32_t category) const {
    return category == 0 || category == 1;
}

vorx::Ref<vorx::IProject> CVideoTSDiscManager::GetProject() {
    return m_project;
}

// m_contentBuilt describes the project released here, so it must be cleared with it; otherwise
// PrepareStep would take the next, empty project for a filled one. m_step is left to the caller.
void CVideoTSDiscManager::ReleaseEngineObjects() {
    m_contentBuilt = false;
    m_creator.reset();
    m_project.reset();
}

void CVideoTSDiscManager::PrepareStep(int step) {
    switch (step) {
        case kStepNone:
            Reset();
            break;
        case kStepEmptyProject:
            // The step is recorded even when no project could be made; a later kStepBuilt finds
            // m_project empty and tries again.
            ReleaseEngineObjects();
            CreateEngineProject();
            m_step = kStepEmptyProject;
            break;
        case kStepBuilt:
            // Lets a caller go straight to kStepBuilt. If creation fails, BuildContent finds no
            // project and the step becomes kStepBuildFailed.
            if (m_step == kStepNone || !m_project) {
                ReleaseEngineObjects();
                CreateEngineProject();
            }
            // Asking again after a successful build adds nothing twice. After a failed one the
            // flag is still false, so the same project is filled anew.
            if (!m_contentBuilt) {
                m_contentBuilt = BuildContent();
                m_step = m_contentBuilt ? kStepBuilt : kStepBuildFailed;
            } else {
                m_step = kStepBuilt;
            }
            break;
        default:
            m_step = step;
            break;
    }
}

bool CVideoTSDiscManager::CreateEngineProject() {
    m_project.reset();
    m_creator.reset();
    // The engine is kept once it has a manager; until then each attempt asks the source again.
    if (!m_engine.manager && m_engineSource) {
        m_engine = m_engineSource();
    }
    if (!m_engine.createDataProject || !m_engine.manager) {
        return false;
    }
    vorx::IInterface* made = nullptr;
    if (!m_engine.createDataProject(vorx::kIdDataProject, &made) || made == nullptr) {
        return false;
    }
    // Takes over the reference the factory handed out, so it is released on every way out;
    // m_project holds its own from the query.
    const auto project = vorx::Ref<vorx::IInterface>::adopt(made);
    m_project = vorx::query<vorx::IDataProject>(project.get(), vorx::kIdDataProject);
    if (!m_project) {
        return false;
    }
    if (const auto data = vorx::Ref<vorx::IDataComponent>::adopt(m_project->GetDataComponent())) {
        for (const char16_t* name : kFileSystems) {
            data->AddFileSystem(engineText(*m_engine.manager, name).get());
        }
    }
    m_creator = createNewDiscImageCreator(m_engine, m_project.get());
    return true;
}

// The report is looked up for each line, so it may appear or change between calls. Without a
// report the line is dropped.
void CVideoTSDiscManager::Log(const std::u16string& line) const {
    if (CSessionReport* const report = m_report ? m_report() : nullptr) {
        report->AddLog(line);
    }
}

void CVideoTSDiscManager::LogError(const std::u16string& line) const {
    if (CSessionReport* const report = m_report ? m_report() : nullptr) {
        report->AddErrorW(line);
    }
}

// Stops at the first failure and may leave the project partly filled; PrepareStep then records
// kStepBuildFailed, and the next attempt replaces both folders.
bool CVideoTSDiscManager::BuildContent() {
    m_buildError.clear();
    vorx::IManager* const manager = m_engine.manager.get();
    if (!m_project || manager == nullptr) {
        return false;
    }
    const auto data = vorx::Ref<vorx::IDataComponent>::adopt(m_project->GetDataComponent());
    if (!data) {
        return false;
    }
    // The label is the title as it stands now; a later title needs a new build.
    data->SetLabel(engineText(*manager, m_title).get());
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    if (!root) {
        return false;
    }
    vorx::Ref<vorx::IDataDirectory> videoTs;
    // The order matters: videoTs keeps the directory made last, so VIDEO_TS must come second or
    // the files would land in AUDIO_TS. Removing an existing folder first clears what an earlier
    // failed build left behind.
    for (const char16_t* name : {u"AUDIO_TS", u"VIDEO_TS"}) {
        const auto text = engineText(*manager, name);
        if (const auto old = vorx::Ref<vorx::IDataNode>::adopt(root->FindChild(text.get()))) {
            root->RemoveChild(old.get());
        }
        videoTs = vorx::Ref<vorx::IDataDirectory>::adopt(
            root->CreateDirectory(text.get(), text.get(), nullptr));
        if (!videoTs) {
            LogError(u"VIDEO_TS disc: could not create folder " + std::u16string(name));
            return false;
        }
    }

    std::u16string folder = m_folder;
    // The folder may be given in the engine's locator form, while listing needs a local path. If
    // the engine returns no text, the folder is used as it stands.
    if (const auto local = vorx::Ref<vorx::IString>::adopt(
            manager->GetLocalPathText(engineText(*manager, folder).get()))) {
        if (const char16_t* const wide = local->GetWideText()) {
            folder.assign(wide, static_cast<std::size_t>(local->GetLength()));
        }
    }
    // File names are appended directly below, so "/movies/VIDEO_TS" must become
    // "/movies/VIDEO_TS/".
    if (folder.empty() || folder.back() != u'/') {
        folder += u'/';
    }
    const std::vector<SFolderFile> files = listFolderFiles(folder);
    int added = 0;
    for (const SFolderFile& file : files) {
        // The disc gets the upper-case name, while the source path keeps file.name as listed, so
        // the file is still found where case matters. Files whose names do not belong on a
        // DVD-Video disc are skipped without failing the build.
        const std::u16string name = upperCaseName(file.name);
        if (!isDvdVideoDiscName(name)) {
            continue;
        }
        const auto source = vorx::Ref<vorx::IString>::adopt(
            manager->GetPathLocatorText(engineText(*manager, folder + file.name).get()));
        const auto engineName = engineText(*manager, name);
        // A negative size counts as a file that cannot be added; cast to an unsigned value it
        // would become an enormous length.
        const auto node = file.size < 0 || !source
                              ? vorx::Ref<vorx::IDataNode>()
                              : vorx::Ref<vorx::IDataNode>::adopt(videoTs->AddFile(
                                    engineName.get(), engineName.get(), source.get(),
                                    static_cast<std::uint64_t>(file.size)));
        if (!node) {
            // A disc without one of the folder's DVD-Video files would not play: the build fails.
            m_buildError = FileNotAddedText(folder + file.name);
            LogError(u"VIDEO_TS disc: could not add file " + folder + file.name + u" as " + name);
            return false;
        }
        Log(u"VIDEO_TS disc: added " + folder + file.name + u" as " + name);
        ++added;
    }
    // Only files really added count: two fail, three pass. m_buildError stays empty here, so a
    // failed step may come without an error text.
    if (added < kMinimumFiles) {
        LogError(u"VIDEO_TS disc: only " + utf16(std::to_string(added)) +
                 u" DVD-Video files found in " + folder);
        return false;
    }
    return true;
}
