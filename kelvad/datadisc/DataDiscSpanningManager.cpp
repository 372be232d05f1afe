/*
 * Runs a data project that is spread over several discs. Two objects carry the work: m_splitter
 * holds the plan of parts, and m_projectData the engine objects of a part along with the estimate
 * of the inserted medium. Prepare must come before SetDrive, which otherwise does nothing. The
 * disc filters then compare a disc with the plan's sizes or, once m_state is kDiscTypeLocked, with
 * the type of the inserted disc.
 */
#include "kelvad/datadisc/DataDiscSpanningManager.h"

#include <utility>

#include "kelvad/app/ProjectFileUrl.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/taskpages/ProjectData.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Drive.h"
#include "vorx/FileSystem.h"
#include "vorx/Objects.h"

namespace {

// The capacity of a CD-RW is asked of the engine whatever the medium says.
constexpr std::int32_t kDiscTypeCDRW = 2;
// The engine's format of project files.
constexpr const char* kProjectFormat = "fileformat.project.vorx";

// The engine's text object of a narrow (UTF-8) text.
vorx::Ref<vorx::IString> narrowText(const std::string& value) {
    // The length is the count of UTF-8 bytes, not of characters: a two-byte letter counts as 2.
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeNarrowText(value.c_str(), static_cast<std::int32_t>(value.size())));
}

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

}  // namespace

// The splitter is made by calling the stored factory, as the parameter has already been moved
// from. Members are initialised in declaration order, so m_makeSplitter must be declared before
// m_splitter.
CDataDiscSpanningManager::CDataDiscSpanningManager(std::shared_ptr<IDataDiscSpanningHost> host,
                                                   SplitterFactory makeSplitter)
    : m_host(std::move(host)),
      m_makeSplitter(std::move(makeSplitter)),
      m_splitter(m_makeSplitter()) {}

// The project held for saving goes with the base; the part's objects and the plan with their
// pointers.
CDataDiscSpanningManager::~CDataDiscSpanningManager() = default;

bool CDataDiscSpanningManager::Prepare() {
    SetSavedReference({});
    // Later calls keep the existing objects, while the saved reference and the plan are cleared
    // each time.
    if (!m_projectData) {
        m_projectData = m_host->MakeProjectData();
    }
    m_splitter->Reset();
    return true;
}

// -- Document --

void CDataDiscSpanningManager::NewProject() {
    // A project of the type starts here: the part's objects are made once.
    Prepare();
    // Prepare leaves m_state alone, so without this a disc type locked by the previous project
    // would still restrict the new one.
    Reset();
    // With an empty name Save returns false until a file name is set.
    SetFileName(std::string());
}

void CDataDiscSpanningManager::Reset() {
    m_state = kNone;
    m_splitter->Reset();
}

std::vector<std::string> CDataDiscSpanningManager::GetFileExtensions() {
    return {kProjectFileExtension};
}

std::vector<kelvat::SFileType> CDataDiscSpanningManager::GetFileTypes(bool* allFiles) {
    // The out parameter is optional; callers may pass null.
    if (allFiles != nullptr) {
        *allFiles = false;
    }
    kelvat::SFileType type;
    type.description = text("Global.FileType.QuilmontProjectFiles", "Quilmont Project Files");
    type.extensions.push_back(vanto::String(kProjectFileExtension));
    return {type};
}

bool CDataDiscSpanningManager::HasProject() {
    // Becomes true with the first Prepare, even while the project has no content.
    return m_projectData != nullptr;
}

bool CDataDiscSpanningManager::Save() {
    // The project held for saving goes first; the application's current engine project is only the
    // fallback.
    vorx::Ref<vorx::IProject> project =
        vorx::query<vorx::IProject>(GetSavedReference().get(), vorx::kIdProject);
    if (!project) {
        project = m_host->GetEngineProject();
    }
    if (!project || m_fileName.empty()) {
        return false;
    }
    const std::string url = projectPathToUrl(m_fileName);
    const vorx::Ref<vorx::IMultiUrlSerializer> serializer = m_host->GetProjectSerializer();
    if (!serializer || url.empty()) {
        return false;
    }
    // The temporary text object lives until the end of the full expression, so its pointer is
    // valid during the call.
    const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
        serializer->FindFileFormat(narrowText(kProjectFormat).get()));
    // The test of format comes first, so the serializer is not asked to save without a format.
    return format && serializer->Save(project.get(), narrowText(url).get(), format.get(), 0);
}

// -- Project --

void CDataDiscSpanningManager::SetDrive(vorx::IDrive* drive) {
    if (!m_projectData) {
        return;
    }
    // The medium tells its type and the room it offers the part.
    std::int32_t readError = 0;
    const auto medium = drive != nullptr
                            ? vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError))
                            : vorx::Ref<vorx::IMedium>();
    // Without a drive the estimate still runs, with a null medium.
    m_projectData->Estimate(medium.get());
}

std::int64_t CDataDiscSpanningManager::InsertedCapacity() const {
    // Before Prepare the capacity is 0 and the type below is -1, so neither getter needs a check
    // by its caller.
    return m_projectData ? m_projectData->GetSpaceEstimate() : 0;
}

std::int32_t CDataDiscSpanningManager::InsertedDiscType() const {
    return m_projectData ? m_projectData->GetDiscType() : -1;
}

void CDataDiscSpanningManager::ForgetInsertedDisc() {
    if (m_projectData) {
        m_projectData->ResetEstimate();
    }
}

// -- Disc-type filter --

bool CDataDiscSpanningManager::IsDiscTypeAccepted(std::int32_t discType) const {
    return m_state != kDiscTypeLocked || discType == InsertedDiscType();
}

bool CDataDiscSpanningManager::IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                                              std::int32_t purpose) const {
    // Only the purpose kMediumNamed requires the disc to take the whole plan.
    return CanUseDiscType(discType, capacityBytes, purpose == kMediumNamed);
}

// A locked type decides alone, without regard to capacity. Otherwise the disc must hold the whole
// plan or just its largest file: with a total of 10 GB and a largest file of 3 GB, a write-once
// disc of 4 GB passes for a part but not for the whole plan.
bool CDataDiscSpanningManager::CanUseDiscType(std::int32_t discType, std::int64_t capacity,
                                              bool wholePlan) const {
    if (m_state == kDiscTypeLocked) {
        return discType == InsertedDiscType();
    }
    const std::int64_t needed =
        wholePlan ? m_splitter->GetTotalSize() : m_splitter->GetMaxFileSize();
    // Rewritable discs can be erased, so the capacity passed in is replaced by the maximum for the
    // type; a negative, unknown capacity is treated the same way. The hint of -1 sets no upper
    // limit.
    if (m_host->IsDiscTypeRewriteable(discType) || discType == kDiscTypeCDRW || capacity < 0) {
        capacity = m_host->GetMaximumDiscCapacity(discType, -1);
    }
    return capacity >= needed;
}

bool CDataDiscSpanningManager::IsDiscCategoryAccepted(std::int32_t category) const {
    // Coarser than IsDiscTypeAccepted: when locked, another type of the same category passes here
    // yet fails there.
    return m_state != kDiscTypeLocked ||
           category == m_host->GetDiscTypeCategory(InsertedDiscType());
}

// -- Provider --

vorx::Ref<vorx::IProject> CDataDiscSpanningManager::GetProject() {
    // Gives an empty reference before Prepare has made the part's objects.
    return m_projectData
               ? vorx::query<vorx::IProject>(m_projectData->GetProject().get(), vorx::kIdProject)
               : vorx::Ref<vorx::IProject>();
}

vorx::Ref<vorx::IInterface> CDataDiscSpanningManager::GetDiscImageCreator() {
    return m_projectData ? m_projectData->GetDiscImageCreator() : vorx::Ref<vorx::IInterface>();
}

// -- Multi-disc job --

std::u16string CDataDiscSpanningManager::GetDiscStatusText() {
    return GetDiscNumberText().toStdU16String();
}
