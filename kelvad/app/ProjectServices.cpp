// Project services of pages and modules: the modified mark, restarting the task, the image
// file of a disc-image project, releasing the task's objects, forgetting temporary files, the
// folders and the engine feedback pages read, and the place of a page over its parent.
#include <wx/window.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "vorx/Project.h"
#include "vorx/engine/LocatorText.h"

namespace {

// The disc-image part of a project, none for another kind.
vorx::Ref<vorx::IDiscImageComponent> discImagePart(vorx::IProject* project) {
    if (!project) {
        return {};
    }
    const auto part = vorx::Ref<vorx::IInterface>::adopt(project->GetComponent("DiscImage"));
    return vorx::query<vorx::IDiscImageComponent>(part.get(), vorx::kIdDiscImageComponent);
}

}  // namespace

void CKelvadApp::SetModified(bool modified) {
    m_project.modified = modified;
    if (m_wxManager) {
        m_wxManager->SetModified(modified, false);
    }
}

bool CKelvadApp::RestartProject() {
    const std::int32_t type = m_currentProjectType;
    if (type == kNoProjectType) {
        return false;
    }
    const std::int32_t param = m_project.startMode;
    const std::u16string imagePath = m_pendingImagePath;
    STaskRequest request = m_pendingRequest;
    CloseProject();
    request.type = type;
    request.param = param;
    m_pendingRequest = request;
    const bool started = StartProject(type, param, {}, 0, request);
    m_pendingImagePath = imagePath;
    return started;
}

bool CKelvadApp::SetDiscImageSource(const std::string& path) {
    const auto part = discImagePart(m_project.engineProject.get());
    if (!part || path.empty()) {
        return false;
    }
    // A local path becomes the engine's locator; an address stays as it is.
    const std::string locator = path.front() == '/' ? vorx::engine::fileLocatorOf(path) : path;
    return part->SetSourceFile(
        MakeEngineString(vanto::String::fromUTF8Bytes(locator).toStdU16String()).get());
}

std::string CKelvadApp::GetDiscImageSource() const {
    const auto part = discImagePart(m_project.engineProject.get());
    const auto text =
        part ? vorx::Ref<vorx::IString>::adopt(part->GetSourceText()) : vorx::Ref<vorx::IString>();
    return text && text->GetWideText()
               ? vanto::String(text->GetWideText(), text->GetLength()).toUTF8().toStdString()
               : std::string();
}

void CKelvadApp::ReleaseProjectObjects(bool full) {
    m_project.volume = {};
    m_nodeStates.clear();
    if (!full) {
        return;
    }
    m_project.imageCreator = {};
    m_project.engineProject = {};
    m_currentMedium = {};
    if (m_engineWriter) {
        m_engineWriter->SetDiscImage(nullptr);
        m_engineWriter->SetDrive(nullptr);
    }
}

void CKelvadApp::ForgetTempFile(const std::u16string& name) {
    if (m_tempFiles) {
        m_tempFiles->RemoveTempFile(name);
    }
}

vorx::Ref<CFeedback_Impl> CKelvadApp::GetFeedback() const {
    if (!m_engineManager) {
        return {};
    }
    const auto sink = vorx::Ref<vorx::IInterface>::adopt(m_engineManager->GetFeedback(nullptr));
    return vorx::Ref<CFeedback_Impl>::share(dynamic_cast<CFeedback_Impl*>(sink.get()));
}

wxRect CKelvadApp::GetCentredRect(const wxWindow& page) {
    wxRect rect = page.GetRect();
    if (const wxWindow* const parent = page.GetParent()) {
        rect.x = (parent->GetClientSize().x - rect.width) / 2;
    }
    return rect;
}

std::string CKelvadApp::GetRegistryKeyText() const {
    const std::string& key = GetAppInfo().registryKey;
    return key.empty() ? std::string(kRegistryKey) : key;
}
