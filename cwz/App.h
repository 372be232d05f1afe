#pragma once
// The car-wizard module's application object (one per process): the folders and settings the
// host gives it, the player database of a player-type filter, the working objects of a run (the
// converter's queue, the USB device monitor, the temporary files) and the factories of the
// module's wx pages by page id. GUI thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <wx/colour.h>
#include <wx/string.h>

#include "cwz/data/UsbDevices.h"
#include "vanto/core/Ptr.h"

class wxWindow;

namespace cwz {

class CWizardPage;

class CApp {
public:
    // A module page made with its parent: its window and its wizard face (the window owns it).
    struct SPage {
        wxWindow* window = nullptr;
        CWizardPage* page = nullptr;
    };
    using PageFactory = std::function<SPage(wxWindow* parent)>;

    static CApp& instance();
    // The run's temporary folder goes with the module, also when no run released it.
    ~CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    void setProgramFolder(const wxString& folder) { m_programFolder = folder; }
    void setLanguageFolder(const wxString& folder) { m_languageFolder = folder; }
    void setSystemDataFolder(const wxString& folder) { m_systemDataFolder = folder; }
    void setUserDataFolder(const wxString& folder) { m_userDataFolder = folder; }
    void setSkinFolder(const wxString& folder) { m_skinFolder = folder; }
    // Prefixes "HKEY_CURRENT_USER\" when missing.
    void setSettingsKey(const wxString& key);
    void setPlayerTypeFilter(std::int32_t filter) { m_playerTypeFilter = filter; }
    void setVendorName(const wxString& name) { m_vendor = name; }
    void setLogFile(const wxString& path, const wxString& applicationName);
    const wxString& getSettingsKey() const { return m_settingsKey; }
    const wxString& getSkinFolder() const { return m_skinFolder; }

    // True when every module page has a factory (the module's pages are there).
    bool init(const wxString& languageId, const wxString& text);
    bool isInitialized() const { return m_initialized; }
    void openPlayerDatabase(std::int32_t playerTypeFilter) { m_openFilter = playerTypeFilter; }
    std::int32_t getOpenPlayerDatabaseFilter() const { return m_openFilter; }
    // The run's working objects: made by prepare, dropped by release.
    void prepareWorkingObjects();
    void releaseWorkingObjects();
    void detachLog() { m_logFile.clear(); }

    // A new file path in the run's temporary folder: prefix, a number, extension.
    std::filesystem::path newTemporaryFile(const std::string& prefix, const std::string& extension);
    const std::filesystem::path& getTemporaryFolder();
    // The extensions (without point) of the audio files the module reads.
    std::set<std::string> getAudioExtensions() const;
    // The run's USB device monitor (made by prepareWorkingObjects or on first use).
    const vanto::P<data::CUsbDeviceMonitor>& getUsbDeviceMonitor();
    // Tests and the host may give the monitor (over a lister of their own).
    void setUsbDeviceMonitor(const vanto::P<data::CUsbDeviceMonitor>& monitor);
    // The module skin's colour of an index; invalid without a module skin.
    wxColour getSkinColour(int index) const;
    // A line of the module's log: component and text.
    void log(const wxString& component, const wxString& text);

    // The module's wx pages by page id.
    void registerPage(std::int32_t id, PageFactory factory) {
        m_factories[id] = std::move(factory);
    }
    void unregisterPages() { m_factories.clear(); }
    // A page of the id made with its parent; an empty result without a factory.
    SPage makePage(std::int32_t id, wxWindow* parent) const;

private:
    CApp() = default;
    void removeTemporaryFolder();

    wxString m_programFolder;
    wxString m_languageFolder;
    wxString m_systemDataFolder;
    wxString m_userDataFolder;
    wxString m_skinFolder;
    wxString m_settingsKey;
    wxString m_vendor;
    wxString m_logFile;
    wxString m_applicationName;
    std::int32_t m_playerTypeFilter = 3;
    std::int32_t m_openFilter = 0;
    bool m_initialized = false;
    std::filesystem::path m_temporaryFolder;
    int m_temporaryCount = 0;
    vanto::P<data::CUsbDeviceMonitor> m_monitor;
    std::map<std::int32_t, PageFactory> m_factories;
};

}  // namespace cwz
