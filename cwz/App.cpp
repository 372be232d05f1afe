/*
 * Holds the state the module shares across a process: settings, the log target, page factories and
 * the working objects of a run. Factories have to be registered before init, which only checks
 * that they are there. The USB monitor and the temporary folder are made when first asked for,
 * dropped at release and made again by a later request.
 */
#include "cwz/App.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "cwz/data/AudioConverter.h"
#include "cwz/data/PageFlow.h"

namespace cwz {

namespace {

// The module's own wx pages (the host makes the others).
constexpr std::int32_t kModulePageIds[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15};

}  // namespace

CApp& CApp::instance() {
    static CApp app;
    return app;
}

void CApp::setSettingsKey(const wxString& key) {
    m_settingsKey = key.StartsWith("HKEY_CURRENT_USER\\") ? key : "HKEY_CURRENT_USER\\" + key;
}

void CApp::setLogFile(const wxString& path, const wxString& applicationName) {
    m_logFile = path;
    m_applicationName = applicationName;
}

bool CApp::init(const wxString& /*languageId*/, const wxString& /*text*/) {
    m_initialized = std::all_of(std::begin(kModulePageIds), std::end(kModulePageIds),
                                [this](std::int32_t id) { return m_factories.count(id) != 0; });
    return m_initialized;
}

void CApp::prepareWorkingObjects() {
    getUsbDeviceMonitor();
}

CApp::~CApp() {
    removeTemporaryFolder();
}

void CApp::releaseWorkingObjects() {
    data::getAudioConverter()->clearQueue();
    m_monitor = nullptr;
    removeTemporaryFolder();
}

// Also runs from the destructor, so removal uses the overload that reports errors through a code
// instead of throwing. Clearing the path is what lets the next request create the folder again.
void CApp::removeTemporaryFolder() {
    if (!m_temporaryFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_temporaryFolder, ignored);
        m_temporaryFolder.clear();
    }
}

const std::filesystem::path& CApp::getTemporaryFolder() {
    if (m_temporaryFolder.empty()) {
        m_temporaryFolder = std::filesystem::temp_directory_path() /
                            ("tarnwell-carwizard-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_temporaryFolder);
    }
    return m_temporaryFolder;
}

// The number keeps counting after a release, so the same prefix and extension do not give the same
// name twice: "a" and ".wav" give "a1.wav" first. Only the path is made, not the file, and the
// extension must bring its own point.
std::filesystem::path CApp::newTemporaryFile(const std::string& prefix,
                                             const std::string& extension) {
    return getTemporaryFolder() / (prefix + std::to_string(++m_temporaryCount) + extension);
}

std::set<std::string> CApp::getAudioExtensions() const {
    return {"mp3", "m4a", "aac", "wma", "flac", "wav", "ogg", "opus", "ape"};
}

const vanto::P<data::CUsbDeviceMonitor>& CApp::getUsbDeviceMonitor() {
    if (!m_monitor) {
        m_monitor = vanto::newObject<data::CUsbDeviceMonitor>();
    }
    return m_monitor;
}

void CApp::setUsbDeviceMonitor(const vanto::P<data::CUsbDeviceMonitor>& monitor) {
    m_monitor = monitor;
}

wxColour CApp::getSkinColour(int /*index*/) const {
    return wxColour();
}

void CApp::log(const wxString& component, const wxString& text) {
    if (m_logFile.empty()) {
        return;
    }
    // The file is opened and closed for each line, so detachLog has no open stream to deal with.
    std::ofstream(m_logFile.utf8_string(), std::ios::app)
        << component.utf8_string() << " " << text.utf8_string() << "\n";
}

CApp::SPage CApp::makePage(std::int32_t id, wxWindow* parent) const {
    const auto found = m_factories.find(id);
    return found != m_factories.end() ? found->second(parent) : SPage{};
}

}  // namespace cwz
