// The application's share of a write job as the status pages run it: the preparation steps
// their worker threads call, the image targets of dumps and image writes, the answers that
// decide the pages' texts and next steps, and the run log.
#include <string>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/support/LogFileManager.h"
#include "vorx/EngineDefaults.h"

namespace {

// The folder types whose disc image the preparation produces (VIDEO_TS folder, DVD-Video
// disc, BDMV folder), and the DVD-Video disc among them.
constexpr std::int32_t kVideoTsType = 14;
constexpr std::int32_t kDvdVideoType = 26;
constexpr std::int32_t kBdmvType = 27;

bool producesVideoImage(std::int32_t type) {
    return type == kVideoTsType || type == kDvdVideoType || type == kBdmvType;
}

std::string utf8(const vanto::String& text) {
    return text.isNull() ? std::string() : text.toUTF8().toStdString();
}

}  // namespace

bool CKelvadApp::AnalyzeTracks() {
    if (producesVideoImage(m_currentProjectType)) {
        // The folder types' image is produced by PrepareDiscImage; here only the writer must
        // be there.
        return static_cast<bool>(m_engineWriter);
    }
    // The flag says the image was built once for the task; a writer that let its image go
    // since (the status page gives the drives back when it is left) builds it again.
    if (!m_preparation.prepared || !GetEngineWriterSource()) {
        m_preparation.prepared = BuildDiscImage();
    }
    return m_preparation.prepared;
}

bool CKelvadApp::PrepareProjectData() {
    return !m_projManager || m_projManager->PrepareProjectData();
}

bool CKelvadApp::PrepareModuleWrite() {
    if (!m_wxManager) {
        return true;
    }
    if (!m_wxManager->PrepareWrite()) {
        return false;
    }
    // The module's files joined the data project after the task's image was built from it:
    // the image is built again with them (a folder type's image is built after this step).
    if (!producesVideoImage(m_currentProjectType) && m_preparation.prepared) {
        m_preparation.prepared = BuildDiscImage();
        return m_preparation.prepared;
    }
    return true;
}

bool CKelvadApp::PrepareDiscImage(const StepProgress& progress) {
    if (!producesVideoImage(m_currentProjectType) ||
        (m_preparation.videoImage && GetEngineWriterSource())) {
        return true;
    }
    if (progress && !progress(0.0F)) {
        return false;
    }
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("create-discimage-dvd-bdmv"));
    m_preparation.videoImage = BuildDiscImage();
    m_sessionReport.EndProcess("create-discimage-dvd-bdmv");
    if (m_preparation.videoImage && progress) {
        progress(1.0F);
    }
    return m_preparation.videoImage;
}

bool CKelvadApp::AnalyzeAudio() {
    if (!m_preparation.audioAnalysed || !GetEngineWriterSource()) {
        m_preparation.audioAnalysed = static_cast<bool>(GetEngineWriterSource());
    }
    return m_preparation.audioAnalysed;
}

bool CKelvadApp::IsProjectPrepared() const {
    return m_currentProjectType == kDvdVideoType && m_preparation.videoImage &&
           GetEngineWriterSource();
}

bool CKelvadApp::PrepareImageCreation() {
    if (m_preparation.imageCreation && GetEngineWriterSource()) {
        return true;
    }
    if (!m_project.engineProject && m_sourceDrive) {
        // A source drive chosen before the engine project existed reaches the new project.
        CreateEngineProject();
        SetSourceDrive(vorx::Ref<vorx::IDrive>(m_sourceDrive));
    }
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("create-discimage-dvd-bdmv"));
    // Setting the project up starts a fresh preparation; the flag is set after it.
    const bool ok = PrepareDiscImageProject() && BuildDiscImage();
    m_sessionReport.EndProcess("create-discimage-dvd-bdmv");
    m_preparation.imageCreation = ok;
    return ok;
}

bool CKelvadApp::DumpDiscImage() {
    // The writer's source is the source disc's image: it goes to the image target the way a
    // project's image does.
    return m_preparation.imageCreation && WriteDiscImage();
}

void CKelvadApp::SetDumpImageTarget(const vanto::String& path, vorx::IFileFormat* format) {
    vanto::String identifier(u"");
    if (format) {
        const auto id = vorx::Ref<vorx::IString>::adopt(format->GetIdentifier());
        if (id && id->GetText()) {
            identifier = vanto::String::fromUTF8Bytes(id->GetText());
        }
    }
    SetImageTarget(path, identifier);
}

vanto::String CKelvadApp::GetOutputPath() const {
    if (m_projManager) {
        const std::string location = m_projManager->GetLocationText();
        if (!location.empty()) {
            return vanto::String::fromUTF8Bytes(location);
        }
    }
    return m_imageTarget.localPath.isNull() ? vanto::String(u"") : m_imageTarget.localPath;
}

vanto::String CKelvadApp::GetOutputFolder() const {
    const std::string path = utf8(GetOutputPath());
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? vanto::String(u"")
                                      : vanto::String::fromUTF8Bytes(path.substr(0, slash + 1));
}

bool CKelvadApp::ShouldEjectAfterWrite(bool settingOnly) const {
    const bool setting =
        GetProfileInt(vanto::String(u"Writeoptions"), vanto::String(u"EjectCD"), 1) == 1;
    return setting && (settingOnly || !IsWritingWithoutDisc());
}

void CKelvadApp::ForgetCopySource() {
    SetCurrentDrive({});
    SetSourceDrive({});
}

int CKelvadApp::GetCopyStartPage() const {
    // The copy flow records its source page as the page the same project returns to.
    return m_project.sameProjectPage >= 0 ? m_project.sameProjectPage : m_project.firstFlowPage;
}

std::int32_t CKelvadApp::GetProjectEntryMode() const {
    // A backup always continues its archive.
    return m_project.backup ? kStartModeContinue : m_project.startMode;
}

bool CKelvadApp::HasNextWriteStep() const {
    return m_projManager && m_projManager->HasNextWriteStep();
}

void CKelvadApp::AfterWriteHook() {
    if (m_projManager) {
        m_projManager->AfterWriteHook();
    }
}

bool CKelvadApp::WriteRunLog(std::string* path) {
    if (!m_logFiles) {
        return false;
    }
    const std::unique_ptr<CLogFile> file = m_logFiles->CreateLogFile(kLogFileTempLog, path);
    if (!file) {
        return false;
    }
    const bool written = m_sessionReport.WriteTo(*file);
    file->Close();
    return written;
}

vorx::Ref<vorx::IDriveDevice> CKelvadApp::GetDriveDevice(vorx::IDrive* drive) {
    return drive ? vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice)
                 : vorx::Ref<vorx::IDriveDevice>();
}

bool CKelvadApp::CanBuyRecordables() const {
    return m_inetHelper && !m_inetHelper->makeBuyRecordablesAddress().empty();
}

void CKelvadApp::RecordDiscTypeUse(std::int32_t discType) {
    if (m_inetHelper && m_engine.IsBound()) {
        m_inetHelper->recordDiscTypeUse(GetDiscTypeCategory(discType));
    }
}
