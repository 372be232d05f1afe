/*
 * Lets the user choose the target drive and shows whether the medium in it can be used. onShown
 * fills m_entries and the choice box, and updateSelection then routes the chosen entry to the
 * insert-disc bridge for optical drives or to the USB analyzer for flash drives. Their answers
 * come back through onDriveStateChanged and OnUsbAnalyzed and redraw animation, status text and
 * medium info. On the way out canLeave checks the medium and asks about lost changes, and commit
 * stores the drive in the wizard data. The choice box index and the m_entries index have to stay
 * the same.
 */
#include "kelvad/carwizard/InsertMediumPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "cwz/App.h"
#include "cwz/Wizard.h"
#include "cwz/data/KindNames.h"
#include "cwz/data/PageFlow.h"
#include "cwz/data/PlayerDatabase.h"
#include "cwz/data/Vocabulary.h"
#include "kelvad/animation/AnimationFramesWx.h"
#include "kelvad/animation/AnimationWxPanel.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/util/FormatHelpers.h"
#include "playlist/PlaylistFactory.h"
#include "vanto/data/Log.h"
#include "vorx/DriveRecords.h"
#include "wxutil/WxText.h"

namespace cd = cwz::data;

namespace {

constexpr long kErrorStyle = wxOK | wxICON_ERROR;
constexpr long kQuestionStyle = wxYES_NO | wxICON_EXCLAMATION;
// DVD-R and DVD+R: a drive that reads them is a DVD drive.
constexpr std::int32_t kDiscTypeDvdMinusR = 5;
constexpr std::int32_t kDiscTypeDvdPlusR = 6;

// Profile section that fillDriveList reads and writeSettings writes; both also have to use the
// same key names.
const vanto::String kSection(u"WriteOptions");

wxString text(const char16_t* key, const char16_t* english) {
    return wxutil::lookupWxText(key, english);
}

// Gives drive paths one form so that they can be compared as strings: "E:" becomes "E:/", while
// "E:\" and an empty path stay as they are.
wxString withSeparator(const wxString& path) {
    return path.empty() || path.EndsWith("/") || path.EndsWith("\\") ? path : path + "/";
}

vanto::String toVanto(const wxString& text) {
    return vanto::String::fromUTF8Bytes(std::string(text.utf8_str()));
}

}  // namespace

// The frame sets of the page's animations.
struct CCarwizardInsertMediumPage::SFrames {
    // The second argument asks for looping: the first eight sets are made with it, the last four,
    // which are used for optical drives, without it.
    SFrames()
        : usbBusy(make("usb_busy_*", true)),
          usbEmpty(make("usb_empty_done_*", true)),
          usbAudio(make("usb_audio_warning_*", true)),
          usbMixed(make("usb_mixed_warning_*", true)),
          driveFailed(make("drive_failed_*", true)),
          insertUsb(make("insert_usb_*", true)),
          busy(make("busy_*", true)),
          insertDisc(make("insert_disc_*", true)),
          discFailed(make("disc_failed_*", false)),
          backupFailed(make("backup_failed_*", false)),
          discDone(make("disc_done_*", false)),
          discBusy(make("disc_busy_*", false)) {}
    static vanto::P<CAnimationFramesWx> make(const char* pattern, bool loop) {
        return createAnimationFramesWx(vanto::String(pattern), loop);
    }
    vanto::P<CAnimationFramesWx> usbBusy, usbEmpty, usbAudio, usbMixed, driveFailed, insertUsb,
        busy, insertDisc, discFailed, backupFailed, discDone, discBusy;
};

CCarwizardInsertMediumPage::CBridge::CBridge(CCarwizardInsertMediumPage& page) : m_page(page) {
    Bind(EVT_WINDOW_MESSAGE, &CBridge::onMessage, this);
}

CCarwizardInsertMediumPage::CBridge::~CBridge() {
    Unbind(EVT_WINDOW_MESSAGE, &CBridge::onMessage, this);
}

void CCarwizardInsertMediumPage::CBridge::onMessage(CWindowMessageEvent& event) {
    if (event.getMessage() == kMsgInsertDiscStateChanged) {
        // The evaluation's own handling first; it tells the page.
        m_page.m_insertDisc->OnStateChanged(event.getWParam() != 0);
    }
}

// Without a bridge the page builds one with itself as listener. A bridge handed in keeps the
// listener it was constructed with, so its events reach this page only if it was given the page.
CCarwizardInsertMediumPage::CCarwizardInsertMediumPage(
    wxWindow* parent, CKelvadApp& app, std::unique_ptr<CCarwizardInsertDiscBridge> bridge)
    : cwz::CMediumBasePage(parent),
      m_app(app),
      m_messageBridge(std::make_unique<CBridge>(*this)),
      m_frames(std::make_unique<SFrames>()),
      m_insertDisc(std::move(bridge)) {
    if (!m_insertDisc) {
        m_insertDisc = std::make_unique<CCarwizardInsertDiscBridge>(app, this);
    }
    m_animation = new CAnimationWxPanel(this);
    // The frames' own size: drawn pixel for pixel.
    m_animation->SetMinSize(FromDIP(wxSize(128, 128)));
    m_animationSizer->Add(m_animation, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_animationSizer->AddStretchSpacer();
    m_driveCombo->Bind(wxEVT_CHOICE, &CCarwizardInsertMediumPage::OnDriveSelected, this);
    m_openTrayButton->Bind(wxEVT_BUTTON, &CCarwizardInsertMediumPage::OnOpenTray, this);
    Layout();
}

CCarwizardInsertMediumPage::~CCarwizardInsertMediumPage() {
    // The listener is removed before the analyzer stops, so that a verdict arriving during the
    // stop isn't delivered to a page being destroyed.
    if (m_analyzer) {
        m_analyzer->removeListener(this);
        m_analyzer->stop();
    }
    // The watch ends while the message handler it was started with still exists.
    m_insertDisc->Stop();
    m_insertDisc.reset();
    clearDriveList();
}

// -- Loading and showing --------------------------------------------------------------------

void CCarwizardInsertMediumPage::reset() {
    m_playlistKinds = 0;
    m_supportedKinds = 0;
}

// Needs a player in data. The masks collected here decide which drives fillDriveList offers and
// whether a USB analysis includes playlists, so load has to come before onShown.
void CCarwizardInsertMediumPage::load(cd::CWizardData& data) {
    reset();
    const vanto::P<cd::IPlayerDatabaseEntry> player = data.getPlayer();
    showPlayerInfo(*player);
    for (const vanto::P<cd::IMediumDrive>& medium : player->getMediumDrives()) {
        m_supportedKinds |= medium->getDriveType();
        if (medium->getPlaylistMask() != 0) {
            m_playlistKinds |= medium->getDriveType();
        }
    }
    // Kept until onShown, because the drive list is not filled before then.
    if (data.getDrive()) {
        m_pendingDriveLetter = wxutil::toWxString(data.getDriveLetter());
    }
}

void CCarwizardInsertMediumPage::showPlayerInfo(const cd::IPlayerDatabaseEntry& player) {
    const auto info = cd::IPlayerDatabase::CPlayerInfo::create(player);
    m_manufacturerValue->SetLabel(wxutil::toWxString(info->names.first));
    m_productValue->SetLabel(wxutil::toWxString(info->names.second));
    wxString kinds;
    const std::pair<bool, std::uint8_t> order[] = {{info->hasCd, cd::kDriveCd},
                                                   {info->hasDvd, cd::kDriveDvd},
                                                   {info->hasUsb, cd::kDriveUsb},
                                                   {info->hasSd, cd::kDriveSd}};
    for (const auto& [has, kind] : order) {
        if (has) {
            kinds += (kinds.empty() ? wxString() : wxString(", ")) + cd::driveKindName(kind);
        }
    }
    m_driveTypesValue->SetLabel(kinds);
    m_formatsValue->SetLabel(info->codecText);
}

void CCarwizardInsertMediumPage::onBeforeShow() {
    if (!m_app.IsEngineProjectCreated()) {
        m_app.CreateEngineProject();
    }
    cwz::CMediumBasePage::onBeforeShow();
}

void CCarwizardInsertMediumPage::onShown() {
    {
        // Set before anything that can raise an event: OnDevicesChanged and OnUsbAnalyzed return
        // at once while m_active is false.
        const std::lock_guard lock(m_lock);
        m_active = true;
    }
    m_usbState = cd::kUsbNoPath;
    if (!m_analyzer) {
        m_analyzer = vanto::newObject<cd::CUsbAnalyzer>(1);
        m_analyzer->addListener(this);
        std::set<std::string> playlists;
        for (const auto& type : playlist::getPlaylistFactory().getFileTypes()) {
            const vanto::IArray& extensions = type->getExtensionList();
            for (std::int32_t index = 0; index < extensions.getCount(); ++index) {
                if (auto* const extension =
                        dynamic_cast<vanto::IString*>(extensions.getAt(index))) {
                    vanto::String name;
                    name.assign(extension);
                    std::string plain = name.toStdString();
                    // The analyzer gets the extensions without the leading dot: ".m3u" goes in as
                    // "m3u". The set drops extensions that several playlist types share.
                    if (!plain.empty() && plain.front() == '.') {
                        plain.erase(0, 1);
                    }
                    playlists.insert(plain);
                }
            }
        }
        m_analyzer->start(cwz::CApp::instance().getAudioExtensions(), playlists);
    }
    // fillDriveList preselects from the saved profile; a drive stored in the wizard data overrides
    // that below. Neither sends a selection event, hence the explicit updateSelection at the end.
    fillDriveList();
    m_insertDisc->Start(m_messageBridge.get());
    if (!m_pendingDriveLetter.empty()) {
        selectDriveByLetter(m_pendingDriveLetter);
        m_pendingDriveLetter.clear();
    }
    updateSelection();
    Refresh();
}

void CCarwizardInsertMediumPage::onHide() {
    {
        // Cleared first, so that late device or analysis events find the page inactive and don't
        // rebuild the list that is cleared below.
        const std::lock_guard lock(m_lock);
        m_active = false;
    }
    m_pendingDriveLetter.clear();
    if (m_analyzer) {
        m_analyzer->removeListener(this);
        m_analyzer->stop();
        m_analyzer = nullptr;
    }
    m_usbState = cd::kUsbNoPath;
    cwz::CMediumBasePage::onHide();
    m_insertDisc->Stop();
    clearDriveList();
}

// -- The drive list -------------------------------------------------------------------------

void CCarwizardInsertMediumPage::clearDriveList() {
    m_driveCombo->Clear();
    m_entries.clear();
}

// Rebuilds the list from the engine's optical drives and the monitored USB volumes, each group
// only when the player supports it. Entries are collected and sorted in a local vector and only
// then put into the choice box, which keeps both indexes equal. It neither keeps the user's
// selection nor sends an event; callers restore the selection and call updateSelection.
void CCarwizardInsertMediumPage::fillDriveList() {
    clearDriveList();
    std::vector<std::unique_ptr<SDriveEntry>> entries;
    const vorx::Ref<vorx::IManager>& manager = m_app.GetEngineManager();
    if (cd::isOpticalDriveKind(m_supportedKinds) && manager) {
        for (std::int32_t index = 0; index < manager->GetDriveCount(); ++index) {
            auto drive = vorx::Ref<vorx::IDrive>::adopt(manager->GetDrive(index));
            const vorx::DriveInfoRecord info =
                drive ? vorx::readDriveInfo(drive.get()) : vorx::DriveInfoRecord{};
            if (!info.valid) {
                continue;
            }
            auto entry = std::make_unique<SDriveEntry>();
            // An optical drive is listed as DVD only if the player takes DVDs and the drive reads
            // DVD-R or DVD+R. For a CD-only player a DVD drive is therefore listed as CD.
            const bool dvd = (m_supportedKinds & cd::kDriveDvd) != 0 &&
                             (vorx::readReadCapability(drive.get(), kDiscTypeDvdMinusR).reads ||
                              vorx::readReadCapability(drive.get(), kDiscTypeDvdPlusR).reads);
            entry->kind = dvd ? cd::kDriveDvd : cd::kDriveCd;
            entry->host = static_cast<std::uint8_t>(info.host);
            entry->target = static_cast<std::uint8_t>(info.target);
            entry->driveLetter = withSeparator(wxString::FromUTF8(info.driveText));
            entry->text =
                wxString::Format("%s [%d:%d] %s", wxString::FromUTF8(info.driveText), info.host,
                                 info.target, wxString::FromUTF8(info.driveName).Trim());
            entry->playlists = (m_playlistKinds & entry->kind) != 0;
            entry->drive = std::move(drive);
            entries.push_back(std::move(entry));
        }
    }
    if (cd::isFlashDriveKind(m_supportedKinds)) {
        for (const vanto::P<cd::IUsbDevice>& device :
             cwz::CApp::instance().getUsbDeviceMonitor()->getDevices()) {
            auto entry = std::make_unique<SDriveEntry>();
            entry->kind = cd::kDriveUsb;
            entry->driveLetter = withSeparator(wxutil::toWxString(device->getPath()));
            entry->text = entry->driveLetter + " - " + wxutil::toWxString(device->getDescription());
            entry->capacity = static_cast<std::int64_t>(device->getSize());
            entry->playlists = (m_playlistKinds & cd::kFlashDrives) != 0;
            entry->identity = wxutil::toWxString(device->getIdentity());
            entries.push_back(std::move(entry));
        }
    }
    // Compares just the first character, with entries without a path at the front. Being stable,
    // the sort leaves paths that begin alike, such as those starting with "/", in the order found.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const wxChar first = a->driveLetter.empty() ? 0 : a->driveLetter[0];
        const wxChar second = b->driveLetter.empty() ? 0 : b->driveLetter[0];
        return first < second;
    });

    CAppSettings& settings = m_app.GetSettings();
    const std::int32_t storedType =
        settings.GetProjectProfileInt(kSection, vanto::String(u"DriveType"), 0);
    // The default of -1 matches no entry, because host and target of an entry were cast to
    // unsigned bytes, 0 to 255.
    const std::int32_t storedHost =
        settings.GetProjectProfileInt(kSection, vanto::String(u"Host"), -1);
    const std::int32_t storedTarget =
        settings.GetProjectProfileInt(kSection, vanto::String(u"Tid"), -1);
    const wxString storedLetter = withSeparator(wxutil::toWxString(settings.GetProjectProfileString(
        kSection, vanto::String(u"DriveLetter"), vanto::String())));
    int preselect = entries.empty() ? -1 : 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const SDriveEntry& entry = *entries[index];
        m_driveCombo->Append(entry.text);
        // Optical drives are recognised by host and target, flash drives by path, since
        // updateSelection saves -1 for host and target of a flash drive. A later match replaces an
        // earlier one.
        const bool optical = cd::isOpticalDriveKind(storedType) &&
                             cd::isOpticalDriveKind(entry.kind) && entry.host == storedHost &&
                             entry.target == storedTarget;
        const bool flash = cd::isFlashDriveKind(storedType) && cd::isFlashDriveKind(entry.kind) &&
                           entry.driveLetter == storedLetter;
        if (optical || flash) {
            preselect = static_cast<int>(index);
        }
    }
    m_entries = std::move(entries);
    m_driveCombo->SetSelection(preselect);
}

// Leaves the selection as it is when no entry has this path. The comparison is exact, apart from
// the separator added here.
void CCarwizardInsertMediumPage::selectDriveByLetter(const wxString& letter) {
    const wxString wanted = withSeparator(letter);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index]->driveLetter == wanted) {
            m_driveCombo->SetSelection(static_cast<int>(index));
            return;
        }
    }
}

// Null when nothing is selected. The pointer belongs to m_entries and is invalid after the next
// fillDriveList or clearDriveList.
const CCarwizardInsertMediumPage::SDriveEntry* CCarwizardInsertMediumPage::getSelectedEntry()
    const {
    const int selection = m_driveCombo->GetSelection();
    if (selection < 0 || static_cast<std::size_t>(selection) >= m_entries.size()) {
        return nullptr;
    }
    return m_entries[static_cast<std::size_t>(selection)].get();
}

void CCarwizardInsertMediumPage::selectEntry(int index) {
    // SetSelection sends no event in wxWidgets, so one is sent by hand to take the same path as a
    // user's choice through OnDriveSelected.
    m_driveCombo->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, m_driveCombo->GetId());
    event.SetInt(index);
    event.SetEventObject(m_driveCombo);
    m_driveCombo->ProcessWindowEvent(event);
}

// The values are matched again in fillDriveList the next time the list is built; -1 for host and
// target stands for a drive that isn't optical.
void CCarwizardInsertMediumPage::writeSettings(std::int32_t kind, std::int32_t host,
                                               std::int32_t target, const wxString& letter) {
    CAppSettings& settings = m_app.GetSettings();
    settings.WriteProjectProfileInt(kSection, vanto::String(u"DriveType"), kind);
    settings.WriteProjectProfileInt(kSection, vanto::String(u"Host"), host);
    settings.WriteProjectProfileInt(kSection, vanto::String(u"Tid"), target);
    settings.WriteProjectProfileString(kSection, vanto::String(u"DriveLetter"), toVanto(letter));
}

// Brings the page in line with the selected entry. It runs after a user's choice, a rebuilt list
// and a USB verdict, so it has to cope with a selection that hasn't changed. Optical and flash
// drives exclude each other: choosing a flash drive or none takes the drive away from the bridge,
// which stops the watch.
void CCarwizardInsertMediumPage::updateSelection() {
    const SDriveEntry* const entry = getSelectedEntry();
    m_openTrayButton->Enable(entry != nullptr && cd::isOpticalDriveKind(m_supportedKinds) &&
                             cd::isOpticalDriveKind(entry->kind));
    // Reset here; for an optical drive updateMediumInfo can set it again from the inserted disc,
    // for a flash drive it is the entry's kind.
    m_selectedKind = 0;
    if (entry == nullptr) {
        m_insertDisc->selectDrive({});
        // Comes before the status text, because it ends up in updateStatusText, which writes an
        // empty text when nothing is selected.
        onDriveStateChanged(true);
        wxString status = text(u"CCarwizardInsertMediumPage.Usb.PleaseInsertMedium",
                               u"Please insert a medium supported by your %DRIVETYPE%");
        status.Replace("%DRIVETYPE%",
                       text(u"CCarwizardInsertMediumPage.Drivetype.Player", u"player"));
        setStatusText(status);
        return;
    }
    if (cd::isOpticalDriveKind(entry->kind) && cd::isOpticalDriveKind(m_supportedKinds)) {
        // Skipped for the drive already being watched, since selectDrive would throw away its
        // evaluated medium and start over.
        if (m_insertDisc->GetDrive().get() != entry->drive.get()) {
            // The burn page's disc request watches the application's recorder: it is the
            // chosen drive's, else that request would wait for a disc in another one.
            m_app.SetCurrentRecorder(
                vorx::query<vorx::IRecorder>(entry->drive.get(), vorx::kIdRecorder));
            m_insertDisc->selectDrive(entry->drive);
            m_insertDisc->Start(m_messageBridge.get());
        }
        // Has to come before writeSettings: the call goes through updateMediumInfo, which can set
        // the kind that is saved.
        onDriveStateChanged(true);
        writeSettings(m_selectedKind, entry->host, entry->target, entry->driveLetter);
        m_insertDisc->SetRecheck(true);
    } else if (cd::isFlashDriveKind(entry->kind) && cd::isFlashDriveKind(m_supportedKinds)) {
        m_insertDisc->selectDrive({});
        m_selectedKind = entry->kind;
        m_app.ClearCurrentDrive();
        // The verdict isn't returned here; it arrives in OnUsbAnalyzed, which runs this method
        // again with the new m_usbState.
        if (m_analyzer) {
            m_analyzer->analyze(toVanto(entry->driveLetter), entry->playlists);
        }
        writeSettings(m_selectedKind, -1, -1, entry->driveLetter);
        onDriveStateChanged(true);
        // Until the analysis answers; its verdict replaces the text.
        if (m_usbState == cd::kUsbNoPath) {
            setStatusText(
                text(u"CCarwizardInsertMediumPage.UsbMediumSelected", u"USB medium selected"));
        }
    }
}

void CCarwizardInsertMediumPage::OnDriveSelected(wxCommandEvent& /*event*/) {
    updateSelection();
}

void CCarwizardInsertMediumPage::OnOpenTray(wxCommandEvent& /*event*/) {
    m_insertDisc->MoveTray(true);
}

// Remembers the selected path across the rebuild, because the entries and their pointers are
// replaced. If that drive is gone, the choice made by fillDriveList from the profile stands.
void CCarwizardInsertMediumPage::OnDevicesChanged(wxCommandEvent& /*event*/) {
    {
        const std::lock_guard lock(m_lock);
        if (!m_active) {
            return;
        }
    }
    try {
        const SDriveEntry* const before = getSelectedEntry();
        const wxString selected = before != nullptr ? before->driveLetter : wxString();
        fillDriveList();
        if (!selected.empty()) {
            selectDriveByLetter(selected);
        }
        updateSelection();
    } catch (...) {
        // The previous list stays.
    }
}

// Stores the verdict before updateSelection, which reads m_usbState for text and animation.
// Verdicts that arrive after onHide are dropped.
void CCarwizardInsertMediumPage::OnUsbAnalyzed(cd::CUsbAnalyzeEvent& event) {
    {
        const std::lock_guard lock(m_lock);
        if (!m_active) {
            return;
        }
    }
    m_usbState = event.getState();
    updateSelection();
}

// -- State, texts, pictures -----------------------------------------------------------------

void CCarwizardInsertMediumPage::onDriveStateChanged(bool /*flag*/) {
    // Reached both from the bridge, with its lock held, and from updateSelection. Everything is
    // redrawn from the current state, so the flag isn't needed.
    showStateAnimation();
    // The page leaves the application no current drive or disc of its own: the write step
    // chooses them (the host sets the target).
    if (m_app.GetCurrentDrive()) {
        m_app.ClearCurrentDrive();
    }
    updateStatusText();
}

void CCarwizardInsertMediumPage::setStatusText(const wxString& status) {
    m_statusLabel->SetLabel(status);
    // The label takes half the parent's width less 40, but at least 200: a parent 800 wide gives
    // 360, one 400 wide gives 160 and so 200.
    m_statusLabel->Wrap(std::max(200, m_statusLabel->GetParent()->GetClientSize().x / 2 - 40));
    Layout();
}

wxString CCarwizardInsertMediumPage::getStatusText() const {
    return m_statusLabel->GetLabel();
}

// Writes the text for the current selection and then refreshes the medium info, so a caller needs
// just this one call for both. Without a selection the text is empty; the rewritable note is
// appended to the evaluation's own text, not put in its place.
void CCarwizardInsertMediumPage::updateStatusText() {
    const SDriveEntry* const entry = getSelectedEntry();
    wxString status;
    if (entry != nullptr && cd::isOpticalDriveKind(entry->kind)) {
        status = m_insertDisc->statusText();
        if (m_insertDisc->isRewritable()) {
            status +=
                "\n\n" + text(
                             u"CCarwizardInsertMediumPage.WarningText."
                             u"SomePlayersDoNotPlayAudioOnRWMedia",
                             u"Please note: Some Audio-CD players are not able to play RW media.");
        }
    } else if (entry != nullptr && cd::isFlashDriveKind(entry->kind)) {
        switch (m_usbState) {
            case cd::kUsbNoPath:
                status =
                    text(u"CCarwizardInsertMediumPage.Usb.NewMedia", u"Waiting for new media...");
                break;
            case cd::kUsbAnalysing:
                status = text(u"CCarwizardInsertMediumPage.Usb.Busy", u"Analyzing USB media...");
                break;
            case cd::kUsbEmpty:
                status = text(u"CCarwizardInsertMediumPage.Usb.Empty",
                              u"The selected USB device is empty.");
                break;
            case cd::kUsbAudioOnly:
                status = text(u"CCarwizardInsertMediumPage.Usb.ContainsAudioData",
                              u"The selected USB device already contains audio data.");
                break;
            case cd::kUsbDocuments:
                status = text(u"CCarwizardInsertMediumPage.Usb.DocumentsAndData",
                              u"The selected USB device contains documents and other data.");
                break;
            case cd::kUsbMixed:
                status = text(u"CCarwizardInsertMediumPage.Usb.ContainsAudioFilesAndDocuments",
                              u"The selected USB device probably contains audio files but also "
                              u"documents and other data.");
                break;
            default:
                status = text(u"CCarwizardInsertMediumPage.Usb.AnalyzeError",
                              u"Error while analyzing the USB device.");
                break;
        }
    }
    setStatusText(status);
    updateMediumInfo();
}

void CCarwizardInsertMediumPage::showInfoLines(const std::array<wxString, 4>& lines) {
    std::size_t shown = 0;
    for (const wxString& line : lines) {
        if (!line.empty() && shown < m_infoLabels.size()) {
            m_infoLabels[shown]->SetLabel(line);
            m_infoLabels[shown]->Show();
            ++shown;
        }
    }
    for (; shown < m_infoLabels.size(); ++shown) {
        m_infoLabels[shown]->SetLabel(wxString());
        m_infoLabels[shown]->Hide();
    }
}

std::array<wxString, 5> CCarwizardInsertMediumPage::getInfoLines() const {
    std::array<wxString, 5> lines;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        lines[index] = m_infoLabels[index]->GetLabel();
    }
    return lines;
}

wxString CCarwizardInsertMediumPage::getProfileText(int row) const {
    const wxStaticText* const values[] = {m_manufacturerValue, m_productValue, m_driveTypesValue,
                                          m_formatsValue};
    return row >= 0 && row < 4 ? values[row]->GetLabel() : wxString();
}

// Remembers the name even if no picture can be shown. An empty name, a missing file and one that
// can't be decoded all hide the picture.
void CCarwizardInsertMediumPage::showImage(const wxString& name) {
    m_imageName = name;
    wxImage picture;
    if (!name.empty()) {
        const wxString folder = wxutil::toWxString(m_app.GetSkinImagesFolder());
        wxFileName file(folder, name);
        if (!file.HasExt()) {
            file.SetExt("png");
        }
        if (file.FileExists()) {
            picture.LoadFile(file.GetFullPath());
        }
    }
    if (!picture.IsOk()) {
        m_mediumImage->Hide();
        return;
    }
    // The pictures are shown at half their pixel size at 100 % scaling: 200 pixels become 100, and
    // 150 at a factor of 1.5. The lower bound of 1 keeps Rescale from getting a zero size.
    const double scale = GetDPIScaleFactor() / 2.0;
    picture.Rescale(std::max(1, static_cast<int>(picture.GetWidth() * scale)),
                    std::max(1, static_cast<int>(picture.GetHeight() * scale)),
                    wxIMAGE_QUALITY_HIGH);
    m_mediumImage->SetBitmap(wxBitmap(picture));
    m_mediumImage->Show();
}

// Fills picture, info lines and disclaimer for the selected entry. It can also set m_selectedKind
// from the inserted disc, which canLeave and commit rely on, so it has to run again when the disc
// changes.
void CCarwizardInsertMediumPage::updateMediumInfo() {
    const SDriveEntry* const entry = getSelectedEntry();
    m_disclaimerArea->Hide();
    if (entry != nullptr && cd::isOpticalDriveKind(entry->kind) &&
        cd::isOpticalDriveKind(m_supportedKinds)) {
        m_infoArea->Show();
        showInfoLines(m_insertDisc->mediumInfoLines());
        const std::int32_t sizeClass = m_insertDisc->discSizeClass();
        const std::int32_t discType = m_insertDisc->discType();
        if (m_insertDisc->isMDisc()) {
            m_disclaimerLabel->SetLabel(
                text(u"CMediumInfo.Disclaimer.MDisc",
                     u"Look for the M-Disc logo on this drive or check this drive model for "
                     u"M-Disc drive compatibility at http://www.mdisc.com/"));
            m_disclaimerArea->Show();
            showImage("mdisc_logo");
        } else {
            // Size classes 1 to 3 make the target a DVD, every other value a CD, including the -1
            // that discSizeClass gives without a disc.
            m_selectedKind = sizeClass >= 1 && sizeClass <= 3 ? cd::kDriveDvd : cd::kDriveCd;
            wxString image;
            switch (discType) {
                case 0:
                case 1:
                    image = "medium_cd-r";
                    break;
                case 2:
                    image = "medium_cd-rw";
                    break;
                case 3:
                case 6:
                case 9:
                    image = "medium_dvd+r";
                    break;
                case 4:
                    image = "medium_dvd-ram";
                    break;
                case 5:
                case 11:
                case 12:
                    image = "medium_dvd-r";
                    break;
                case 7:
                case 10:
                    image = "medium_dvd-rw";
                    break;
                case 8:
                    image = "medium_dvd+rw";
                    break;
                case 13:
                case 14:
                case 15:
                case 16:
                    // The size class goes before the type: type 16 with class 6 shows
                    // "medium_bd-xl", with class 5 "medium_bd-re", while type 13 with class 5
                    // shows "medium_bd-r".
                    image = sizeClass == 6 || sizeClass == 7 ? "medium_bd-xl"
                            : discType == 16                 ? "medium_bd-re"
                                                             : "medium_bd-r";
                    break;
                case 17:
                case 18:
                case 19:
                    image = "medium_hd-dvd";
                    break;
                default:
                    break;
            }
            showImage(image);
        }
    } else if (entry != nullptr && cd::isFlashDriveKind(entry->kind) &&
               cd::isFlashDriveKind(m_supportedKinds)) {
        m_infoArea->Show();
        showImage(entry->kind == cd::kDriveSd ? "medium_sd.png" : "medium_usb.png");
        wxString description = text(u"CMediumInfo.Description", u"Description: %VALUE%");
        description.Replace("%VALUE%", entry->text);
        wxString capacity = text(u"CMediumInfo.Capacity", u"Capacity: %VALUE%");
        capacity.Replace("%VALUE%", wxutil::toWxString(formatSize(entry->capacity, 1)));
        showInfoLines({description, capacity, wxString(), wxString()});
    } else {
        showInfoLines({});
        showImage(wxString());
        m_infoArea->Hide();
    }
    Layout();
}

// A null set just stops the animation and clears the name, which is what disc states without a
// case use.
void CCarwizardInsertMediumPage::playFrames(const vanto::P<CAnimationFramesWx>& frames) {
    m_animation->Stop();
    m_animationName = frames ? wxutil::toWxString(frames->GetName()) : wxString();
    if (frames) {
        m_animation->SetFrames(frames);
        m_animation->Start();
    }
}

wxString CCarwizardInsertMediumPage::getAnimationName() const {
    return m_animationName;
}

// Maps the state to a frame set: m_usbState for flash drives, the evaluation's state for optical
// ones. Each call stops and starts the animation through playFrames, also when the state is
// unchanged.
void CCarwizardInsertMediumPage::showStateAnimation() {
    const SDriveEntry* const entry = getSelectedEntry();
    const SFrames& f = *m_frames;
    if (entry == nullptr) {
        playFrames(f.insertUsb);
    } else if (cd::isFlashDriveKind(entry->kind)) {
        switch (m_usbState) {
            case cd::kUsbNoPath:
            case cd::kUsbAnalysing:
                playFrames(f.usbBusy);
                break;
            case cd::kUsbEmpty:
                playFrames(f.usbEmpty);
                break;
            case cd::kUsbAudioOnly:
                playFrames(f.usbAudio);
                break;
            case cd::kUsbDocuments:
            case cd::kUsbMixed:
                playFrames(f.usbMixed);
                break;
            default:
                playFrames(f.driveFailed);
                break;
        }
    } else {
        switch (m_insertDisc->GetState()) {
            case kStateBusy:
                playFrames(f.busy);
                break;
            case kStateNoMedium:
                playFrames(f.insertDisc);
                break;
            case kStateRejected:
            case kStateFailed:
                playFrames(f.discFailed);
                break;
            case kStateFileNotFound:
                playFrames(f.backupFailed);
                break;
            case kStateAccepted:
                playFrames(f.discDone);
                break;
            case kStateAcceptedOtherType:
                playFrames(f.discBusy);
                break;
            default:
                playFrames({});
                break;
        }
    }
}

void CCarwizardInsertMediumPage::stopAnimation() {
    m_animation->Stop();
}

// -- Leaving ---------------------------------------------------------------------------------

bool CCarwizardInsertMediumPage::ask(const wxString& question, bool /*warning*/) {
    // Just an explicit Yes counts: another answer, or a page without a wizard, gives false, which
    // keeps the user on the page.
    cwz::IWizard* const wizard = getWizard();
    return wizard != nullptr && wizard->showMessage(wxGetTopLevelParent(this), question,
                                                    text(u"cwz.CWizardPage.Warning", u"Warning"),
                                                    kQuestionStyle, 0) == wxID_YES;
}

// Shows the message and nothing more; the caller still has to refuse by returning false. Without a
// wizard there is no message.
void CCarwizardInsertMediumPage::fail(const char16_t* key, const char16_t* english) {
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->showMessage(wxGetTopLevelParent(this), text(key, english),
                            text(u"cwz.CWizardPage.Error", u"Error"), kErrorStyle, 0);
    }
}

// Gives the player's medium for the selected kind, the first one if several fit, or null when the
// player has none. Needs a player in data.
vanto::P<cd::IMediumDrive> CCarwizardInsertMediumPage::matchingMedium(
    const cd::CWizardData& data) const {
    for (const vanto::P<cd::IMediumDrive>& medium : data.getPlayer()->getMediumDrives()) {
        const std::uint8_t kind = medium->getDriveType();
        // Every volume is listed as a USB stick: a flash target is either flash kind.
        if (kind == m_selectedKind ||
            (cd::isFlashDriveKind(m_selectedKind) && cd::isFlashDriveKind(kind))) {
            return medium;
        }
    }
    return nullptr;
}

// Writes the target's capacity into the limits of the player's medium. The settings are changed in
// a local copy, so they have to be set back into the limits and these into the medium. Nothing is
// changed without a medium or limits.
void CCarwizardInsertMediumPage::storeCapacity(const vanto::P<cd::IMediumDrive>& medium) {
    const vanto::P<cd::IFilesystemLimits> limits = medium ? medium->getLimits() : nullptr;
    if (!limits) {
        return;
    }
    const SDriveEntry* const entry = getSelectedEntry();
    cd::FilesystemSettings settings = limits->getFilesystemSettings();
    std::int64_t capacity = 0;
    if (entry != nullptr) {
        capacity =
            cd::isFlashDriveKind(entry->kind) ? entry->capacity : m_insertDisc->discCapacity();
    }
    // Raised to 0 before the cast, as a negative capacity would turn into a huge unsigned one.
    settings.maxCapacity = static_cast<std::uint64_t>(std::max<std::int64_t>(0, capacity));
    limits->setFilesystemSettings(settings);
    medium->setLimits(limits);
}

// Going back needs no checks. Going forward asks in this order: is a drive of a known kind
// selected, may changes be lost, is the medium usable. Each refusal returns false and leaves the
// user on the page. With quiet set, the page's own messages and questions are skipped, but a
// missing or unusable medium is still refused. commit makes a similar comparison with the stored
// drive, so a change to the rule concerns both. The flag is true for going back, the opposite of
// commit's forward.
bool CCarwizardInsertMediumPage::canLeave(cd::CWizardData& data, bool backward, bool quiet) {
    if (backward) {
        return true;
    }
    const SDriveEntry* const entry = getSelectedEntry();
    if (entry == nullptr || (m_selectedKind != cd::kDriveCd && m_selectedKind != cd::kDriveDvd &&
                             m_selectedKind != cd::kDriveSd && m_selectedKind != cd::kDriveUsb)) {
        if (!quiet) {
            fail(u"carwizard.InsertPage.NoDriveSelected", u"Please select a destination drive.");
        }
        return false;
    }
    const wxString storedLetter = wxutil::toWxString(data.getDriveLetter());
    const wxString storedIdentity = wxutil::toWxString(data.getTargetId());
    const vanto::P<cd::IMediumDrive> current = data.getDrive();
    const bool otherGroup =
        current && !storedLetter.empty() &&
        cd::isFlashDriveKind(current->getDriveType()) != cd::isFlashDriveKind(m_selectedKind);
    // USB and SD count as the same kind here, since the list can't tell them apart. A disc change
    // from CD to DVD in one drive does count as another.
    const bool otherDrive =
        current && current->getDriveType() != m_selectedKind &&
        !(cd::isFlashDriveKind(m_selectedKind) && cd::isFlashDriveKind(current->getDriveType()));
    // Without a stored path nothing counts as changed, so the first choice of a drive brings no
    // question. With "E:/" stored, selecting "F:/" is a change, and so is a stick at "E:/" whose
    // identity differs.
    const bool changed = (!storedLetter.empty() && (storedLetter != entry->driveLetter ||
                                                    storedIdentity != entry->identity)) ||
                         (current && !storedLetter.empty() && (otherGroup || otherDrive));
    // The stored target only when it is the same medium: its mount point and its identity.
    const bool sameDrive = storedLetter == entry->driveLetter && storedIdentity == entry->identity;
    if (changed && !quiet &&
        !ask(text(u"carwizard.InsertPage.driveChanged",
                  u"You've changed the destination drive.\nIf you go forward with this selection "
                  u"all your changes will be lost.\nDo you want to continue?"),
             true)) {
        // A refusal puts the stored drive back, and updateSelection follows because setting the
        // selection sends no event.
        selectDriveByLetter(storedLetter);
        updateSelection();
        return false;
    }
    if (cd::isOpticalDriveKind(m_selectedKind)) {
        // kStateAcceptedOtherType isn't enough here. For an accepted disc isMediumReady can still
        // ask about overwriting and refuse, so no further message is shown.
        if (m_insertDisc->GetState() == kStateAccepted) {
            if (!m_insertDisc->isMediumReady(quiet)) {
                return false;
            }
        } else {
            if (!quiet) {
                fail(u"carwizard.InsertPage.InvalidDiscInserted",
                     u"Please insert a compatible disc.");
            }
            return false;
        }
    } else {
        const wxString medium = m_selectedKind == cd::kDriveSd
                                    ? text(u"drivetype.sd", u"SD card")
                                    : text(u"drivetype.usb", u"USB stick");
        // An empty stick and one with just audio files pass without a question. Without a verdict,
        // or after a failed analysis, leaving is refused.
        switch (m_usbState) {
            case cd::kUsbNoPath:
            case cd::kUsbAnalysing:
            case cd::kUsbFailed:
                if (!quiet) {
                    // Worded after what the player supports, since fillDriveList gives each flash
                    // volume the USB kind.
                    const bool sd = (m_supportedKinds & cd::kDriveSd) != 0;
                    const bool usb = (m_supportedKinds & cd::kDriveUsb) != 0;
                    if (sd && usb) {
                        fail(u"carwizard.InsertPage.InvalidUSBSDInserted",
                             u"Please insert a compatible SD card or USB stick");
                    } else if (sd) {
                        fail(u"carwizard.InsertPage.InvalidSDInserted",
                             u"Please insert a compatible SD card");
                    } else {
                        fail(u"carwizard.InsertPage.InvalidUSBInserted",
                             u"Please insert a compatible USB stick");
                    }
                }
                return false;
            case cd::kUsbDocuments:
            case cd::kUsbMixed: {
                // No question for the drive that was already committed, nor in quiet mode, which
                // passes without asking.
                if (sameDrive || quiet) {
                    break;
                }
                wxString question =
                    m_usbState == cd::kUsbDocuments
                        ? text(u"carwizard.InsertPage.datacontentwarning",
                               u"The selected %MEDIUM% contains some documents and other data.\n "
                               u"If you continue all the data files will be deleted.\nDo you "
                               u"really want to continue?")
                        : text(u"carwizard.InsertPage.mixedcontentwarning",
                               u"The selected %MEDIUM% contains audio files and other "
                               u"content.\nIf you continue all the data except the audio files "
                               u"will be deleted.\nDo you really want to continue?");
                question.Replace("%MEDIUM%", medium);
                if (!ask(question, true)) {
                    return false;
                }
                break;
            }
            default:
                break;
        }
    }
    storeCapacity(matchingMedium(data));
    return true;
}

// Stores the selected drive in data. Without a selection the data stays untouched; with a drive
// the player has no medium for, the stored drive and target are cleared.
void CCarwizardInsertMediumPage::commit(cd::CWizardData& data, bool forward, bool /*flag*/) {
    const SDriveEntry* const entry = getSelectedEntry();
    if (entry == nullptr) {
        return;
    }
    const wxString storedLetter = wxutil::toWxString(data.getDriveLetter());
    const wxString storedIdentity = wxutil::toWxString(data.getTargetId());
    // Unlike in canLeave, the first choice counts as a change too: an empty stored path and "E:/"
    // selected give true, so the volume is reset without a question having been asked.
    const bool idChanged = (storedLetter.empty() && !entry->driveLetter.empty()) ||
                           (!storedLetter.empty() && (storedLetter != entry->driveLetter ||
                                                      storedIdentity != entry->identity));
    const vanto::P<cd::IMediumDrive> current = data.getDrive();
    const bool kindChanged =
        current && !storedLetter.empty() && current->getDriveType() != m_selectedKind &&
        !(cd::isFlashDriveKind(m_selectedKind) && cd::isFlashDriveKind(current->getDriveType()));
    if (idChanged || kindChanged) {
        data.resetTargetVolume();
    }
    const bool optical = cd::isOpticalDriveKind(m_selectedKind);
    if (const vanto::P<cd::IMediumDrive> medium = matchingMedium(data)) {
        storeCapacity(medium);
        // The last argument is true only for a changed drive on the way forward; going back with
        // the same change passes false.
        data.setDrive(medium, toVanto(entry->driveLetter), true,
                      forward && (idChanged || kindChanged));
        data.setTargetId(toVanto(entry->identity));
        vanto::getLogManager()->log(
            vanto::kLogInfo, vanto::String(u"CInsertMediumPage selected drive:"),
            toVanto(entry->driveLetter + " " + cd::driveKindName(m_selectedKind)), 0);
    } else {
        data.setDrive(nullptr, vanto::String(), false, false);
        data.setTargetId(vanto::String());
    }
    // Set in both the data and the wizard, and also when no medium matched, so that the two agree.
    data.setFlag(cd::kFlowOptical, optical);
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->setOpticalTarget(optical);
    }
}

// -- The disc-type filter ---------------------------------------------------------------------

bool CCarwizardInsertMediumPage::supportsOpticalCategory(std::int32_t category) const {
    // Category 0 is met by any optical kind, category 1 only by DVD; other categories give false.
    if (category == 0) {
        return cd::isOpticalDriveKind(m_supportedKinds);
    }
    return category == 1 && (m_supportedKinds & cd::kDriveDvd) != 0;
}

// Types 1 and 2 need any optical kind, types 4 to 12 need DVD, and the rest, such as 0, 3 and 13,
// give false. For a CD-only player type 2 gives true and type 5 false.
bool CCarwizardInsertMediumPage::supportsDiscType(std::int32_t discType) const {
    if (discType == 1 || discType == 2) {
        return cd::isOpticalDriveKind(m_supportedKinds);
    }
    return discType >= 4 && discType <= 12 && (m_supportedKinds & cd::kDriveDvd) != 0;
}
