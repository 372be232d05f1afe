/*
 * Shows the backup's target, password, compression and split-size choices and keeps the manager
 * and the settings in step with them. OnInitDialog builds the controls once; OnActivatePage
 * refills them from the settings on each entry and starts the timer that refreshes the estimate in
 * the subtitle. The target choice takes effect at once, through OnDiscOption and OnFolderOption,
 * which also set the page that follows. The path, password, compression and split size are read
 * from the controls when the page is left.
 */
#include "kelvad/backup/pages/BackupOptionsPage.h"

#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/pages/BackupOptionsModel.h"
#include "kelvad/backup/pages/BackupOptionsSettings.h"
#include "kelvad/backup/pages/WizardButtons.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "vanto/win32/StandardFolders.h"
#include "vorx/Manager.h"
#include "wxutil/WxText.h"

namespace {

namespace ids = backupoptionids;
using pagetexts::localized;

// A missing writing drive forces the folder target.
constexpr std::uint32_t kFeatureFolderWithoutRecorder = 47;
// The timer is created with this id and its handler is bound to the same id; the two must agree or
// OnTimer gets no ticks.
constexpr int kTimerId = 1;
constexpr int kRefreshMs = 1000;

// Anchors: the options of the target keep their height while their top follows the page's
// height; the group boxes, the check boxes and the split-size explanation scale with it; the
// hint keeps its distance to the bottom.
constexpr std::int32_t kTargetFlags = anchor::kLeft | anchor::kRight | anchor::kProportionalTop;
// Without a left anchor the button keeps its width and follows the right edge, while the path
// field beside it stretches.
constexpr std::int32_t kBrowseFlags = anchor::kRight | anchor::kProportionalTop;
constexpr std::int32_t kScaledFlags =
    anchor::kLeft | anchor::kRight | anchor::kProportionalTop | anchor::kProportionalBottom;
constexpr std::int32_t kSplitFlags =
    anchor::kLeft | anchor::kProportionalTop | anchor::kProportionalBottom;
constexpr std::int32_t kHintFlags = anchor::kLeft | anchor::kRight | anchor::kBottom;

}  // namespace

// No control exists yet after construction; the pointers are set by CreateControls, which
// OnInitDialog calls.
CBackupOptionsPage::CBackupOptionsPage(CKelvadApp& app)
    : CMainPage(wxSize(432, 213)), m_app(app), m_timer(this, kTimerId) {}

// A page destroyed while it is shown still has its timer running; stopping it first keeps a tick
// from reaching a page that is being taken apart.
CBackupOptionsPage::~CBackupOptionsPage() {
    m_timer.Stop();
}

bool CBackupOptionsPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// The manager is asked for at each use and not stored. It can be null, so the callers check it.
CBackupManager* CBackupOptionsPage::Manager() const {
    return backupManagerOf(m_app);
}

void CBackupOptionsPage::CreateControls() {
    const auto at = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    const auto group = [this](int id, const wxString& text, wxRect place) {
        return new wxStaticBox(this, id, text, place.GetPosition(), place.GetSize());
    };
    const auto check = [this](int id, const wxString& text, wxRect place) {
        return new wxCheckBox(this, id, text, place.GetPosition(), place.GetSize());
    };
    const auto label = [this](int id, const wxString& text, wxRect place, long style) {
        // Without automatic resizing a label keeps its rectangle when its text changes. The hint
        // needs this: it is created empty, gets its text later, and is centred within that fixed
        // width.
        return new wxStaticText(this, id, text, place.GetPosition(), place.GetSize(),
                                style | wxST_NO_AUTORESIZE);
    };
    m_locationGroup = group(
        ids::kLocationGroup,
        localized(u"CBackupOptionsPage.BackupLocationDesc", u"Where should the backup be stored"),
        at(0, 0, 431, 79));
    const wxRect disc = at(16, 19, 400, 10);
    // wxRB_GROUP starts a new radio group here. The folder option is created next without the
    // style and so joins it, which makes the two exclude each other; a radio button created
    // between them would join as well.
    m_discOption =
        new wxRadioButton(this, ids::kDiscOption,
                          pagetexts::expanded(m_app, u"CBackupOptionsPage.OpticalDiscDriveOption",
                                              u"Record backup on %IMPORTANTDTCS%"),
                          disc.GetPosition(), disc.GetSize(), wxRB_GROUP);
    const wxRect folder = at(16, 42, 400, 10);
    m_folderOption = new wxRadioButton(
        this, ids::kFolderOption,
        localized(u"CBackupOptionsPage.HardDiskOption", u"Save backup on hard disk, USB stick,..."),
        folder.GetPosition(), folder.GetSize());
    const wxRect path = at(29, 54, 262, 14);
    m_path = new wxTextCtrl(this, ids::kPath, wxString(), path.GetPosition(), path.GetSize());
    const wxRect browse = at(309, 54, 109, 14);
    m_browse = new wxButton(
        this, ids::kBrowse,
        localized(u"CBackupOptionsPage.ChangeArrivePath", u"Change Archive Location...."),
        browse.GetPosition(), browse.GetSize());
    m_optionsGroup = group(ids::kOptionsGroup,
                           localized(u"CBackupOptionsPage.BackupOptionsDesc", u"Backup Options"),
                           at(0, 83, 431, 110));
    m_password = check(ids::kPassword,
                       localized(u"CBackupOptionsPage.PasswordCheckBox",
                                 u"Protect the archive with a password. The archive cannot be "
                                 u"restored if the password is lost!"),
                       at(16, 100, 261, 22));
    m_compression = check(ids::kCompression,
                          localized(u"CBackupOptionsPage.CompressionCheckBox",
                                    u"Use compression to make the archive smaller. Archiving "
                                    u"will take longer."),
                          at(16, 126, 258, 21));
    m_splitLabel =
        label(ids::kSplitLabel, localized(u"CBackupOptionsPage.SplitSize.Desc", u"Split Size"),
              at(16, 148, 96, 11), 0);
    m_splitExplain = label(ids::kSplitExplain,
                           localized(u"CBackupOptionsPage.SplitSize.Explain",
                                     u"If an archive file reaches this size a new file will be "
                                     u"automatically started.\nEach file stores only a part of "
                                     u"the archive. You will need all parts to restore your "
                                     u"backup."),
                           at(116, 148, 308, 34), 0);
    // Breaks the text to the width the label was given, so that a long translation does not run
    // past it.
    m_splitExplain->Wrap(m_splitExplain->GetSize().GetWidth());
    // This toolkit's drop-down list takes its own height.
    const wxRect sizes = at(16, 160, 82, 14);
    m_splitSizes =
        new wxChoice(this, ids::kSplitSizes, sizes.GetPosition(), wxSize(sizes.GetWidth(), -1));
    m_hint = label(ids::kHint, wxString(), at(104, 196, 230, 12), wxALIGN_CENTRE_HORIZONTAL);
}

void CBackupOptionsPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    // The controls must exist before the steps below, which change the hint's font, add the
    // controls to the layout, skin them and bind their events.
    CreateControls();
    CMainPage::OnInitDialog();
    // Both hints are looked up once and kept, so a change of target just swaps the label.
    m_discHint = localized(u"CBackupOptionsPage.ClickOnNext.GoToInsertDisc",
                           u"Click on 'Next' to go to the Write Options Page");
    m_folderHint = localized(u"CBackupOptionsPage.ClickOnNext.StartBackup",
                             u"Click on 'Backup' to start the Backup Process");
    wxFont bold = m_hint->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_hint->SetFont(bold);
    AddToLayout();
    m_app.SkinWxWindow(this);

    m_discOption->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnDiscOption(); });
    m_folderOption->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnFolderOption(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // The timer sends its events to this page as their owner, so the page binds the handler and
    // filters by the timer's id.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); }, kTimerId);
}

void CBackupOptionsPage::AddToLayout() {
    CAnchorLayout& layout = GetLayout();
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from the different control classes.
    for (wxWindow* const target :
         {static_cast<wxWindow*>(m_discOption), static_cast<wxWindow*>(m_folderOption),
          static_cast<wxWindow*>(m_path)}) {
        layout.AddWindow(target, kTargetFlags);
    }
    layout.AddWindow(m_browse, kBrowseFlags);
    for (wxWindow* const scaled :
         {static_cast<wxWindow*>(m_locationGroup), static_cast<wxWindow*>(m_optionsGroup),
          static_cast<wxWindow*>(m_password), static_cast<wxWindow*>(m_compression),
          static_cast<wxWindow*>(m_splitExplain)}) {
        layout.AddWindow(scaled, kScaledFlags);
    }
    layout.AddWindow(m_splitSizes, kSplitFlags);
    layout.AddWindow(m_splitLabel, kSplitFlags);
    layout.AddWindow(m_hint, kHintFlags);
}

std::u16string CBackupOptionsPage::DefaultLocation() const {
    const std::optional<std::string> documents =
        vanto::win32::specialFolderPath(vanto::win32::kFolderPersonal);
    std::optional<std::u16string> folder;
    // An empty documents path counts as none, so the default location is then just the first
    // part's file name.
    if (documents && !documents->empty()) {
        folder = vanto::String::fromUTF8Bytes(*documents).toStdU16String();
    }
    CBackupManager* const manager = Manager();
    // Part numbers start at 0, so this is the first part's name. Without a manager the name is
    // empty.
    return backupoptions::defaultLocation(folder,
                                          manager ? manager->GetPartFileName(0) : std::u16string());
}

bool CBackupOptionsPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        backuppages::showWizardButtons(*host, true, wxS("#100270"));
    }
    SetPageTitle(localized(u"CBackupOptionsPage.Title", u"Backup Options"));

    const CBackupOptionsSettings settings(m_app.GetSettings());
    CBackupManager* const manager = Manager();
    const std::u16string fallback = DefaultLocation();
    // ChangeValue sets the text without sending a text event, unlike SetValue. The folder comes
    // from the remembered location and the file name from the current backup.
    m_path->ChangeValue(wxutil::toWxString(pagetexts::str(
        backupoptions::shownTargetPath(settings.GetCustomLocation(fallback), fallback,
                                       manager ? manager->GetPartFileName(0) : std::u16string()))));

    bool folder = settings.IsFolderTarget();
    const vorx::Ref<vorx::IManager>& engine = m_app.GetEngineManager();
    // A missing engine counts as having no recorder.
    const bool noRecorder = !engine || engine->GetRecorderCount() < 1;
    // Both conditions are needed. With the feature on and no recorder, the disc option is disabled
    // and the folder is selected even if the settings say disc; with the feature off, the stored
    // choice stands.
    const bool forced = m_app.IsFeatureEnabled(kFeatureFolderWithoutRecorder) && noRecorder;
    m_discOption->Enable(!forced);
    if (forced) {
        folder = true;
    }
    m_folderOption->SetValue(folder);
    m_discOption->SetValue(!folder);
    // Setting a radio button in code sends no event, so the matching handler is called by hand. It
    // brings the hint, the path controls, the manager's target and the next page in line with the
    // selection.
    if (folder) {
        OnFolderOption();
    } else {
        OnDiscOption();
    }
    m_compression->SetValue(settings.GetCompression());
    m_password->SetValue(settings.GetUsePassword());
    FillSplitSizes(settings.GetSplitSize());

    m_timer.Start(kRefreshMs);
    // The first tick comes a full interval after the start, so the subtitle is filled once right
    // away.
    OnTimer();
    m_app.SkinWxWindow(this);
    return true;
}

void CBackupOptionsPage::FillSplitSizes(std::int32_t storedKib) {
    // The list is filled on every entry of the page; without clearing, the sizes would be added
    // again each time.
    m_splitSizes->Clear();
    for (const backupoptions::SSplitSize& size : backupoptions::splitSizes()) {
        // The client data is the KiB value itself in the form of a pointer, not an address, so
        // nothing is allocated or freed. Going through intptr_t keeps the sign, and the -1 of
        // "Automatic" comes back as -1 in SelectedSplitSize.
        m_splitSizes->Append(wxutil::toWxString(pagetexts::str(size.label)),
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(size.kib)));
    }
    // The index fits because the entries are appended in the order of splitSizes and the list is
    // created unsorted. A sorted list would break this.
    m_splitSizes->SetSelection(static_cast<int>(backupoptions::splitSizeIndex(storedKib)));
}

// Needs a selected entry. With none, GetSelection gives -1, which is no usable index once cast to
// unsigned; OnLeavePage checks for that before it calls this.
std::int32_t CBackupOptionsPage::SelectedSplitSize() const {
    const int selected = m_splitSizes->GetSelection();
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(
        m_splitSizes->GetClientData(static_cast<unsigned>(selected))));
}

void CBackupOptionsPage::OnDiscOption() {
    m_hint->SetLabel(m_discHint);
    // The field is disabled but keeps its text, and CanLeavePage stores that text as the custom
    // location for a disc target too.
    m_path->Disable();
    m_browse->Disable();
    if (CBackupManager* const manager = Manager()) {
        manager->SetWriteToDisc(true);
    }
    if (CMainDlg* const host = GetHost()) {
        // The next page is relative to the current one. From index 3, say, a disc backup goes on
        // to 4 and a folder backup to 5.
        SetDefaultNextPage(host->GetCurrentPageIndex() + 1);
    }
    // The target is stored as soon as it is chosen, so it is remembered even when the page is left
    // backwards.
    CBackupOptionsSettings(m_app.GetSettings()).SetFolderTarget(false);
}

// The counterpart of OnDiscOption: each sets everything the other does, so switching back and
// forth leaves nothing behind from the other target.
void CBackupOptionsPage::OnFolderOption() {
    m_hint->SetLabel(m_folderHint);
    m_path->Enable();
    m_browse->Enable();
    if (CBackupManager* const manager = Manager()) {
        manager->SetWriteToDisc(false);
    }
    // Past the insert-disc page, straight to the status page.
    if (CMainDlg* const host = GetHost()) {
        SetDefaultNextPage(host->GetCurrentPageIndex() + 2);
    }
    CBackupOptionsSettings(m_app.GetSettings()).SetFolderTarget(true);
}

void CBackupOptionsPage::OnBrowse() {
    kelvat::SFileRequest request;
    request.title = wxutil::toU16String(
        localized(u"CBackupOptionsPage.Dialog.WindowText", u"Change Backup Location"));
    request.locations = kelvat::kLocationLocal;
    request.defaultExtension = u"*.zubbak";
    // The filter is a chain of label and pattern pairs separated by bars and closed by a double
    // bar. The labels are translated, the patterns are fixed.
    request.filterText =
        wxutil::toU16String(localized(u"Global.Ext.BackupFiles", u"Quilmont Backup Files") +
                            wxS(" (*.zubbak)|*.zubbak|") +
                            localized(u"Global.Ext.AllFiles", u"All Files") + wxS("|*.*||"));
    request.moduleKey = u"BackupOnBrowse";
    // A chooser that has been set takes the place of the file dialog and gets the same request.
    const std::u16string chosen =
        m_chooser ? m_chooser(request) : kelvat::runFileSaveDialog(request);
    // An empty result leaves the path as it was. A chosen one changes just the field; the manager
    // gets it in CanLeavePage, after the folder and overwrite checks.
    if (!chosen.empty()) {
        m_path->ChangeValue(wxutil::toWxString(pagetexts::str(chosen)));
    }
}

void CBackupOptionsPage::OnTimer() {
    // The application's disc-status text of a backup is its manager's estimate.
    CBackupManager* const manager = Manager();
    // Without a manager the subtitle is cleared, so no old estimate stays on the page.
    SetPageSubtitle(manager != nullptr
                        ? wxutil::toWxString(pagetexts::str(manager->GetEstimateText()))
                        : wxString());
}
