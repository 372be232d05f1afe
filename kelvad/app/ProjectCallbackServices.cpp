// The application's services of the page callbacks: continuing a disc once per project, making
// the engine project again, the exchange of the continue callbacks for the start callbacks, the
// project and image creator of a manager, the write preparation and the disc-image project.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "vorx/Project.h"

bool CKelvadApp::IsContinueRequested() const {
    return m_continueRequest.requested && !m_continueRequest.imported &&
           m_project.startMode == kStartModeContinue;
}

void CKelvadApp::ContinueDiscProject(bool ask) {
    if (!IsContinueRequested()) {
        return;
    }
    if (PrepareContinueDisc(ask ? 1 : 0)) {
        m_continueRequest.imported = true;
        return;
    }
    // The page that asked is still being entered: the way back starts after that.
    CallAfter([this] {
        if (m_pageHost) {
            m_pageHost->BackToPage(0);
        }
    });
}

void CKelvadApp::RecreateEngineProject() {
    if (m_currentProjectType == kNoProjectType) {
        return;
    }
    const std::int32_t startMode = m_project.startMode;
    SetModified(false);
    m_nodeStates.clear();
    // Released in this order: the volume first, the engine project after what refers to it.
    m_project.volume = {};
    m_project.writeBuffer = {};
    m_project.nodeStateManager = {};
    DetachAudioProject();
    m_project.engineProject = {};
    m_project.imageCreator = {};
    m_project.loaded = false;
    m_project.engineProjectCreated = false;
    m_project.startMode = startMode;
    m_continueRequest.imported = false;
    CreateEngineProject();
}

void CKelvadApp::SwitchToStartCallbacks() {
    m_project.startMode = kStartModeNew;
    if (!m_pageHost || !m_flows) {
        return;
    }
    IPageCallbackHandler* const continued = m_flows->ContinueDiscCallback();
    IPageCallbackHandler* const start = m_flows->NewDiscCallback();
    if (!continued) {
        return;
    }
    for (int index = 0; index < m_pageHost->GetPageCount(); ++index) {
        if (m_pageHost->GetPageCallback(index) == continued) {
            m_pageHost->SetPageCallback(index, start);
        }
    }
}

void CKelvadApp::UseProjectAndImageCreator(IProjectAndDiscImageCreatorProvider& provider) {
    m_project.imageCreator = {};
    m_project.engineProject = provider.GetProject();
    m_project.imageCreator = provider.GetDiscImageCreator();
}

bool CKelvadApp::UseProjectAndImageCreatorOf(IProjectManager& manager) {
    auto* const provider = dynamic_cast<IProjectAndDiscImageCreatorProvider*>(&manager);
    if (!provider) {
        return false;
    }
    UseProjectAndImageCreator(*provider);
    return true;
}

void CKelvadApp::PrepareDataWrite() {
    m_preparation = {};
    if (m_engineWriter) {
        m_engineWriter->SetDiscImage(nullptr);
    }
}

bool CKelvadApp::PrepareDiscImageProject() {
    if (!m_project.engineProject) {
        CreateEngineProject();
    }
    if (!m_project.engineProject) {
        return false;
    }
    if (!m_project.imageCreator) {
        MakeImageCreator();
    }
    // A project that reads a disc is ready once its source disc was chosen.
    if (const auto source =
            vorx::query<vorx::ISourceDisc>(m_project.engineProject.get(), vorx::kIdSourceDisc)) {
        if (!vorx::Ref<vorx::IInterface>::adopt(source->GetSourceMedium())) {
            return false;
        }
    }
    PrepareDataWrite();
    return static_cast<bool>(GetDiscImageCreator());
}

void CKelvadApp::OnNewProjectCommand() {
    m_messages->newProjectCommand();
}
