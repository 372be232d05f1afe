#pragma once
// The second page of the mobile-device backup wizard: the source in a folder tree of the
// connected devices, and which kinds of files to back up.

#include <memory>

#include <wx/timer.h>
#include <wx/utils.h>

#include "backupsyncerlib/BusyInfoDlg.h"
#include "backupsyncerlib/CommonSettingsPanelBase.h"
#include "backupsyncerlib/WizardPage.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "devices/MobileDevicesFileSystem.h"

namespace backupsyncerlib {

// The common-settings page. Entering it starts the detection of portable devices (the first
// time, under a busy window with every top-level window disabled), selects the configured
// source again (the device found by its serial, a device mounted as a volume followed to its
// mount point) and checks the category buttons of the configured profiles; leaving it forward
// checks the choice and writes source folder, profiles, device name and serial into the
// configuration. The state of the choice survives page changes. Owned by its parent window;
// GUI thread only: the devices file system tells the tree of changes through wx events.
class CCommonSettingsPanel : public TWizardPage<CCommonSettingsPanelBase> {
public:
    // The menu command of the tree's context menu.
    static constexpr int kRefreshDevicesCommand = 8010;
    // The delay before a selection is tried again after the tree rebuilt itself.
    static constexpr int kRetryDelayMs = 500;

    // The page state word: bits 0-3 the file-type mode, then one bit per category.
    static constexpr int kModeMask = 0x0F;
    static constexpr int kModeAllTypes = 1;
    static constexpr int kModeSelectedTypes = 2;
    static constexpr int kStateDocuments = 0x10;
    static constexpr int kStateImages = 0x20;
    static constexpr int kStateMusic = 0x40;
    static constexpr int kStateVideos = 0x80;

    // The folder tree of the page: its context menu offers "Refresh Devices"; a rebuild after
    // a change of the file systems tells the page.
    class CCommonSettingsFoldersTreeCtrl : public common::components::wx::CFilesFoldersTreeCtrl {
    public:
        CCommonSettingsFoldersTreeCtrl(CCommonSettingsPanel* page, wxWindow* parent);
        ~CCommonSettingsFoldersTreeCtrl() override;
        void detachPage() { m_page = nullptr; }

    protected:
        void onRightDown(wxMouseEvent& event) override;
        // Volumes that came and went (also reached on removal): the tree rebuilds itself first.
        void handleVolumeAdded(wxCommandEvent& event) override;

    private:
        void onRefreshDevicesCommand(wxCommandEvent& event);

        CCommonSettingsPanel* m_page;
    };

    CCommonSettingsPanel(vanto::P<CBackupConfiguration> configuration, wxWindow* parent);
    ~CCommonSettingsPanel() override;

    void onPageEntered() override;
    bool validate() override;
    // A fresh choice: no state, no category, the tree's first entry.
    virtual void resetCategories();
    virtual void onTreeReloaded();
    virtual void refreshDevices();

    CCommonSettingsFoldersTreeCtrl* getTree() const { return m_tree; }
    int getState() const { return m_state; }
    bool isBusy() const { return m_busyWindow != nullptr; }
    CBusyInfoDlg* getBusyWindow() const { return m_busyWindow.get(); }
    const vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem>& getDevicesFileSystem()
        const {
        return m_devicesFileSystem;
    }
    bool isRetryScheduled() const { return m_retryScheduled; }

protected:
    void onFileTypeModeSelected(wxCommandEvent& event) override;

private:
    void onStartDetection(wxCommandEvent& event);
    void onTimer(wxTimerEvent& event);
    void selectConfiguredSource();
    void saveState();
    void applyCategories();
    void showBusy();
    void closeBusy();
    bool isDetecting() const;
    bool treeHasEntries() const;
    void selectFirstEntry();
    void setUpCategoryButton(CSelectCategoryToggleButton& button, const char* name);

    CCommonSettingsFoldersTreeCtrl* m_tree = nullptr;
    vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> m_devicesFileSystem;
    int m_state = 0;
    bool m_selectPending = false;
    bool m_warnIfMissing = false;
    bool m_retryScheduled = false;
    wxTimer m_timer;
    std::unique_ptr<CBusyInfoDlg> m_busyWindow;
    std::unique_ptr<wxWindowDisabler> m_windowDisabler;
    vanto::P<IMountedDeviceResolver> m_resolver;
};

}  // namespace backupsyncerlib
