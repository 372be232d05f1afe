/*
 * Lets the user choose the folder to back up in a tree of drives and devices, and the file types
 * to include. Entering the page restores the earlier choices and posts an event that creates the
 * devices' file system once, behind a busy window. Tree reloads and a one-shot timer then lead to
 * selecting the configured source, sharing the flags m_selectPending, m_retryScheduled and
 * m_warnIfMissing. Leaving through validate writes the folder, the profiles, the device name and
 * the serial number into the configuration. The page also registers the resolver with which
 * CBackupConfiguration maps devices to mounted volumes, and takes it back when destroyed.
 */
#include "backupsyncerlib/CommonSettingsPanel.h"

#include <array>
#include <string>

#include <wx/menu.h>

#include "backupsyncerlib/App.h"
#include "backupsyncerlib/MobileDeviceMountResolver.h"
#include "backupsyncerlib/MobileDevices.h"
#include "sync/FolderSync/RebaseUri.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GUID.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "wxutil/DpiScale.h"
#include "wxutil/WxText.h"

namespace backupsyncerlib {
namespace {

// The page's own command that starts the detection once the page is on screen, and the id of
// its timer, drawn once for the program.
const wxEventTypeTag<wxCommandEvent> kStartDetectionEvent(wxNewEventType());
const int kTimerId = wxWindow::NewControlId();

// The profile types of the categories.
constexpr int kProfileDefault = 0;
constexpr int kProfileImages = 1;
constexpr int kProfileMusic = 2;
constexpr int kProfileVideos = 4;
constexpr int kProfileDocuments = 8;

wxString text(const char16_t* key, const char16_t* english) {
    return wxutil::lookupWxText(key, english);
}

// Looks at the URI alone, while folderExists below asks the file system manager, so a folder on an
// unplugged device can pass here and fail there.
bool isFolderUri(const vanto::P<vanto::IURI>& uri) {
    return uri && !uri->isEmpty() && uri->isFolder();
}

bool folderExists(const vanto::P<vanto::IURI>& uri) {
    return uri && !uri->isEmpty() && vanto::getFileSystemManager()->folderExists(*uri);
}

std::string lower(std::string value) {
    for (char& c : value) {
        // tolower is undefined for negative values other than EOF, and a char above 127 may be
        // negative, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return value;
}

bool isDeviceScheme(const vanto::IURI& uri) {
    return uri.isScheme(vanto::String(u"wpd")) || uri.isScheme(vanto::String(u"wmd"));
}

// Whether the location lies at or under the device's root: the same scheme and path, case and
// fragments left out.
bool liesUnder(const vanto::IURI& location, const vanto::IURI& root) {
    if (lower(location.getScheme().toStdString()) != lower(root.getScheme().toStdString())) {
        return false;
    }
    const std::string path = lower(location.getPath().toStdString());
    const std::string rootPath = lower(root.getPath().toStdString());
    // A prefix counts only for a folder root: "/phone/" contains "/phone/dcim/", while a bare
    // "/phone" would also match the start of "/phone2/". Both paths are in lower case by now.
    return path == rootPath || (root.isFolder() && path.starts_with(rootPath));
}

// The parent folder of a folder location (the location for the root).
vanto::P<vanto::IURI> parentOf(const vanto::IURI& folder) {
    // Cuts the trailing slashes and then the last segment: "/Phone/DCIM/" becomes "/Phone/DCIM",
    // whose last slash is at index 6, so the first 7 characters "/Phone/" remain. "/" skips the
    // loop and stays "/".
    std::string path = folder.getPath().toStdString();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
    vanto::P<vanto::IURI> out;
    // Passes null for a part the folder does not have, which keeps an absent host or query apart
    // from one that is present but empty.
    const auto part = [](bool has, const vanto::String& value) {
        return has ? value : vanto::String(vanto::null);
    };
    vanto::newURIFromParts(out, folder.getScheme(), vanto::String::fromUTF8Bytes(path),
                           part(folder.hasHost(), folder.getHost()),
                           part(folder.hasPort(), folder.getPortText()),
                           part(folder.hasUserInfo(), folder.getUserInfo()),
                           part(folder.hasQuery(), folder.getQuery()),
                           part(folder.hasFragment(), folder.getFragment()));
    return out;
}

}  // namespace

// --- the tree ---

CCommonSettingsPanel::CCommonSettingsFoldersTreeCtrl::CCommonSettingsFoldersTreeCtrl(
    CCommonSettingsPanel* page, wxWindow* parent)
    : CFilesFoldersTreeCtrl(parent, wxID_ANY, getApp()->getSkinProvider(), wxDefaultPosition,
                            wxDefaultSize, wxTR_HAS_BUTTONS, wxDefaultValidator, "treeCtrl"),
      m_page(page) {
    // A popup menu sends its command to the window that opened it, so the tree binds the handler
    // itself and passes the request on to the page.
    Bind(wxEVT_MENU, &CCommonSettingsFoldersTreeCtrl::onRefreshDevicesCommand, this,
         kRefreshDevicesCommand);
}

CCommonSettingsPanel::CCommonSettingsFoldersTreeCtrl::~CCommonSettingsFoldersTreeCtrl() {
    m_page = nullptr;
}

void CCommonSettingsPanel::CCommonSettingsFoldersTreeCtrl::onRightDown(wxMouseEvent& event) {
    event.Skip();
    // The menu can live on the stack because PopupMenu returns only after the menu has been
    // dismissed.
    wxMenu menu;
    menu.Append(
        kRefreshDevicesCommand,
        text(u"backupsyncerlib.CCommonSettingsPanel.RefreshDeviceTree", u"Refresh Devices"));
    PopupMenu(&menu, event.GetPosition());
}

void CCommonSettingsPanel::CCommonSettingsFoldersTreeCtrl::handleVolumeAdded(
    wxCommandEvent& event) {
    // The base handles the new volume first, so the page finds the updated tree when it looks for
    // entries and for the configured source.
    CFilesFoldersTreeCtrl::handleVolumeAdded(event);
    if (m_page != nullptr) {
        m_page->onTreeReloaded();
    }
}

void CCommonSettingsPanel::CCommonSettingsFoldersTreeCtrl::onRefreshDevicesCommand(
    wxCommandEvent& event) {
    event.Skip();
    if (m_page != nullptr) {
        m_page->refreshDevices();
    }
}

// --- the page ---

CCommonSettingsPanel::CCommonSettingsPanel(vanto::P<CBackupConfiguration> configuration,
                                           wxWindow* parent)
    : TWizardPage(std::move(configuration), parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                  wxTAB_TRAVERSAL | wxNO_BORDER),
      m_timer(this, kTimerId) {
    const vanto::P<CApp>& app = getApp();
    const vanto::P<CSkinManager> skin = app->getSkinManager();
    m_allTypesRadio->setLabel(
        kStateNormal, text(u"backupsyncerlib.CCommonSettingsPanel.FileTypeRadioButton.AllTypes",
                           u"Backup all file types"));
    m_selectedTypesRadio->setLabel(
        kStateNormal,
        text(u"backupsyncerlib.CCommonSettingsPanel.FileTypeRadioButton.SelectedTypes",
             u"Backup the selected types only"));
    m_headline->SetLabel(text(u"backupsyncerlib.CCommonSettingsPanel.SelectFileTypes.Headline",
                              u"Select the file types you want to backup:"));
    m_imagesButton->setLabel(
        kStateNormal,
        text(u"backupsyncerlib.CCommonSettingsPanel.FileTypeButton.Images", u"Images"));
    m_musicButton->setLabel(
        kStateNormal, text(u"backupsyncerlib.CCommonSettingsPanel.FileTypeButton.Music", u"Music"));
    m_videosButton->setLabel(
        kStateNormal,
        text(u"backupsyncerlib.CCommonSettingsPanel.FileTypeButton.Videos", u"Videos"));
    m_documentsButton->setLabel(
        kStateNormal,
        text(u"backupsyncerlib.CCommonSettingsPanel.FileTypeButton.Documents", u"Documents"));
    if (app->getSkinProvider()) {
        const wxColour background = skin->getProviderColour(2);
        m_allTypesRadio->SetBackgroundColour(background);
        m_selectedTypesRadio->SetBackgroundColour(background);
        for (CSelectCategoryToggleButton* button :
             {m_imagesButton, m_musicButton, m_videosButton, m_documentsButton}) {
            button->SetBackgroundColour(background);
        }
    }
    m_headline->SetFont(skin->getFont(1));

    setUpCategoryButton(*m_imagesButton, "images");
    setUpCategoryButton(*m_musicButton, "music");
    setUpCategoryButton(*m_videosButton, "videos");
    setUpCategoryButton(*m_documentsButton, "documents");
    const wxBitmap sample = skin->getBitmap("images_grey_button_active_normal.png");
    // Without the sample picture the minimum falls back to 0 by 0 and the page is still built.
    const wxSize minimum(wxutil::dpiScale(sample.IsOk() ? sample.GetWidth() : 0),
                         wxutil::dpiScale(sample.IsOk() ? sample.GetHeight() : 0));
    for (CSelectCategoryToggleButton* button :
         {m_imagesButton, m_musicButton, m_videosButton, m_documentsButton}) {
        button->SetMinSize(minimum);
    }

    m_timer.Stop();
    Bind(wxEVT_TIMER, &CCommonSettingsPanel::onTimer, this, kTimerId);
    Bind(kStartDetectionEvent, &CCommonSettingsPanel::onStartDetection, this);

    m_tree = new CCommonSettingsFoldersTreeCtrl(this, m_treePanel);
    m_treeSizer->Add(m_tree, 1, wxEXPAND | wxTOP, 5);
    m_tree->setAlwaysGroupRoots(true);
    m_tree->clear();

    if (app->getSkinProvider()) {
        m_splitter->setSashColour(false, skin->getProviderColour(46));
    }
    const wxBitmap grip = skin->getBitmap("splitter_grabber_dots.png");
    if (grip.IsOk()) {
        m_splitter->setGripBitmap(false, new wxBitmap(grip), true);
    }
    m_splitter->SetSashGravity(0.5);

    app->applySkin(this);
    Layout();
    Fit();
}

CCommonSettingsPanel::~CCommonSettingsPanel() {
    // The timer and both handlers go first, so that no late tick or posted event reaches the page
    // while its parts are being taken down.
    m_timer.Stop();
    Unbind(wxEVT_TIMER, &CCommonSettingsPanel::onTimer, this, kTimerId);
    Unbind(kStartDetectionEvent, &CCommonSettingsPanel::onStartDetection, this);
    // The window and the disabler are dropped directly instead of through closeBusy, which could
    // open an error message during destruction.
    m_busyWindow.reset();
    m_windowDisabler.reset();
    // Clear(false) takes the tree out of the sizer without deleting it. The tree's handlers test
    // m_page before calling the page, so it is detached before it is cleared and destroyed.
    m_treeSizer->Clear(false);
    m_tree->detachPage();
    m_tree->clear();
    m_tree->Destroy();
    m_tree = nullptr;
    // Takes the resolver back only if it is still the one this page set; one put in by somebody
    // else meanwhile stays in use.
    if (m_resolver && CBackupConfiguration::getMountedDeviceResolver().get() == m_resolver.get()) {
        CBackupConfiguration::setMountedDeviceResolver(nullptr);
    }
    m_resolver = nullptr;
    m_devicesFileSystem = nullptr;
}

// Loads up to eight faces for a button, four states each unchecked and checked. For "images",
// pressed and checked, the picture is "images_blue_button_active_pressed.png" and the state is 3 +
// kStateChecked. The entries of kStates and kOff belong together by index, so they must be changed
// together. A picture that cannot be loaded is skipped.
void CCommonSettingsPanel::setUpCategoryButton(CSelectCategoryToggleButton& button,
                                               const char* name) {
    const vanto::P<CSkinManager> skin = getApp()->getSkinManager();
    constexpr std::array<const char*, 4> kStates{"normal", "hover", "pressed", "disabled"};
    constexpr std::array<int, 4> kOff{0, 1, 3, 4};
    for (std::size_t i = 0; i < kStates.size(); ++i) {
        for (const bool on : {false, true}) {
            const wxBitmap face = skin->getBitmap(wxString::Format(
                "%s_%s_button_active_%s.png", name, on ? "blue" : "grey", kStates[i]));
            if (face.IsOk()) {
                button.setBackgroundImage(kOff[i] + (on ? kStateChecked : 0), new wxBitmap(face),
                                          true, wxPoint(56, 8), wxPoint(8, 8));
            }
        }
    }
}

bool CCommonSettingsPanel::treeHasEntries() const {
    return m_tree != nullptr && m_tree->GetCount() > 0;
}

void CCommonSettingsPanel::selectFirstEntry() {
    if (m_tree != nullptr) {
        m_tree->selectDefault();
    }
}

// Also false before onStartDetection has created the file system, so callers need no null test of
// their own.
bool CCommonSettingsPanel::isDetecting() const {
    return m_devicesFileSystem && m_devicesFileSystem->isDetectionPending();
}

void CCommonSettingsPanel::resetCategories() {
    // Zero clears the mode bits as well, so the next onPageEntered picks the mode from the
    // configuration's profiles instead of from an earlier choice.
    m_state = 0;
    for (CSelectCategoryToggleButton* button :
         {m_imagesButton, m_musicButton, m_videosButton, m_documentsButton}) {
        button->SetValue(false);
    }
    if (treeHasEntries()) {
        selectFirstEntry();
        m_tree->SetFocus();
    }
}

void CCommonSettingsPanel::onFileTypeModeSelected(wxCommandEvent& event) {
    // The id alone decides, not the button's state, which lets onPageEntered call this with an
    // event it has made itself.
    const bool selected = event.GetId() == kSelectedTypesId;
    m_categoriesPanel->Enable(selected);
    for (wxWindow* child : m_categoriesPanel->GetChildren()) {
        child->Enable(selected);
    }
}

void CCommonSettingsPanel::onPageEntered() {
    m_active = true;
    // Held until Thaw so that the changes appear in one go; both ways out of this method have to
    // call Thaw.
    Freeze();
    m_splitter->SetSashPosition(GetClientSize().x / 3);
    m_imagesButton->SetValue((m_state & kStateImages) != 0);
    m_musicButton->SetValue((m_state & kStateMusic) != 0);
    m_videosButton->SetValue((m_state & kStateVideos) != 0);
    m_documentsButton->SetValue((m_state & kStateDocuments) != 0);
    // A request left from an earlier visit is dropped; onStartDetection sets it again if the
    // configuration names a usable source.
    m_selectPending = false;
    const int mode = m_state & kModeMask;
    // Setting a radio button from code raises no event in wxWidgets, so the handler is called by
    // hand to enable or disable the categories.
    const auto chooseMode = [this](bool selectedTypes) {
        (selectedTypes ? m_selectedTypesRadio : m_allTypesRadio)->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, selectedTypes ? kSelectedTypesId : kAllTypesId);
        onFileTypeModeSelected(event);
    };
    // Without a configuration there is no source to look for, so the page shows what it has and
    // does not start the detection.
    if (!m_configuration) {
        chooseMode(mode == kModeSelectedTypes);
        if (treeHasEntries()) {
            selectFirstEntry();
            m_tree->SetFocus();
        }
        Thaw();
        m_optionsSizer->Layout();
        m_categoriesSizer->Layout();
        m_optionsPanel->Refresh();
        return;
    }
    bool checked = false;
    // Profiles can only switch buttons on here. What is shown is the union of the saved state and
    // the configuration, and a profile of all files checks nothing.
    for (std::int32_t i = 0; i < m_configuration->getDestinationCount(); ++i) {
        const vanto::P<MediaSync::ISyncDestinationConfiguration> profile =
            m_configuration->getDestination(i);
        if (!profile) {
            continue;
        }
        switch (profile->getProfileType()) {
            case kProfileImages:
                m_imagesButton->SetValue(true);
                checked = true;
                break;
            case kProfileMusic:
                m_musicButton->SetValue(true);
                checked = true;
                break;
            case kProfileVideos:
                m_videosButton->SetValue(true);
                checked = true;
                break;
            case kProfileDocuments:
                m_documentsButton->SetValue(true);
                checked = true;
                break;
            default:
                break;
        }
    }
    Thaw();
    // A saved mode wins. With no mode saved, the profiles decide: a music profile selects
    // "selected types", while no typed profile at all selects "all file types".
    chooseMode(mode == kModeSelectedTypes || (mode == 0 && checked));
    m_optionsSizer->Layout();
    m_categoriesSizer->Layout();
    m_optionsPanel->Refresh();
    wxCommandEvent start(kStartDetectionEvent, 0);
    wxPostEvent(this, start);
}

void CCommonSettingsPanel::onStartDetection(wxCommandEvent&) {
    if (m_configuration) {
        const vanto::P<vanto::IURI> source = m_configuration->getSourceFolder();
        // Only an absolute folder is worth searching for. Otherwise neither flag is set here, and
        // the first entry is selected instead when nothing else is.
        if (isFolderUri(source) && !source->isRelative()) {
            m_selectPending = true;
            m_warnIfMissing = true;
        }
    }
    m_tree->SetFocus();
    // Runs on the first entry with a configuration; later entries find the file system in place
    // and go straight on to the selection.
    if (!m_devicesFileSystem) {
        showBusy();
        m_devicesFileSystem = createDevicesFileSystem();
        const MobileDeviceFileSystemLib::IMobileDevicesFileSystem::URI_SCHEMES order[] = {
            MobileDeviceFileSystemLib::IMobileDevicesFileSystem::URI_SCHEME_FILE,
            MobileDeviceFileSystemLib::IMobileDevicesFileSystem::URI_SCHEME_WPD,
            MobileDeviceFileSystemLib::IMobileDevicesFileSystem::URI_SCHEME_WMD,
            MobileDeviceFileSystemLib::IMobileDevicesFileSystem::URI_SCHEME_OTHER};
        // Puts file locations ahead of the two portable-device schemes. The count has to match the
        // length of the array above.
        m_devicesFileSystem->setUriSchemePriority(order, 4);
        // The configuration follows a device mounted as a volume to its mount point through
        // the devices this page knows.
        m_resolver = vanto::newObject<CMobileDeviceMountResolver>(m_devicesFileSystem);
        CBackupConfiguration::setMountedDeviceResolver(m_resolver);
        m_tree->addFileSystem(
            wxutil::fromWxString(
                text(u"backupsyncer.filesystem.connected_devices.title", u"Connected Devices")),
            m_devicesFileSystem.get(), vanto::globalObject<vanto::IIconFactory>().get(), false);
        if (!isDetecting()) {
            closeBusy();
        } else {
            // A detection that ends without any change of the devices tells the tree nothing:
            // the page looks again.
            m_timer.StartOnce(kRetryDelayMs);
        }
    }
    if (m_warnIfMissing) {
        selectConfiguredSource();
    } else if (treeHasEntries() && !m_tree->GetSelection().IsOk()) {
        selectFirstEntry();
        closeBusy();
    }
}

void CCommonSettingsPanel::onTimer(wxTimerEvent&) {
    // With a selection outstanding the tick carries it out; otherwise it repeats the checks that
    // follow a reload, which is how the end of a quiet detection gets noticed.
    if (m_selectPending || m_retryScheduled) {
        selectConfiguredSource();
    } else {
        onTreeReloaded();
    }
}

void CCommonSettingsPanel::onTreeReloaded() {
    // Each reload stops the timer and the branches below may start it afresh. Several volumes
    // arriving in quick succession therefore push the retry back, and it runs once, kRetryDelayMs
    // after the last of them.
    m_timer.Stop();
    if (m_selectPending) {
        if (m_retryScheduled) {
            m_timer.StartOnce(kRetryDelayMs);
            return;
        }
        // The first reload with a selection pending schedules the retry instead of selecting at
        // once. When the page is not active nothing is scheduled, and the checks below decide.
        if (m_active) {
            m_retryScheduled = true;
            m_timer.StartOnce(kRetryDelayMs);
            return;
        }
    }
    // A retry can be outstanding without a pending selection, because onPageEntered clears
    // m_selectPending and leaves m_retryScheduled alone.
    if (m_retryScheduled) {
        m_timer.StartOnce(kRetryDelayMs);
        return;
    }
    // Keeps polling through onTimer until the detection has ended, and only then takes the busy
    // window away.
    if (isDetecting()) {
        m_timer.StartOnce(kRetryDelayMs);
        return;
    }
    closeBusy();
    if (treeHasEntries() && !m_tree->GetSelection().IsOk()) {
        selectFirstEntry();
    }
}

void CCommonSettingsPanel::selectConfiguredSource() {
    // Both flags are cleared up front; the branches that do not find the source set
    // m_selectPending again, so that a later reload tries once more.
    m_selectPending = false;
    m_retryScheduled = false;
    if (!m_configuration) {
        closeBusy();
        return;
    }
    vanto::P<vanto::IURI> source = m_configuration->getDisplayedSourceFolder();
    const vanto::String serial = m_configuration->getDeviceSerialNumber();
    if (!serial.isNull() && !serial.isEmpty() && m_devicesFileSystem) {
        // With a serial number known, the search starts from the source folder instead of the
        // displayed one, since the device may have come back under another location.
        source = m_configuration->getSourceFolder();
        const vanto::P<vanto::IURI> deviceUri = m_devicesFileSystem->getUriOfSerialNumber(serial);
        if (!deviceUri) {
            m_selectPending = true;
            // Nothing is reported while devices are still being detected, because the missing one
            // may yet turn up. Clearing m_warnIfMissing limits this to one message until
            // onStartDetection sets the flag again.
            if (m_warnIfMissing && !isDetecting()) {
                m_warnIfMissing = false;
                showError(text(u"backupsyncerlib.error.select_folder_bySerialNumber",
                               u"The device with the source folder you had configured is not "
                               u"available.. Please connect the device or select another source "
                               u"path."));
                closeBusy();
                if (treeHasEntries()) {
                    m_tree->SetFocus();
                }
            }
            return;
        }
        if (source && liesUnder(*source, *deviceUri)) {
            try {
                const vanto::P<vanto::IURI> top = topFolderOf(*source);
                // Picks the part of the path to be exchanged for the device's present root: the
                // top folder itself for a file location, the folder above it for a device
                // location.
                vanto::P<vanto::IURI> root =
                    source->isScheme(vanto::String(u"file")) ? top : parentOf(*top);
                const vanto::P<vanto::IURI> candidate =
                    FolderSync::rebaseUri(source.get(), root.get(), deviceUri->toFolderURI().get());
                // The rebased folder is used only if it exists; otherwise the search goes on with
                // the source as configured.
                if (folderExists(candidate)) {
                    source = candidate;
                }
            } catch (const vanto::CException&) {
                // The source stays as configured.
            }
        }
    }
    if (source && !source->isEmpty() && m_tree != nullptr) {
        // A device location that cannot be opened as such may still be reachable as a folder of a
        // mounted volume, so the resolver is asked before the tree.
        if (isDeviceScheme(*source) && !folderExists(source)) {
            // The device's folder by its place on the volume the device is mounted as.
            try {
                if (const vanto::P<IMountedDeviceResolver> resolver =
                        CBackupConfiguration::getMountedDeviceResolver()) {
                    if (const vanto::P<vanto::IURI> mounted =
                            resolver->findMountedFolder(*source)) {
                        source = mounted;
                    }
                }
            } catch (const vanto::CException&) {
                // The device location stays.
            }
        }
        if (!m_tree->selectUri(source.get())) {
            if (treeHasEntries()) {
                selectFirstEntry();
            }
            m_selectPending = true;
            if (m_warnIfMissing && !isDetecting()) {
                m_warnIfMissing = false;
                showError(text(u"backupsyncerlib.error.select_folder_onSetActive",
                               u"The source path from the configuration is not available. Please "
                               u"connect the device or select another source path."));
            }
        }
        // While the detection runs, the busy window stays up and a later tick or reload closes it.
        if (!isDetecting()) {
            closeBusy();
        }
        if (treeHasEntries()) {
            m_tree->SetFocus();
        }
        return;
    }
    closeBusy();
}

void CCommonSettingsPanel::refreshDevices() {
    // The selection is read before the rebuild, which replaces the entries, and is looked up again
    // by its URI afterwards.
    const vanto::P<vanto::IURI> selected = m_tree->getSelectedUri(true);
    m_tree->rebuild();
    if (isFolderUri(selected)) {
        m_tree->selectUri(selected.get());
    }
    m_tree->SetFocus();
}

void CCommonSettingsPanel::showBusy() {
    // The disabler comes first: it disables the top-level windows that exist at that moment, so
    // the busy window created after it is not affected.
    m_windowDisabler = std::make_unique<wxWindowDisabler>(true);
    m_busyWindow = std::make_unique<CBusyInfoDlg>(
        text(u"backupsyncerlib.CCommonSettingsPanel.WaitForFileSystemUpdate",
             u"Detecting connected devices. Please wait..."),
        this);
}

void CCommonSettingsPanel::closeBusy() {
    m_busyWindow.reset();
    // The disabler doubles as the mark of a running wait. Several paths call this method, and
    // without the early return each call could repeat the message below.
    if (!m_windowDisabler) {
        return;
    }
    // The windows are enabled again before the message is shown, so the user can return to the
    // page after it.
    m_windowDisabler.reset();
    if (!m_devicesFileSystem || !m_devicesFileSystem->areDeviceManagersAvailable()) {
        showError(text(u"backupsyncerlib.error.not_all_mobile_file_systems",
                       u"Maybe not all mobile devices are detected. Please make sure that Windows "
                       u"Media Player 11 or higher is installed and no security software blocks "
                       u"access."));
    }
}

void CCommonSettingsPanel::saveState() {
    // The four type bits are saved in either mode, so they survive a switch to all types. One mode
    // bit is set as well, which lets onPageEntered tell a saved state from 0. Images and music in
    // the selected mode give kStateImages | kStateMusic | kModeSelectedTypes.
    int state = 0;
    if (m_documentsButton->GetValue()) {
        state |= kStateDocuments;
    }
    if (m_imagesButton->GetValue()) {
        state |= kStateImages;
    }
    if (m_musicButton->GetValue()) {
        state |= kStateMusic;
    }
    if (m_videosButton->GetValue()) {
        state |= kStateVideos;
    }
    state |= m_allTypesRadio->GetValue() ? kModeAllTypes : kModeSelectedTypes;
    m_state = state;
}

bool CCommonSettingsPanel::validate() {
    // Saved before any check, so the choices are kept even if the page is then refused.
    saveState();
    if (!m_configuration) {
        return true;
    }
    const vanto::P<vanto::IURI> location = m_tree->getSelectedUri(false);
    // A file location with the path "/" stands above the drives and is no folder to back up,
    // although it ends in a slash as a folder must.
    const bool computer = location && location->isScheme(vanto::String(u"file")) &&
                          location->getPath().toStdString() == "/";
    if (!location || location->isEmpty() || !location->getPath().toStdString().ends_with("/") ||
        computer) {
        wxString message = text(u"backupsyncerlib.error.no_source_path",
                                u"No source selected. Please select the device or folder you "
                                u"want to backup.");
        if (location && !location->isEmpty()) {
            message += " (" + wxutil::toWxString(location->toString()) + ")";
        }
        showError(message);
        return false;
    }
    // Comes before everything that reads the source again: a device mounted as a volume is
    // replaced by its local folder here, and the code below uses that result.
    m_configuration->setSourceFolder(location.get(), true);
    if (m_configuration->getDestinationCount() > 0) {
        const vanto::P<MediaSync::ISyncDestinationConfiguration> first =
            m_configuration->getDestination(0);
        const vanto::P<vanto::IURI> oldDestination =
            first ? first->getDestination(nullptr) : nullptr;
        const vanto::P<vanto::IURI> source = m_configuration->getSourceFolder();
        // applyCategories gives new profiles the source folder as destination, so existing ones
        // have to follow when another folder is chosen. The comparison ignores case, so a path
        // that differs just in that moves nothing.
        if (isFolderUri(oldDestination) && isFolderUri(source) &&
            lower(oldDestination->toString().toStdString()) !=
                lower(source->toString().toStdString())) {
            m_configuration->updateDestinationRoots(source.get(), oldDestination.get());
        }
    }
    applyCategories();
    // No profile at this point means that no file type was chosen in the selected mode, which ends
    // in the message below.
    if (m_configuration->getDestinationCount() > 0) {
        const vanto::String deviceName = m_configuration->getDeviceName();
        // An existing name is kept, so that a configuration used again keeps its identity. If no
        // GUID can be made the name is left empty, which CBackupConfiguration::checkValid reports.
        if (deviceName.isNull() || deviceName.isEmpty()) {
            vanto::String guid(u"");
            try {
                if (const vanto::P<vanto::IGUID> made = vanto::getGUIDFactory()->createGUID()) {
                    guid = made->toString();
                }
            } catch (const vanto::CException&) {
                guid = vanto::String(u"");
            }
            m_configuration->setDeviceName(guid);
        }
        vanto::String serial(u"");
        if (m_devicesFileSystem) {
            // Asks with the location as picked in the tree, not with the folder it may have been
            // mapped to. If nothing is found the empty serial overwrites an earlier one, and
            // selectConfiguredSource then goes by the folder alone.
            const vanto::String found = m_devicesFileSystem->getSerialNumberOfUri(*location);
            if (!found.isNull()) {
                serial = found;
            }
        }
        m_configuration->setDeviceSerialNumber(serial);
        return true;
    }
    showError(text(u"backupsyncerlib.error.no_categories", u"No file type categories selected."));
    return false;
}

void CCommonSettingsPanel::applyCategories() {
    vanto::P<vanto::IURI> destination;
    // Read before the profiles are cleared or removed, since the first one supplies the
    // destination that new profiles share. The source folder serves when there is none.
    if (m_configuration->getDestinationCount() > 0) {
        if (const vanto::P<MediaSync::ISyncDestinationConfiguration> first =
                m_configuration->getDestination(0)) {
            const vanto::P<vanto::IURI> folder = first->getDestination(nullptr);
            if (isFolderUri(folder)) {
                destination = folder;
            }
        }
    }
    if (!destination) {
        if (const vanto::P<vanto::IURI> source = m_configuration->getSourceFolder()) {
            destination = source->clone();
        }
    }
    const bool allTypes = m_allTypesRadio->GetValue();
    if (allTypes) {
        m_configuration->clearDestinations();
        if (const vanto::P<MediaSync::ISyncDestinationConfiguration> all =
                MediaSync::createDestinationConfiguration(kProfileDefault, destination.get())) {
            m_configuration->addDestination(all.get());
        }
    } else {
        // Only the chosen types: a profile of all files from an earlier choice would still
        // back up everything.
        while (const vanto::P<MediaSync::ISyncDestinationConfiguration> all =
                   m_configuration->findDestination(kProfileDefault)) {
            const std::int32_t before = m_configuration->getDestinationCount();
            m_configuration->removeDestination(all.get());
            // Stops when the removal had no effect; otherwise the same profile would be found
            // again without end.
            if (m_configuration->getDestinationCount() == before) {
                break;
            }
        }
    }
    const std::array<std::pair<int, CSelectCategoryToggleButton*>, 4> categories{
        {{kProfileDocuments, m_documentsButton},
         {kProfileImages, m_imagesButton},
         {kProfileMusic, m_musicButton},
         {kProfileVideos, m_videosButton}}};
    // Changes only what differs, so a profile that stays keeps its settings. In the selected mode,
    // with profiles for music and images and the buttons for images and videos checked, images is
    // left alone, music is removed and videos is added.
    for (const auto& [type, button] : categories) {
        const vanto::P<MediaSync::ISyncDestinationConfiguration> existing =
            m_configuration->findDestination(type);
        if (button->GetValue() && !existing) {
            if (const vanto::P<MediaSync::ISyncDestinationConfiguration> profile =
                    MediaSync::createDestinationConfiguration(type, destination.get())) {
                m_configuration->addDestination(profile.get());
            }
        } else if (!button->GetValue() && existing) {
            m_configuration->removeDestination(existing.get());
        }
    }
}

}  // namespace backupsyncerlib
