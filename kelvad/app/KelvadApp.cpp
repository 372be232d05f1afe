/*
 * Ties the application object to the rest of the program and answers what comes in through those
 * ties: messages, settings, message boxes, menu items and start requests. The constructor
 * registers members of the object as process-wide hosts, and the destructor withdraws them. Posted
 * messages go to the router, whose loop is started from wx idle events. LoadEngine binds the
 * engine that the GUI steps work with, so it has to succeed before RunGui builds the step table
 * and runs it.
 */
#include "kelvad/app/KelvadApp.h"

#include <unistd.h>

#include <filesystem>
#include <utility>

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "common/skin/SkinTraverser.h"
#include "common/skin/SkinnedMessageDialog.h"
#include "kelvad/app/ErrorReporting.h"
#include "kelvad/app/NotificationMode.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/StartSplash.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/support/CrashHandler.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/win32/ProgramResources.h"
#include "wxutil/WxText.h"

// The settings get a callback instead of a value, so the project type's name is looked up when
// they ask for it and follows later changes of m_currentProjectType.
CKelvadApp::CKelvadApp()
    : m_messages(std::make_unique<CAppMessageRouter>()),
      m_settings(nullptr, vanto::String::fromUTF8(kRegistryKey),
                 [this] { return ::GetProjectTypeName(m_currentProjectType); }),
      m_memoryManager(vanto::newObject<vanto::CMemoryManager>(kMemoryClassCount)),
      m_flows(std::make_unique<CPageFlows>(*this)) {
    m_messages->setHandler(kAppMsgSkinPackageOpened,
                           [this](CAppMessageEvent& event) { OnSkinPackageOpened(event); });
    m_messages->setHandler(kAppMsgIgnored, [](CAppMessageEvent&) {});
    RegisterProjectFileMessages();
    RegisterProjectMessages();
    InstallBackupManager();
    InstallRestoreManager();
    // Skip passes the event on; without it wx would end its processing here and other idle
    // handlers would miss it.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        OnIdle(0);
        event.Skip();
    });
    // The hosts are registered as plain pointers to members, so they are valid only while this
    // object lives.
    setAppServices(&m_services);
    kelvat::setFileDialogHost(&m_fileDialogs);
    setUtilHost(&m_utilHost);
    m_dialogSkinHost.Register();
    setMediaInfoHost(&m_mediaInfoHost);
}

CKelvadApp::~CKelvadApp() {
    // From here on RegisterMenuItem does nothing, so whatever is released below cannot put an
    // entry back into the menu map.
    m_destroying = true;
    // What a failed start left behind goes while the support services still reach the
    // application.
    m_tempFiles = nullptr;
    // After the temporary files, the same order as in the tear-down steps, since the last release
    // of the path manager purges the temporary folder.
    m_pathManager.reset();
    // A later application object may have registered itself meanwhile (tests make several).
    if (getAppServices() == &m_services) {
        setAppServices(nullptr);
    }
    if (kelvat::findFileDialogHost() == &m_fileDialogs) {
        kelvat::setFileDialogHost(nullptr);
    }
    if (getUtilHost() == &m_utilHost) {
        setUtilHost(nullptr);
    }
    // A full tear-down has already reset m_controlsHost. This matters when a start step after the
    // skins failed, because then no tear-down step has run.
    if (m_controlsHost && getControlsHost() == m_controlsHost.get()) {
        setControlsHost(nullptr);
    }
    m_dialogSkinHost.Unregister();
    if (getMediaInfoHost() == &m_mediaInfoHost) {
        setMediaInfoHost(nullptr);
    }
    m_menuItems.clear();
    m_startPageMenu = nullptr;
}

// ---- Application messages ----

int CKelvadApp::PostAppMessage(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                               vorx::Ref<vorx::IInterface> payload) {
    return m_messages->post(message, wParam, lParam, std::move(payload));
}

int CKelvadApp::OnIdle(int) {
    m_messages->startLoop();
    return 0;
}

// The answer is 0 whether or not the command was acted on, so a caller cannot tell the two cases
// apart by it.
int CKelvadApp::PreviewMainCommand(int id, std::int32_t) {
    if (id == kAppCmdNewProject) {
        m_messages->newProjectCommand();
    }
    return 0;
}

void CKelvadApp::OnSkinPackageOpened(CAppMessageEvent& event) {
    // Without the skin-package features the message changes nothing; its text object goes with
    // the event.
    if (!IsFeatureEnabled(kFeatureSkinPackages) && !IsFeatureEnabled(kFeatureSkinPackagesToo)) {
        return;
    }
    // The handler owns the text object that came with the message: the package's path.
    const vorx::Ref<vorx::IInterface> payload = event.takePayload();
    const auto text = vorx::query<vorx::IString>(payload.get(), vorx::kIdString);
    // The message is dropped silently when the skins are not loaded or the payload yields no text.
    if (!m_skinManager || !text || text->GetWideText() == nullptr) {
        return;
    }
    const std::u16string path(text->GetWideText());
    if (m_skinManager->OfferSkinImport(
            vanto::String(path.c_str(), static_cast<std::int32_t>(path.size())))) {
        wxString changed;
        wxutil::lookupWxText(
            changed, u"MainDlg.SkinChanged",
            u"The application will use the new skin the next time the application is started");
        ShowMessageNoCaption(changed, kMbIconInformation);
    }
}

// ---- Settings ----

int32_t CKelvadApp::GetProfileInt(const vanto::String& section, const vanto::String& name,
                                  int32_t defaultValue) const {
    return m_settings.GetProfileInt(section, name, defaultValue);
}

bool CKelvadApp::WriteProfileInt(const vanto::String& section, const vanto::String& name,
                                 int32_t value) {
    return m_settings.WriteProfileInt(section, name, value);
}

vanto::String CKelvadApp::GetProfileString(const vanto::String& section, const vanto::String& name,
                                           const vanto::String& defaultValue) const {
    return m_settings.GetProfileString(section, name, defaultValue);
}

bool CKelvadApp::WriteProfileString(const vanto::String& section, const vanto::String& name,
                                    const vanto::String& value) {
    return m_settings.WriteProfileString(section, name, value);
}

bool CKelvadApp::GetProfileBinary(const vanto::String& section, const vanto::String& name,
                                  std::unique_ptr<uint8_t[]>& data, uint32_t& length) const {
    return m_settings.GetProfileBinary(section, name, data, length);
}

bool CKelvadApp::WriteProfileBinary(const vanto::String& section, const vanto::String& name,
                                    const void* data, uint32_t length) {
    return m_settings.WriteProfileBinary(section, name, data, length);
}

vanto::String CKelvadApp::GetProjectTypeName(std::int32_t type) const {
    // The leading "::" picks the free function; without it the method would call itself without
    // end.
    return ::GetProjectTypeName(type);
}

// ---- Services ----

std::string CKelvadApp::GetAppFolder() const {
    // The link names the running program, so the folder does not depend on where the program was
    // started; "./" is used only when the link cannot be read. The closing slash lets callers
    // append a file name directly.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : program.parent_path().string() + "/";
}

std::string CKelvadApp::GetCachingFolder(bool fromSetting) {
    const std::string setting =
        m_settings
            .GetProfileString(vanto::String(u"General"), vanto::String(u"CachingFolderPath"),
                              vanto::String())
            .toStdString();
    // With true the caller gets the bare setting, which may be empty; with false an empty setting
    // is replaced by the default folder. With no setting and XDG_CACHE_HOME=/var/c, true gives ""
    // and false gives "/var/c/tarnwell/".
    return fromSetting ? setting : temporaryFilesFolder(setting);
}

int CKelvadApp::ShowMessage(const wxString& text, const wxString& caption, std::uint32_t style) {
    // A message of the start is not hidden below the splash.
    endStartSplash();
    std::int64_t wxStyle = 0;
    // The lowest four bits choose the buttons and the next four the icon: 0x34 splits into 0x4 and
    // 0x30. An unknown button value falls back to a single OK, an unknown icon value to no icon.
    switch (style & 0xF) {
        case kMbOkCancel:
            wxStyle = wxOK | wxCANCEL;
            break;
        case kMbYesNoCancel:
            wxStyle = wxYES | wxNO | wxCANCEL;
            break;
        case kMbYesNo:
            wxStyle = wxYES | wxNO;
            break;
        default:
            wxStyle = wxOK;
            break;
    }
    switch (style & 0xF0) {
        case kMbIconError:
            wxStyle |= wxICON_ERROR;
            break;
        case kMbIconQuestion:
            wxStyle |= wxICON_QUESTION;
            break;
        case kMbIconWarning:
            wxStyle |= wxICON_WARNING;
            break;
        case kMbIconInformation:
            wxStyle |= wxICON_INFORMATION;
            break;
        default:
            break;
    }
    const wxString shownCaption = caption.empty() ? wxString::FromUTF8(GetProductName()) : caption;
    // The skin provider and the main window may both be unset here, for instance when the engine
    // manager cannot be created early in the start.
    common::skin::CSkinnedMessageDialog box(m_controlSkinProvider, m_mainWindow, text, shownCaption,
                                            wxStyle);
    switch (box.ShowModal()) {
        case wxID_YES:
            return kIdYes;
        case wxID_NO:
            return kIdNo;
        case wxID_CANCEL:
            return kIdCancel;
        default:
            return kIdOk;
    }
}

int CKelvadApp::ShowMessageNoCaption(const wxString& text, std::uint32_t style) {
    return ShowMessage(text, wxString(), style);
}

void CKelvadApp::ExcludeWindowsFromSkin(const std::vector<wxWindow*>& windows) {
    // There is no control skin when its feature is off or the default base skin's folder is
    // missing; then there is nothing to exclude from.
    if (m_controlSkin) {
        m_controlSkin->excludeWindows(windows);
    }
}

void CKelvadApp::ExcludeWindowFromSkin(wxWindow* window) {
    if (m_controlSkin) {
        m_controlSkin->excludeWindow(window);
    }
}

std::string CKelvadApp::GetLanguageTag() {
    return CLanguageHelper::tagOf(GetLanguageHelper().getLanguage());
}

std::u16string CKelvadApp::TakePendingFilePath() {
    // Reading the path also empties it, so one pending file is handed out once.
    return std::exchange(m_pendingImagePath, std::u16string());
}

void CKelvadApp::RegisterMenuItem(int commandId, const vanto::P<vanto::IBase>& item) {
    if (m_destroying) {
        return;
    }
    // A second item under the same command id replaces the first.
    m_menuItems[commandId] = item;
}

vanto::P<vanto::IBase> CKelvadApp::FindMenuItem(int commandId) const {
    // An unknown id gives a null pointer and, unlike operator[], adds no entry to the map.
    const auto found = m_menuItems.find(commandId);
    return found == m_menuItems.end() ? vanto::P<vanto::IBase>() : found->second;
}

bool CKelvadApp::HasVideoDiscFeatures() const {
    // One of the four features is enough.
    for (const std::uint32_t feature : {22u, 23u, 24u, 54u}) {
        if (IsFeatureEnabled(feature)) {
            return true;
        }
    }
    return false;
}

// ---- Start-up hooks ----

bool CKelvadApp::HandlePreGuiParams() {
    SNotificationRequest request;
    request.requestKind = GetRequestKind();
    request.requestedProjectType = GetRequestedProjectType();
    const StartRequestParams* const params = GetStartRequest();
    // The kind has to be tested before the cast, because static_cast checks nothing at run time.
    // For other kinds the path keeps its default.
    if (params && params->kind == kPathRequestKind) {
        request.path = static_cast<const PathRequest*>(params)->path;
    }
    const SNotificationApp app{GetAppFolder() + GetExeFileName(), GetProductName(),
                               GetAppUserModelId()};
    return handleNotificationStart(request, IsFeatureEnabled(kNotifyFeature), app,
                                   showNotificationFile);
}

bool CKelvadApp::LoadEngine() {
    // Fatal signals from here on leave a crash log.
    InstallCrashHandler(GetProductName().c_str(), kCrashLogBuildNumber);
    if (m_engine.Bind()) {
        return true;
    }
    // The empty caption makes ShowMessage use the product name.
    ShowMessage(wxutil::toWxString(CEngineBinding::OldVersionMessage()), wxString(), kMbOk);
    return false;
}

bool CKelvadApp::RegisterEngineDefaults() {
    // Without an engine manager the engine is not called and the answer is false, which the start
    // step turns into an error message and the end of the start.
    return m_engineManager &&
           m_engine.RegisterEngineDefaults(m_engineManager.get(),
                                           vanto::String::fromUTF8Bytes(GetAppFolder()));
}

void CKelvadApp::HandleStartRequest() {
    PostAppMessage(kAppMsgStartRequestedProject, 0, 0);
    // The request is posted either way; the window is raised only if there is one by now.
    if (m_mainWindow) {
        m_mainWindow->Raise();
    }
}

int CKelvadApp::RunGui() {
    // The steps hold this object's pointer, so it has to outlive the whole run. The result is 1
    // when a start step answered false, else 0.
    return runGuiSequence(MakeGuiSequence());
}
