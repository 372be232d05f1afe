#include "kelvad/app/KelvadStarter.h"

#include <gdk/gdk.h>
#include <glib.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/dialog/wx/ProblemReport.h"
#include "kelvad/app/AppTrace.h"
#include "kelvad/app/SingleInstance.h"
#include "kelvad/app/StartSplash.h"
#include "kelvad/splash/SplashWnd.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/String.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/CacheFolder.h"
#include "vanto/win32/ProgramResources.h"
#include "vanto/win32/Registry.h"
#include "vanto/win32/SystemInformation.h"
#include "wxjng/Trace.h"

#define KELVAD_TRACE(comment)                                      \
    do {                                                           \
        if (wxjng::traceEnabled) {                                 \
            wxjng::zub_trace(__LINE__, u"" __FILE__, u"" comment); \
        }                                                          \
    } while (false)

namespace {

// The report server is the maker's support service, the same host the problem-report form posts
// to by default.
constexpr const char* kReportPath = "/report/index2.py/sendreport";
constexpr const char* kReportContentType = "application/x-www-form-urlencoded";
// Burn, copy and rip on arrival of a medium.
constexpr std::uint32_t kAutoPlayHandlers = 7;

// The edition this program is built as; the audio and the restore editions start their own
// project type.
constexpr const char* kEditionKeyword = "MERIV_SUITE";
constexpr std::int32_t kAudioCdProjectType = 0;
constexpr std::int32_t kRestoreBackupProjectType = 16;

std::int32_t DefaultProjectTypeOfEdition(const std::string& keyword) {
    const wxString edition = wxString::FromUTF8(keyword);
    if (edition.CmpNoCase("MERIV_AUDIOCD") == 0) {
        return kAudioCdProjectType;
    }
    if (edition.CmpNoCase("MERIV_RESTOREBACKUP") == 0) {
        return kRestoreBackupProjectType;
    }
    return 0;
}

std::string RunningProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

// The text of registry string bytes (UTF-16LE), cut at the first zero unit.
std::string TextOfRegistryString(const std::vector<std::uint8_t>& data) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return vanto::String(units.data(), static_cast<std::int32_t>(units.size())).toStdString();
}

wxIcon LoadProgramIcon(const std::string& program, int size) {
    // The program's icon comes in 16 and 32 pixels; other sizes are scaled from the larger.
    const int pictureSize = size <= 16 ? 16 : 32;
    const std::string file = vanto::win32::programIconFile(program, pictureSize);
    wxImage picture;
    if (file.empty() || !picture.LoadFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) {
        return wxIcon();
    }
    if (picture.GetWidth() != size) {
        picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    return icon;
}

// The icon sizes of desktops that do not tell theirs.
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;

int IconSize(wxSystemMetric metric, int fallback) {
    const int size = wxSystemSettings::GetMetric(metric);
    return size > 0 ? size : fallback;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The toolkit's OpenGL, switched off while the display opens: GDK would otherwise load the GL
// stack (on a machine without a GL driver the software renderer, some 50 MB) to probe its visuals
// at once, and the suite draws nothing through GDK's GL. GDK reads the setting only when it
// opens the display; it is taken away again afterwards, so that programs the suite starts never
// see it. A setting of the user's stays as it is.
class CToolkitGlAtOpen {
public:
    CToolkitGlAtOpen() : m_set(std::getenv(kVariable) == nullptr) {
        if (m_set) {
            ::setenv(kVariable, "disable", 0);
        }
    }
    ~CToolkitGlAtOpen() { Restore(); }
    CToolkitGlAtOpen(const CToolkitGlAtOpen&) = delete;
    CToolkitGlAtOpen& operator=(const CToolkitGlAtOpen&) = delete;

    void Restore() {
        if (m_set) {
            ::unsetenv(kVariable);
            m_set = false;
        }
    }

private:
    static constexpr const char* kVariable = "GDK_GL";
    bool m_set;
};

}  // namespace

CKelvadStarter::CKelvadStarter() : m_appUserModelId(kAppUserModelId), m_productName(kProductName) {
    // The user model id names the program to the desktop: window class and desktop file.
    SetClassName(wxString::FromUTF8(m_appUserModelId));
    m_appInfo.shortName = kShortName;
    m_appInfo.registryKey = kRegistryKey;
    m_appInfo.productName = kProductName;
    m_appInfo.problemReportTitle = std::string("Problem Report ") + kProductName;
    m_exeFileName = std::filesystem::path(RunningProgram()).filename().string();
}

CKelvadStarter::~CKelvadStarter() {
    // The listening thread ends first: its notifier reaches this object.
    m_instance.reset();
    // wx forgets its current application before this object's handler part ends, so that part
    // no longer takes itself out of the current application's queue: an object that is not
    // the current one (tests make several) does it here, while the queue can still be reached.
    wxAppConsole* const current = wxAppConsole::GetInstance();
    if (current && current != this) {
        wxEvtHandler::DeletePendingEvents();
        current->RemovePendingEventHandler(this);
    }
}

int CKelvadStarter::Main(std::unique_ptr<CKelvadStarter> app, int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    app->SetArguments(std::move(arguments));
    // Set before the start makes threads of its own.
    CToolkitGlAtOpen toolkitGl;
    const int early = app->PrepareStart();
    if (early >= 0) {
        return early;
    }
    g_set_prgname(kAppUserModelId);
    gdk_set_program_class(kAppUserModelId);
    // wx gets the program name only: every other argument is ours.
    int wxArgc = argc > 0 ? 1 : 0;
    char* wxArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    CKelvadStarter* const starter = app.get();
    // wx owns the application object from here: it destroys it in its clean-up, also when it
    // cannot start.
    wxApp::SetInstance(app.release());
    const bool started = wxEntryStart(wxArgc, wxArgv);
    toolkitGl.Restore();
    if (!started) {
        std::fprintf(stderr,
                     "tarnwellapp: the windows cannot be shown: no display could be used.\n");
        return kExitStartFailed;
    }
    KELVAD_TRACE("display opened");
    UseDisplayMonitors();
    if (starter->m_instance) {
        starter->m_instance->SetArrivalNotifier(
            [starter] { starter->CallAfter([starter] { starter->TakeHandedOverRequests(); }); });
    }
    const int status = starter->InitInstance();
    wxEntryCleanup();
    return status;
}

void CKelvadStarter::UseDisplayMonitors() {
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get())) {
        information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
    }
}

int CKelvadStarter::PrepareStart() {
    wxjng::traceEnabled = true;
    KELVAD_TRACE("prepare start");
    const std::string refusal = FindRefusedArgument(m_arguments);
    if (!refusal.empty()) {
        ShowRefusal(refusal);
        return kExitRefusedCommandLine;
    }
    try {
        m_instance = MakeSingleInstance();
        if (!m_instance->Acquire()) {
            HandedOverCommandLine commandLine;
            std::error_code error;
            commandLine.workingFolder = std::filesystem::current_path(error).string();
            commandLine.arguments = m_arguments;
            if (m_instance->HandOver(commandLine) == CSingleInstance::HandOverResult::kDelivered) {
                return kExitNormal;
            }
            WriteNotice(
                "tarnwellapp: the suite is already running but does not answer; close it "
                "and start again.");
            return kExitStartFailed;
        }
        m_instance->Listen();
    } catch (const std::exception& error) {
        // Without its lock or socket the program still runs; later starts may then run too.
        WriteNotice(std::string("tarnwellapp: other starts cannot reach this one: ") +
                    error.what());
    }
    return -1;
}

int CKelvadStarter::InitInstance() {
    ShowSplash();
    SetAppDisplayName(wxString::FromUTF8(m_productName));
    m_displayVersion = kDisplayVersion;
    m_version = ReadRegistryString({}, "Version", kDefaultVersion);
    m_productCode = ReadRegistryString({}, "ProductCode", kDefaultProductCode);
    m_appInfo.reportUrl =
        std::string(common::components::wx::CProblemReport::kDefaultServiceAddress) + kReportPath;
    m_appInfo.reportContentType = kReportContentType;
    m_appInfo.version = kDefaultVersion;
    m_appInfo.autoPlayHandlers = kAutoPlayHandlers;
    m_appInfo.productName = kProductName;
    m_request.requestedProjectType = DefaultProjectTypeOfEdition(kEditionKeyword);
    int status = kExitNormal;
    pumpStartSplash();
    if (!LoadEngine()) {
        status = kExitStartFailed;
    } else {
        KELVAD_TRACE("start");
        if (!Run()) {
            status = kExitStartFailed;
        }
        KELVAD_TRACE("finish");
    }
    endStartSplash();
    const int exitStatus = ExitInstance();
    return status != kExitNormal ? status : exitStatus;
}

bool CKelvadStarter::Run() {
    pumpStartSplash();
    LoadIcons();
    InitFeatureSet();
    ParseCommandLine();
    pumpStartSplash();
    KELVAD_TRACE("handle pre-gui params");
    if (!HandlePreGuiParams()) {
        endStartSplash();
        if (m_instance) {
            m_instance->CloseQueue();
        }
        return true;
    }
    KELVAD_TRACE("start gui");
    m_guiRunning = true;
    // Command lines handed over during the start are taken once the GUI's loop runs.
    CallAfter([this] { TakeHandedOverRequests(); });
    const int result = RunGui();
    endStartSplash();
    m_guiRunning = false;
    // What arrives from now on would never run: later starts are not told it was delivered.
    if (m_instance) {
        m_instance->CloseQueue();
    }
    KELVAD_TRACE("end gui");
    return result == 0;
}

int CKelvadStarter::ExitInstance() {
    return kExitNormal;
}

void CKelvadStarter::LoadIcons() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const std::string program = RunningProgram();
    m_largeIcon = LoadProgramIcon(program, IconSize(wxSYS_ICON_X, kLargeIconSize));
    m_smallIcon = LoadProgramIcon(program, IconSize(wxSYS_SMALLICON_X, kSmallIconSize));
}

void CKelvadStarter::ShowSplash() {
    // Fades in over 32 steps of 60 ms, longer than its display time of 1.5 s, then goes; the
    // start works meanwhile.
    CSplashWnd::EnableSplashScreen(true);
    if (CSplashWnd::BeginSplashScreen(true, 1500, 60, nullptr)) {
        KELVAD_TRACE("splash shown");
    }
}

std::string CKelvadStarter::ReadRegistryString(const std::string& subKey,
                                               const std::string& valueName,
                                               const std::string& defaultValue) {
    std::string keyPath = m_appInfo.registryKey;
    if (!subKey.empty()) {
        keyPath += "\\" + subKey;
    }
    const vanto::P<vanto::win32::CRegistry> registry = GetRegistry();
    if (!registry) {
        return defaultValue;
    }
    const vanto::win32::RegistryPath path =
        vanto::win32::splitRegistryPath(vanto::String::fromUTF8Bytes(keyPath));
    const vanto::String name = vanto::String::fromUTF8Bytes(valueName);
    for (const auto root :
         {vanto::win32::RegistryRoot::kCurrentUser, vanto::win32::RegistryRoot::kLocalMachine}) {
        try {
            const auto value = registry->queryValue(root, path, name);
            if (value && value->type == vanto::win32::kRegSz) {
                return TextOfRegistryString(value->data);
            }
        } catch (const std::exception&) {
            // An unreadable settings file counts as a missing value.
        }
    }
    return defaultValue;
}

vanto::P<vanto::win32::CRegistry> CKelvadStarter::GetRegistry() const {
    try {
        return vanto::globalObject<vanto::win32::CRegistry>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void CKelvadStarter::InitFeatureSet() {
    m_features = MakeFeatureSet();
}

CFeatureSet CKelvadStarter::MakeFeatureSet() const {
    return CFeatureSet::ThisBuild();
}

bool CKelvadStarter::IsFeatureEnabled(std::uint32_t feature) const {
    return m_features.IsEnabled(feature);
}

void CKelvadStarter::SetArguments(std::vector<std::string> arguments) {
    m_arguments = std::move(arguments);
}

int CKelvadStarter::GetArgumentCount() const {
    return static_cast<int>(m_arguments.size());
}

std::string CKelvadStarter::GetArgument(int index) const {
    if (index < 0 || index >= GetArgumentCount()) {
        return {};
    }
    return m_arguments[static_cast<std::size_t>(index)];
}

std::string CKelvadStarter::GetFirstArgument() const {
    return GetArgumentCount() >= 2 ? m_arguments[0] : std::string();
}

std::string CKelvadStarter::GetSecondArgument() const {
    return GetArgumentCount() >= 2 ? m_arguments[1] : std::string();
}

void CKelvadStarter::ParseCommandLine() {
    StartRequest request = ParseStartRequest(m_arguments, MakeCommandLineContext({}));
    // The edition's default type stays when the command line requests nothing.
    if (request.requestKind == kNoRequest && request.record == StartRequest::Record::kNone) {
        request.requestedProjectType = m_request.requestedProjectType;
    }
    m_request = std::move(request);
}

CommandLineContext CKelvadStarter::MakeCommandLineContext(const std::string& baseFolder) const {
    CommandLineContext context;
    context.isFeatureEnabled = [this](std::uint32_t feature) { return IsFeatureEnabled(feature); };
    context.notice = [this](const std::string& text) { WriteNotice(text); };
    context.temporaryFolders = GetTemporaryFolders();
    context.baseFolder = baseFolder;
    return context;
}

std::vector<std::string> CKelvadStarter::GetTemporaryFolders() const {
    std::vector<std::string> folders;
    try {
        folders.push_back(vanto::win32::cacheDirectory());
    } catch (const std::exception&) {
        // No cache folder: only the system's temporary folder counts.
    }
    std::error_code error;
    const std::filesystem::path system = std::filesystem::temp_directory_path(error);
    if (!error) {
        folders.push_back(system.string());
    }
    return folders;
}

std::unique_ptr<CSingleInstance> CKelvadStarter::MakeSingleInstance() const {
    return std::make_unique<CSingleInstance>();
}

void CKelvadStarter::WriteNotice(const std::string& text) const {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void CKelvadStarter::ShowRefusal(const std::string& text) const {
    WriteNotice(text);
    if (::isatty(STDERR_FILENO) || !HasDisplay()) {
        return;
    }
    // Started from the desktop: nobody reads standard error, so the message is shown too.
    int argc = 0;
    char* argv[] = {nullptr};
    // A plain application for the one box; wx owns and destroys it.
    wxApp::SetInstance(new wxApp);
    if (wxEntryStart(argc, argv)) {
        // The reason stands out; the accepted forms follow it.
        const std::size_t lineEnd = text.find('\n');
        wxMessageDialog box(nullptr, wxString::FromUTF8(text.substr(0, lineEnd)),
                            wxString::FromUTF8(kProductName), wxOK | wxICON_ERROR);
        if (lineEnd != std::string::npos) {
            box.SetExtendedMessage(wxString::FromUTF8(text.substr(lineEnd + 1)));
        }
        box.ShowModal();
        wxEntryCleanup();
    }
}

void CKelvadStarter::TakeHandedOverRequests() {
    if (!m_guiRunning || !m_instance) {
        return;
    }
    for (const HandedOverCommandLine& commandLine : m_instance->TakeReceived()) {
        AcceptHandedOver(commandLine);
    }
}

void CKelvadStarter::AcceptHandedOver(const HandedOverCommandLine& commandLine) {
    const std::string refusal = FindRefusedArgument(commandLine.arguments);
    if (!refusal.empty()) {
        WriteNotice(refusal);
        return;
    }
    m_request =
        ParseStartRequest(commandLine.arguments, MakeCommandLineContext(commandLine.workingFolder));
    HandleStartRequest();
}
