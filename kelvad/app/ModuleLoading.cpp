// The editor modules and the graphics layer they share, made on demand the first time a task,
// a command or an opened file needs them; a module that fails to load shows why and leaves the
// rest of the program usable.
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "graphics/ComponentsApp.h"
#include "graphics/SkinManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/MovieDiscGraphicsSettings.h"
#include "kelvad/app/WxApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// Feature numbers that LoadModule puts to IsFeatureEnabled; a module whose feature is off is not
// made, and that alone does not make the call fail.
constexpr std::uint32_t kFeatureAutorunEditor = 22;
constexpr std::uint32_t kFeatureAuthoringDvd = 23;
constexpr std::uint32_t kFeatureAuthoringBluRay = 24;
constexpr std::uint32_t kFeatureImageBrowser = 30;
constexpr std::uint32_t kFeatureMobileBackup = 16;
constexpr std::uint32_t kFeatureCarWizard = 82;
// The skin folder of the graphic editors: the path manager's folder (6, 4).
constexpr unsigned kGraphicsSkinModule = 6;
constexpr unsigned kGraphicsSkinFolder = 4;

}  // namespace

// Errors of the factory pass through here; LoadModule catches them at each place where it calls
// this.
std::shared_ptr<IModuleManager> CKelvadApp::MakeModuleManager(std::int32_t kind) {
    return m_pageFactories.makeModule(kind, *this);
}

// Works out first what is missing, then loads the graphics layer, the movie disc graphics and the
// requested module in that order. The answer is false when the movie disc graphics or a wx module
// loaded with silent off raises an error. A failed graphics layer shows a message, and a failed
// cover or image browser module shows none, but these leave the answer true.
bool CKelvadApp::LoadModule(std::int32_t kind, bool showWaitWindow) {
    const vanto::String installation =
        vanto::lookupText(u"CKelvadApp.WrongInstallation",
                          u"The program was not installed correctly, please reinstall it.");
    bool result = true;

    // Each of these flags means that the kind was asked for, its feature (if it has one) is on and
    // no manager is found for its project type. They are settled before anything is loaded.
    const bool browser = kind == kModuleImageBrowser && IsFeatureEnabled(kFeatureImageBrowser) &&
                         !FindWxProjectManager(kImageBrowserProjectType);
    const bool cover = kind == kModuleCoverEditor && !FindDocumentManager(kCoverProjectType);
    const bool autorun = kind == kModuleAutorunEditor && IsFeatureEnabled(kFeatureAutorunEditor) &&
                         !FindWxProjectManager(kAutorunProjectType);
    const bool carWizard = kind == kModuleCarWizard && IsFeatureEnabled(kFeatureCarWizard) &&
                           !FindWxProjectManager(kCarWizardProjectType);
    const bool mobile = kind == kModuleMobileBackup && IsFeatureEnabled(kFeatureMobileBackup) &&
                        !FindWxProjectManager(kMobileBackupProjectType);
    const bool authoring =
        kind == kModuleAuthoring &&
        (IsFeatureEnabled(kFeatureAuthoringDvd) || IsFeatureEnabled(kFeatureAuthoringBluRay)) &&
        !FindWxProjectManager(kAuthoringProjectType);
    // The authoring module brings the movie disc graphics with it: kind 5 with feature 23 on and
    // no manager for type 26 sets authoring, and then movieDisc too if video disc features exist
    // and the settings object is not there yet.
    const bool movieDisc = !m_movieDiscGraphics && HasVideoDiscFeatures() &&
                           (authoring || kind == kModuleMovieDiscGraphics);

    // Needs neither the graphics layer nor a wait window, so it ends before both.
    if (kind == kModuleImageHandlers) {
        wxInitAllImageHandlers();
        return true;
    }
    // m_graphicsLoaded is part of the test because kModuleGraphics sets none of the flags: its
    // first call must still go on to load the graphics layer, and a later one ends here.
    if (!browser && !cover && !autorun && !carWizard && !mobile && !authoring && !movieDisc &&
        m_graphicsLoaded) {
        return true;
    }

    // Lives until the function returns, so the window covers all the loading steps unless fail
    // removes it earlier.
    std::unique_ptr<CPleaseWait> wait;
    if (showWaitWindow) {
        wait = MakePleaseWait(
            wxutil::toWxString(vanto::lookupText(u"CKelvadApp.LoadingModules",
                                                 u"Please wait...\n\nLoading Modules...")),
            0, CPleaseWait::kInThread);
        if (wait) {
            wait->ShowDialog();
            wait->SetVisible(true);
            // Painted at once, without handling other events: a queued application message
            // must not run inside the caller's operation.
            if (CPleaseWaitDlg* const dialog = wait->GetDialog()) {
                dialog->Update();
            }
        }
    }
    // The wait window goes before any message, so that the message is not hidden behind it.
    const auto fail = [&](const vanto::String& second) {
        // A second failure in the same call finds the pointer already null, which reset accepts.
        wait.reset();
        ShowMessageNoCaption(wxutil::toWxString(installation + vanto::String(u"\n") + second),
                             kMbIconError);
    };

    if (!m_graphicsLoaded) {
        // Attempted once per run, whether it works or not.
        m_graphicsLoaded = true;
        try {
            kelvat::SWxAppServices services;
            services.resourceFolder = wxString::FromUTF8(GetResourceFolder());
            // These callbacks capture the application object, so m_wxApp must not be used after it
            // is gone.
            services.showHelpPage = [this](const wxString& page) { ShowHelpPage(page); };
            services.openFiles = [this](wxWindow* parent, const wxString& title,
                                        const wxString& filter, const wxString& defaultPath) {
                return RunModuleFilesDialog(parent, title, filter, defaultPath);
            };
            m_wxApp = vanto::newObject<kelvat::CWxApp>(
                m_mainWindow, wxString::FromUTF8(GetProductName()),
                wxutil::toWxString(GetCompanyName()), false, std::move(services));
            const auto& components = vanto::globalObject<graphics::components::CApp>();
            // Registered as plain pointers that keep nothing alive; ReleaseModules takes them back
            // before it drops m_wxApp.
            components->setHelpProvider(m_wxApp.get());
            components->setDialogProvider(m_wxApp.get());
        } catch (...) {
            // result stays true and the steps below still run, so the requested module is tried
            // even without the graphics layer.
            fail(vanto::String(u"Can not load graphics plugin."));
        }
        // Outside the try block above, so the skin folder is set after a failed start of the layer
        // as well.
        if (m_pathManager) {
            const std::u16string folder =
                m_pathManager->GetFolder(kGraphicsSkinModule, kGraphicsSkinFolder);
            vanto::globalObject<graphics::CSkinManager>()->setSkinFolder(
                wxFileName(wxutil::toWxString(vanto::String(folder.c_str())), wxString()));
        }
    }

    if (movieDisc) {
        m_movieDiscGraphics = std::make_unique<CMovieDiscGraphicsSettings>();
        // One handler covers all three steps, so an error from the adapter check is also reported
        // as a failed load.
        try {
            m_movieDiscGraphics->Init();
            m_movieDiscGraphics->SetFocusWindow(m_mainWindow);
            CheckGraphicsAdapter(!showWaitWindow);
        } catch (...) {
            fail(vanto::String(u"Can not load moviedisc graphics plugin."));
            result = false;
        }
    }

    if (cover) {
        std::shared_ptr<IModuleManager> made;
        try {
            // An error here is swallowed without a message; the null pointer that remains is
            // registered below.
            made = MakeModuleManager(kModuleCoverEditor);
        } catch (...) {
            made.reset();
        }
        // The same object is entered under type 20 in two roles, and both entries share its
        // ownership. A role the object does not have comes out of the cast as null.
        RegisterDocumentManager(kCoverProjectType,
                                std::dynamic_pointer_cast<IDocumentManager>(made));
        RegisterProjectManager(kCoverProjectType, std::dynamic_pointer_cast<IProjectManager>(made));
    }

    // The wx-hosted modules: made, their pages created, then put into the map (also when null).
    const auto makeWxModule = [&](std::int32_t moduleKind, std::int32_t projectType,
                                  const char16_t* failure, bool silent) {
        std::shared_ptr<kelvat::IWxProjectManager> manager;
        try {
            manager =
                std::dynamic_pointer_cast<kelvat::IWxProjectManager>(MakeModuleManager(moduleKind));
            // Without a page host the manager is still registered, only without pages.
            if (manager && m_pageHost) {
                manager->CreatePages(*m_pageHost);
            }
        } catch (const vanto::CException& error) {
            // Also reached when CreatePages throws, so a manager with half-made pages is not
            // registered.
            manager.reset();
            if (!silent) {
                // A library error brings its own text, while other errors get the fixed text of
                // the module.
                fail(error.getMessage());
                result = false;
            }
        } catch (...) {
            manager.reset();
            if (!silent) {
                fail(vanto::String(failure));
                result = false;
            }
        }
        // A factory answer that is null or of another type raises nothing: null is registered, no
        // message appears and result is unchanged.
        RegisterWxProjectManager(projectType, manager);
    };
    if (browser) {
        // With silent set, the empty failure text is not shown and a missing browser does not turn
        // result false.
        makeWxModule(kModuleImageBrowser, kImageBrowserProjectType, u"", true);
    }
    if (mobile) {
        makeWxModule(kModuleMobileBackup, kMobileBackupProjectType,
                     u"Can not load Backupmanager for mobile devices plugin", false);
    }
    if (autorun) {
        makeWxModule(kModuleAutorunEditor, kAutorunProjectType,
                     u"Can not load autoruneditor plugin", false);
    }
    // Comes after the movie disc step, so those graphics have been attempted before the authoring
    // module is made; their failure does not prevent this attempt.
    if (authoring) {
        makeWxModule(kModuleAuthoring, kAuthoringProjectType, u"Can not load authoring plugin",
                     false);
    }
    if (carWizard) {
        makeWxModule(kModuleCarWizard, kCarWizardProjectType, u"Can not load car wizard plugin",
                     false);
    }
    return result;
}

bool CKelvadApp::ReleaseModules() {
    // Each type is erased from all three maps, because the cover manager sits in more than one and
    // would otherwise be kept alive by the entry left over. Erasing a type that is not there does
    // nothing.
    for (const std::int32_t type :
         {kCoverProjectType, kAutorunProjectType, kAuthoringProjectType, kImageBrowserProjectType,
          kMobileBackupProjectType, kCarWizardProjectType}) {
        m_docManagers.erase(type);
        m_projManagers.erase(type);
        m_wxManagers.erase(type);
    }
    m_movieDiscGraphics.reset();
    if (m_wxApp) {
        const auto& components = vanto::globalObject<graphics::components::CApp>();
        // Taken back only while it is still this object, so that a provider installed later by
        // someone else stays in place.
        if (components->getHelpProvider() == m_wxApp.get()) {
            components->setHelpProvider(nullptr);
        }
        if (components->getDialogProvider() == m_wxApp.get()) {
            components->setDialogProvider(nullptr);
        }
        // Dropped only after both providers were checked, since the components would otherwise
        // keep a pointer to an object that may be gone.
        m_wxApp = nullptr;
    }
    // Lets the next LoadModule build the graphics layer again instead of taking its early exit.
    m_graphicsLoaded = false;
    return true;
}
