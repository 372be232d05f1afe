// The GUI's start, run and tear-down of the application object, in their fixed order. Steps
// whose objects the program does not have yet (project playlist, feedback sink, module managers,
// cover provider, pages) take their places in this table when they come.
#include <chrono>
#include <filesystem>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/app/AppTrace.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/StartSplash.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/controls/HueTint.h"
#include "kelvad/controls/SkinManagerControlsHost.h"
#include "kelvad/engine/feedback/AppFeedbackHost.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/filedialog/FileDialogLocations.h"
#include "kelvad/rip/CoverArtManager.h"
#include "kelvad/skin/SkinBlit.h"
#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinManagerException.h"
#include "kelvad/skindlg/SkinSelectionDlg.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/gui/AnimationManager.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/GIFImageLoader.h"
#include "vanto/gui/format/JPGLoader.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/win32/ProgramResources.h"
#include "wxjng/JngImageHandler.h"
#include "wxutil/WxText.h"

namespace {

// The resources beside the running program ("share/tarnwell", "resources" in the build tree).
std::string resourceFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return vanto::win32::programResourceFolder(error ? std::string() : program.string()) + "/";
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SGuiSequence CKelvadApp::MakeGuiSequence() {
    const auto step = [this](int number, const char* name, bool (CKelvadApp::*work)()) {
        return SGuiStep{number, name, [this, work] { return (this->*work)(); }};
    };
    SGuiSequence sequence;
    sequence.start = {
        step(1, "start tick", &CKelvadApp::StartTick),
        step(2, "image loaders", &CKelvadApp::RegisterImageLoaders),
        step(2, "font factory", &CKelvadApp::RegisterFontFactory),
        step(3, "run report", &CKelvadApp::InitSessionReport),
        step(4, "autoplay suppressor", &CKelvadApp::StartAutoPlaySuppressor),
        step(5, "per-run state", &CKelvadApp::ResetRunState),
        step(6, "settings identity", &CKelvadApp::SetSettingsIdentity),
        step(7, "path manager", &CKelvadApp::CreatePathManager),
        step(8, "engine manager", &CKelvadApp::CreateEngineManager),
        step(9, "extended drive search", &CKelvadApp::SetExtendedDriveSearch),
        step(10, "engine working folder", &CKelvadApp::SetEngineWorkingFolder),
        step(11, "engine defaults", &CKelvadApp::RegisterEngineDefaultsStep),
        step(12, "write options", &CKelvadApp::CreateWriteOptions),
        step(12, "engine writer", &CKelvadApp::CreateEngineWriter),
        step(13, "directory helpers", &CKelvadApp::CreateDirectoryHelpers),
        step(15, "log files and used features", &CKelvadApp::CreateLogServices),
        step(16, "language start", &CKelvadApp::StartLanguage),
        step(17, "skins", &CKelvadApp::CreateSkinManager),
        step(18, "audio check", &CKelvadApp::CheckAudioAdapter),
        step(19, "drives", &CKelvadApp::EnumerateDrivesStep),
        step(24, "temporary files", &CKelvadApp::CreateTempFileContainer),
        step(24, "control skin", &CKelvadApp::CreateControlSkin),
        step(26, "main window", &CKelvadApp::MakeMainWindow),
        step(28, "jump list", &CKelvadApp::UpdateJumpList),
    };
    sequence.run = step(30, "main window run", &CKelvadApp::RunMainWindowStep);
    sequence.tearDown = {
        step(2, "autosave folder", &CKelvadApp::ClearAutoSaveFolderStep),
        step(4, "current and source drives", &CKelvadApp::ReleaseDrives),
        step(10, "audio player", &CKelvadApp::ReleaseAudioPlayer),
        step(13, "problem guide window", &CKelvadApp::ReleaseProblemGuideWindow),
        step(14, "editor modules", &CKelvadApp::ReleaseModules),
        step(16, "internet services", &CKelvadApp::ReleaseInetHelper),
        step(18, "language helper", &CKelvadApp::ReleaseLanguage),
        step(19, "main window pointer", &CKelvadApp::ForgetMainWindow),
        step(20, "engine writer", &CKelvadApp::ReleaseEngineWriter),
        step(20, "write options", &CKelvadApp::ReleaseWriteOptions),
        step(21, "directory helpers", &CKelvadApp::ReleaseDirectoryHelpers),
        step(22, "engine manager", &CKelvadApp::ReleaseEngineManager),
        step(23, "skin manager", &CKelvadApp::ReleaseSkinManager),
        step(23, "temporary files", &CKelvadApp::ReleaseTempFileContainer),
        step(24, "path manager", &CKelvadApp::ReleasePathManager),
        step(24, "autoplay suppressor", &CKelvadApp::ReleaseAutoPlaySuppressor),
        step(25, "movie-disc log", &CKelvadApp::ReleaseMovieDiscLog),
        step(26, "framework singletons", &CKelvadApp::ReleaseSingletons),
        step(27, "page flows", &CKelvadApp::ReleasePageFlows),
        step(28, "main window", &CKelvadApp::DestroyMainWindow),
    };
    return sequence;
}

std::string CKelvadApp::GetResourceFolder() const {
    return resourceFolder();
}

// ---- Start ----

bool CKelvadApp::StartTick() {
    m_startTick = nowMs();
    return true;
}

bool CKelvadApp::RegisterImageLoaders() {
    const vanto::P<vanto::gui::IImageManager> images =
        vanto::globalObject<vanto::gui::IImageManager>();
    const auto mng = vanto::newObject<vanto::gui::format::mng::CMNGLoader>();
    images->addImageLoader(mng.get());
    images->addImageLoader(vanto::newObject<vanto::gui::format::jpg::CJPGLoader>().get());
    images->addImageLoader(vanto::newObject<vanto::gui::format::gif::CGIFImageLoader>().get());
    images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
    vanto::globalObject<vanto::gui::IAnimationManager>()->addAnimationLoader(
        mng->getAnimationLoader().get());
    if (!wxImage::FindHandlerMime("image/x-jng")) {
        wxImage::AddHandler(new wxjng::CwxJngImageHandler);
    }
    // The program's own pictures (splash, about header, skins) are PNG files.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    return true;
}

bool CKelvadApp::RegisterFontFactory() {
    // The framework's painters (title bar, painted controls, menus) make their fonts through
    // the toolkit's font factory.
    vanto::gui::setFontFactoryCreator(&vanto::gui::win32::createFontFactory);
    return true;
}

bool CKelvadApp::InitSessionReport() {
    m_sessionReport.Init();
    return true;
}

bool CKelvadApp::StartAutoPlaySuppressor() {
    m_autoplay = newPlinkhalt2();
    if (!m_autoplay->start()) {
        KELVAD_TRACE("could not start autoplay controller");
    }
    return true;
}

bool CKelvadApp::ResetRunState() {
    m_mainWindow = nullptr;
    m_currentProjectType = -1;
    return true;
}

bool CKelvadApp::SetSettingsIdentity() {
    // wx gives every window the class of the application's display name: that is the user
    // model id, which is also the program class and the desktop file id. The product's name
    // reaches the user through the captions of the program's messages and windows.
    SetAppName(wxString::FromUTF8(GetAppUserModelId()));
    SetClassName(wxString::FromUTF8(GetAppUserModelId()));
    SetAppDisplayName(wxString::FromUTF8(GetAppUserModelId()));
    return true;
}

bool CKelvadApp::FailEngineManager() {
    wxString text;
    wxutil::lookupWxText(text, u"CKelvadApp.FailedToCreateVORXMan",
                         u"Could not create VORX Manager");
    ShowMessageNoCaption(text, kMbOk);
    return false;
}

bool CKelvadApp::CreatePathManager() {
    m_pathManager = vorx::Ref<CPathManager>::adopt(new CPathManager());
    m_pathManager->Init();
    return true;
}

bool CKelvadApp::CreateEngineManager() {
    // The engine asks the path manager for its temporary folder and log file.
    vorx::IFolderManager* const folders = m_pathManager.get();
    if (!m_engine.CreateManager(folders, m_engineManager) || !m_engineManager) {
        return FailEngineManager();
    }
    // The one feedback sink of the run: the engine reports to it, the status pages register
    // with it and read its answers and first error.
    auto host = std::make_shared<CAppFeedbackHost>();
    m_feedbackSink = vorx::Ref<vorx::IFeedback>::adopt(new CFeedback_Impl(*host));
    m_feedbackHost = std::move(host);
    const bool filterDebugLevel2 =
        m_settings.GetProfileInt(vanto::String(u"Debug"), vanto::String(u"FilterDebugLevel2"), 1) !=
        0;
    m_engineManager->SetFeedback(m_feedbackSink.get(),
                                 vorx::FeedbackParameters{0, filterDebugLevel2});
    return true;
}

bool CKelvadApp::SetExtendedDriveSearch() {
    m_engineManager->SetExtendedDriveSearch(
        m_settings.GetProfileInt(vanto::String(u"General"), vanto::String(u"ExtendedDriveSearch"),
                                 0) != 0);
    return true;
}

bool CKelvadApp::SetEngineWorkingFolder() {
    const std::u16string folder = m_pathManager->GetFolder(0, kFolderTemp);
    if (folder.empty()) {
        return true;
    }
    const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(
        vanto::String(folder.c_str(), static_cast<std::int32_t>(folder.size())));
    const std::u16string url = uri->toString().toStdU16String();
    const vorx::Ref<vorx::IString> text =
        vorx::Ref<vorx::IString>::adopt(m_engineManager->CreateString(url.c_str(), -1));
    m_engineManager->SetWorkingFolder(text.get());
    return true;
}

bool CKelvadApp::RegisterEngineDefaultsStep() {
    return RegisterEngineDefaults() || FailEngineManager();
}

bool CKelvadApp::CreateWriteOptions() {
    vorx::IOptions* options = nullptr;
    if (m_engine.Entries().Project_CreateOptions(kWriteOptionsId, &options) && options) {
        m_writeOptions = vorx::Ref<vorx::IOptions>::adopt(options);
        m_writeOptions->SetOption(kWriteOptionCleared, 0);
    }
    return true;
}

bool CKelvadApp::CreateDirectoryHelpers() {
    const EngineEntryPoints& engine = m_engine.Entries();
    m_populateDirectory = vorx::Ref<vorx::IPopulateDirectory>::adopt(
        engine.CreatePopulateDirectory(m_engineManager.get()));
    m_searchDirectory = vorx::Ref<vorx::ISearchDirectory>::adopt(
        engine.CreateSearchDirectory(m_engineManager.get()));
    return true;
}

bool CKelvadApp::CreateLogServices() {
    const std::u16string logFolder = m_pathManager->GetFolder(0, kFolderLog);
    m_logFiles = vanto::newObject<CLogFileManager>(
        vanto::String(logFolder.c_str(), static_cast<std::int32_t>(logFolder.size()))
            .toStdString());
    m_usedFeatures = newUsedFeatureLogger();
    return true;
}

CLanguageHelper::SSources CKelvadApp::MakeLanguageSources() {
    CLanguageHelper::SSources sources;
    sources.languageFolder = resourceFolder() + "lang/";
    sources.productShortName =
        GetAppInfo().shortName.empty() ? std::string(kShortName) : GetAppInfo().shortName;
    sources.readSetting = [this](const vanto::String& subKey, const vanto::String& name,
                                 const vanto::String& def) {
        return vanto::String::fromUTF8Bytes(
            ReadRegistryString(subKey.toStdString(), name.toStdString(), def.toStdString()));
    };
    return sources;
}

bool CKelvadApp::StartLanguage() {
    m_language.start(MakeLanguageSources());
    // The online locations of the file dialogs bind their library early.
    kelvat::preloadPortalLibrary(m_fileDialogs);
    return true;
}

bool CKelvadApp::CreateTempFileContainer() {
    m_tempFiles = vanto::newObject<CTempFileContainer>();
    // The container has its folder before it sweeps, so that the sweep can never run in the
    // current folder.
    std::u16string folder = m_pathManager->GetTempFolder();
    if (folder.empty()) {
        folder = vanto::String::fromUTF8Bytes(temporaryFilesFolder(GetCachingFolder(true)))
                     .toStdU16String();
    }
    m_tempFiles->SetTempFolder(folder);
    m_tempFiles->CleanUpLeftovers();
    m_tempFiles->SetTempFolder(m_pathManager->GetFolder(0, kFolderTemp));
    return true;
}

bool CKelvadApp::CreateControlSkin() {
    if (!IsFeatureEnabled(kFeatureControlSkin)) {
        return true;
    }
    // The default skin's base skin; the selected skin's comes in front of it with the skins.
    const std::string defaultBaseSkin = resourceFolder() + "skins/default/default/baseskin/";
    std::error_code ignored;
    if (!std::filesystem::is_directory(defaultBaseSkin, ignored)) {
        return true;
    }
    m_controlSkinProvider = vanto::newObject<common::skin::CBaseSkinProviderFallback>(
        std::vector<vanto::P<vanto::IURI>>{
            vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(defaultBaseSkin))});
    m_controlSkin = std::make_shared<common::skin::CBaseSkinTraverser>(
        std::make_shared<common::skin::CBaseSkinMessageOverride>(), m_controlSkinProvider);
    return true;
}

bool CKelvadApp::CreateSkinManager() {
    ReleaseSkinManager();
    m_sessionReport.PushElement(m_sessionReport.BeginProcess("init-skins"));
    // The skins are the first to wait for the language task: their names are texts.
    GetLanguageHelper();
    auto manager = std::make_unique<CSkinManager>(m_skinHost);
    // Own colour skins take their hue with the same tinting as the own-skin previews.
    manager->SetHueTint(tintImageHue, [](std::uint32_t colour, int hue) {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        tintColorHue(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF), hue, red, green, blue);
        return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
    });
    // The appearance dialog over the program's top window (none yet at the very first start).
    manager->SetSelectionDialog(makeSkinSelectionDialog(
        [] { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }));
    try {
        manager->LoadSkins();
    } catch (const CSkinManagerException& error) {
        m_sessionReport.AddXmlOf(error);
        m_sessionReport.EndProcess("init-skins");
        wxString text;
        wxutil::lookupWxText(text, u"CSkinManager.NoSkinError",
                             u"No Skins found. Please reinstall the program.");
        ShowMessageNoCaption(text, kMbIconInformation);
        return false;
    }
    m_skinManager = std::move(manager);
    // The title bar, page bar and previews take the current skin's values from here on.
    m_controlsHost =
        std::make_unique<CSkinManagerControlsHost>(*m_skinManager, m_controlSkinProvider);
    setControlsHost(m_controlsHost.get());
    m_sessionReport.EndProcess("init-skins");
    // The owner-drawn controls blend their highlights through the one alpha blend.
    loadAlphaBlend();
    return true;
}

bool CKelvadApp::MakeMainWindow() {
    // The texts of the window are the first to need the language.
    GetLanguageHelper();
    if (!m_mainWindowFactory) {
        KELVAD_TRACE("no main window to show");
        return false;
    }
    const SMainWindow made = m_mainWindowFactory(*this);
    if (made.window == nullptr) {
        return false;
    }
    wxIconBundle icons;
    for (const char* size : {"16", "32"}) {
        const wxImage picture(resourceFolder() + "icons/tarnwell-" + size + ".png",
                              wxBITMAP_TYPE_PNG);
        if (picture.IsOk()) {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(picture));
            icons.AddIcon(icon);
        }
    }
    if (!icons.IsEmpty()) {
        made.window->SetIcons(icons);
    }
    // The AutoPlay handlers follow the language each time the window has been shown.
    made.window->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) {
            KELVAD_TRACE("desktop entries");
            RefreshAutoPlayHandlers();
            KELVAD_TRACE("desktop entries end");
        }
    });
    m_mainWindow = made.window;
    m_mainWindowHost = made.pageHost;
    if (made.pageHost != nullptr) {
        SetMainPageHost(made.pageHost);
    }
    SetTopWindow(made.window);
    // The start-up pictures are loaded: from now on every picture comes from its file.
    getImageCache()->setCachingEnabled(false);
    return true;
}

bool CKelvadApp::RunMainWindowStep() {
    // The start page builds under the splash, which ends from the window's loop when its
    // showing is over.
    endStartSplashLater();
    RunModalGuarded([this] { RunMainWindow(*m_mainWindow); });
    return true;
}

void CKelvadApp::RunMainWindow(wxDialog& window) {
    window.ShowModal();
}

// ---- Tear-down ----

bool CKelvadApp::ReleaseLanguage() {
    m_language.release();
    return true;
}

bool CKelvadApp::ForgetMainWindow() {
    SetTopWindow(nullptr);
    return true;
}

bool CKelvadApp::ReleaseWriteOptions() {
    m_writeOptions.reset();
    m_engine.ReleaseEngineDefaults();
    return true;
}

bool CKelvadApp::ReleaseDirectoryHelpers() {
    m_populateDirectory.reset();
    m_searchDirectory.reset();
    return true;
}

bool CKelvadApp::ReleaseEngineManager() {
    // The playlist lets go of the engine's audio project before the engine ends.
    DetachAudioProject();
    // So does the rip context with the audio disc it is bound to.
    if (m_ripAudioContext) {
        m_ripAudioContext->Reset();
    }
    // A backup the restore left open holds the engine's manager and its message sink.
    if (m_restoreBackupManager) {
        m_restoreBackupManager->Close();
    }
    if (m_engineManager) {
        m_engineManager->Shutdown();
        m_engineManager->SetFeedback(nullptr, vorx::FeedbackParameters{});
        m_engineManager.reset();
    }
    m_feedbackSink.reset();
    m_feedbackHost.reset();
    return true;
}

bool CKelvadApp::ReleaseTempFileContainer() {
    // The owners of this run's files delete them as they go; the cover pictures fetched for
    // this run's rips are a cache of the run too.
    m_tempFiles = nullptr;
    newCoverArtManager()->clearCache();
    return true;
}

bool CKelvadApp::ReleasePathManager() {
    // The engine manager let go of its reference in its shut-down: this last release purges the
    // temporary folder.
    m_pathManager.reset();
    return true;
}

bool CKelvadApp::ReleaseAutoPlaySuppressor() {
    m_autoplay = nullptr;
    return true;
}

bool CKelvadApp::ReleaseSingletons() {
    m_usedFeatures = nullptr;
    m_logFiles = nullptr;
    // The file dialogs' service portals go before the portal library they come from.
    kelvat::releaseServicePortals();
    vanto::CGlobalObjFactory::instance()->releaseAll();
    return true;
}

bool CKelvadApp::ReleaseSkinManager() {
    if (getControlsHost() == m_controlsHost.get()) {
        setControlsHost(nullptr);
    }
    m_controlsHost.reset();
    m_skinManager.reset();
    return true;
}

bool CKelvadApp::ReleasePageFlows() {
    // The pages are windows: they go while the toolkit still runs, after the main window let
    // go of them.
    if (m_pageHost) {
        m_pageHost->ClearPages();
    }
    m_flows = std::make_unique<CPageFlows>(*this);
    return true;
}

bool CKelvadApp::DestroyMainWindow() {
    if (m_mainWindowHost != nullptr && m_pageHost == m_mainWindowHost) {
        SetMainPageHost(nullptr);
    }
    m_mainWindowHost = nullptr;
    if (m_mainWindow) {
        m_mainWindow->Destroy();
        m_mainWindow = nullptr;
    }
    return true;
}
