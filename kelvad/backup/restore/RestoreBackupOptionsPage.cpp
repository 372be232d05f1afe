/*
 * Shows the restore options, where to restore and when to overwrite, and carries them between the
 * stored settings, the controls and the restore target. OnInitDialog builds the controls once;
 * OnActivatePage then fills them from the settings and asks the target whether the original
 * location is possible. The location and folder are written back in OnLeavePage, while the
 * overwrite options are stored as soon as their dialog ends with OK. m_originalOffered links
 * activation and leaving: it decides whether the location choice may be stored.
 */
#include "kelvad/backup/restore/RestoreBackupOptionsPage.h"

#include <optional>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/dialogs/RestoreBackupOverwriteOptionsDlg.h"
#include "kelvad/backup/pages/WizardButtons.h"
#include "kelvad/backup/restore/RestoreManagerOptionsTarget.h"
#include "kelvad/backup/restore/RestoreOptionsModel.h"
#include "kelvad/backup/restore/RestoreOptionsSettings.h"
#include "kelvad/backup/restore/RestoreOptionsTarget.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "vanto/win32/StandardFolders.h"
#include "wxutil/WxText.h"

namespace {

namespace ids = restoreoptionids;
using pagetexts::localized;

// Anchors: the location's choices keep their height while their top follows the page's
// height; the group boxes and the description scale with it; the hint keeps its distance to
// the bottom.
constexpr std::int32_t kLocationFlags = anchor::kLeft | anchor::kRight | anchor::kProportionalTop;
constexpr std::int32_t kBrowseFlags = anchor::kRight | anchor::kProportionalTop;
constexpr std::int32_t kScaledFlags =
    anchor::kLeft | anchor::kRight | anchor::kProportionalTop | anchor::kProportionalBottom;
constexpr std::int32_t kChangeFlags = anchor::kRight | anchor::kProportionalBottom;
constexpr std::int32_t kHintFlags = anchor::kLeft | anchor::kRight | anchor::kBottom;

// Only file-system folders, not below the domain, file-system ancestors, the edit box, the
// new dialog style; and the status line that shows the selected folder.
constexpr std::uint32_t kFolderBrowseFlags = 0x5b | kBrowseStatusText;

// The folder browser of the page: the selected folder's path stands in its status line.
class CTargetFolderBrowse : public CBrowseFolder {
public:
    // The base handles the selection first, so the path written afterwards is what remains in the
    // status line.
    void OnSelChanged(const SBrowseItem& item) override {
        CBrowseFolder::OnSelChanged(item);
        SetStatusText(item.path);
    }
};

std::u16string u16(const wxString& text) {
    return wxutil::toU16String(text);
}

}  // namespace

// The target comes as a callable that is asked at each use; it may be empty or return null, and
// both OnActivatePage and OnLeavePage cope with that.
CRestoreBackupOptionsPage::CRestoreBackupOptionsPage(CKelvadApp& app, TargetSource target)
    : CMainPage(wxSize(432, 213)), m_app(app), m_target(std::move(target)) {}

CRestoreBackupOptionsPage::~CRestoreBackupOptionsPage() = default;

bool CRestoreBackupOptionsPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Positions and sizes pass through DialogRect, so the numbers here are in the units of the page's
// layout and not necessarily pixels. Texts that depend on settings or on the Next button start
// empty and are filled by UpdateOverwriteDescription and UpdateHint.
void CRestoreBackupOptionsPage::CreateControls() {
    const auto at = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    const auto group = [this](int id, const wxString& text, wxRect place) {
        return new wxStaticBox(this, id, text, place.GetPosition(), place.GetSize());
    };
    const auto button = [this](int id, const wxString& text, wxRect place) {
        return new wxButton(this, id, text, place.GetPosition(), place.GetSize());
    };
    m_locationGroup = group(ids::kLocationGroup,
                            localized(u"CRestoreBackupOptionsPage.LocationDesc",
                                      u"Select the folder where the contents should be restored."),
                            at(0, 0, 431, 83));
    const wxRect original = at(16, 19, 400, 10);
    // wxRB_GROUP starts a new group here, and the custom option, made next without that style,
    // joins it. Swapping the two or putting another group between them would break their mutual
    // exclusion.
    m_originalOption = new wxRadioButton(
        this, ids::kOriginalOption,
        localized(u"CRestoreBackupOptionsPage.OriginalLocation",
                  u"Restore the backed up files and folders at their original location."),
        original.GetPosition(), original.GetSize(), wxRB_GROUP);
    const wxRect custom = at(16, 38, 400, 10);
    m_customOption = new wxRadioButton(this, ids::kCustomOption,
                                       localized(u"CRestoreBackupOptionsPage.CustomLocation",
                                                 u"Restore the backup at a custom location"),
                                       custom.GetPosition(), custom.GetSize());
    const wxRect folder = at(29, 54, 262, 14);
    m_folder =
        new wxTextCtrl(this, ids::kFolder, wxString(), folder.GetPosition(), folder.GetSize());
    m_browse =
        button(ids::kBrowse, localized(u"Global.Browse", u"Browse..."), at(309, 54, 109, 14));
    m_overwriteGroup = group(ids::kOverwriteGroup,
                             localized(u"CRestoreBackupOptionsPage.OverwriteOptionsDesc",
                                       u"When should existing files be overwritten?"),
                             at(0, 90, 431, 103));
    const wxRect description = at(16, 110, 280, 40);
    // wxST_NO_AUTORESIZE keeps the given size when SetLabel changes the text later; otherwise the
    // control would shrink or grow to fit each description.
    m_description =
        new wxStaticText(this, ids::kOverwriteDescription, wxString(), description.GetPosition(),
                         description.GetSize(), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_change = button(ids::kChange,
                      localized(u"CRestoreBackupOptionsPage.OverwriteChangeOptions", u"Change..."),
                      at(309, 110, 109, 14));
    const wxRect hint = at(0, 196, 431, 12);
    m_hint = new wxStaticText(this, ids::kHint, wxString(), hint.GetPosition(), hint.GetSize(),
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
}

void CRestoreBackupOptionsPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    // Comes before the steps below because they use the control pointers that it sets: the hint's
    // font and text, the layout and the event bindings.
    CreateControls();
    CMainPage::OnInitDialog();
    wxFont bold = m_hint->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_hint->SetFont(bold);
    UpdateHint();
    AddToLayout();
    m_app.SkinWxWindow(this);

    m_originalOption->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnOriginalLocation(); });
    m_customOption->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnCustomLocation(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_change->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeOverwriteOptions(); });
}

// Hands each control to the layout with the anchors defined above. The casts give the braced lists
// one element type, since a list of different control pointers would not compile in the loop.
void CRestoreBackupOptionsPage::AddToLayout() {
    CAnchorLayout& layout = GetLayout();
    for (wxWindow* const choice :
         {static_cast<wxWindow*>(m_customOption), static_cast<wxWindow*>(m_originalOption),
          static_cast<wxWindow*>(m_folder)}) {
        layout.AddWindow(choice, kLocationFlags);
    }
    layout.AddWindow(m_browse, kBrowseFlags);
    for (wxWindow* const scaled :
         {static_cast<wxWindow*>(m_locationGroup), static_cast<wxWindow*>(m_overwriteGroup),
          static_cast<wxWindow*>(m_description)}) {
        layout.AddWindow(scaled, kScaledFlags);
    }
    layout.AddWindow(m_change, kChangeFlags);
    layout.AddWindow(m_hint, kHintFlags);
}

// The hint quotes the current label of the Next button, so it has to be refreshed whenever that
// label may have changed.
void CRestoreBackupOptionsPage::UpdateHint() {
    m_hint->SetLabel(wxutil::toWxString(
        pagetexts::str(restoreoptions::clickOnNextText(u16(GetButtonText(wizard::kNext, 1))))));
}

// Offers a folder based on the user's documents folder. A missing and an empty path are both
// passed on as no folder, which leaves the fallback to defaultCustomLocation.
std::u16string CRestoreBackupOptionsPage::GetDefaultCustomLocation() {
    const std::optional<std::string> documents =
        vanto::win32::specialFolderPath(vanto::win32::kFolderPersonal);
    std::optional<std::u16string> folder;
    if (documents && !documents->empty()) {
        folder = vanto::String::fromUTF8Bytes(*documents).toStdU16String();
    }
    return restoreoptions::defaultCustomLocation(folder);
}

// Reloads the page from the settings on every activation, so edits that OnLeavePage did not store
// are replaced. If the base refuses the activation, nothing is touched.
bool CRestoreBackupOptionsPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        backuppages::showWizardButtons(*host, true, wxS("#110250"));
    }
    SetPageTitle(localized(u"CRestoreBackupOptionsPage.Title", u"Restore Options"));

    const CRestoreOptionsSettings settings(m_app.GetSettings());
    IRestoreOptionsTarget* const target = m_target ? m_target() : nullptr;
    // The stored choice is kept apart from the one shown, because locationState may select another
    // option when the original location is not possible.
    m_locationSelection = settings.GetLocationSelection();
    // Without a target the original location counts as possible.
    const restoreoptions::SLocationState state = restoreoptions::locationState(
        m_locationSelection, target == nullptr || target->CanRestoreToOriginalLocation());
    m_originalOffered = state.originalOffered;
    m_originalOption->Enable(state.originalOffered);
    m_originalOption->SetValue(state.selection == CRestoreOptionsSettings::kOriginalLocation);
    m_customOption->SetValue(state.selection == CRestoreOptionsSettings::kCustomLocation);
    // Setting a radio button from code sends no event, so OnOriginalLocation and OnCustomLocation
    // do not run and the folder row must be set here.
    EnableFolder(state.folderEnabled);
    // ChangeValue, unlike SetValue, sends no text event. The default location is handed to the
    // settings as their fallback.
    m_folder->ChangeValue(
        wxutil::toWxString(pagetexts::str(settings.GetCustomLocation(GetDefaultCustomLocation()))));
    UpdateOverwriteDescription();
    // Repeated after showWizardButtons, so that the hint names the button as it is labelled now.
    UpdateHint();
    m_app.SkinWxWindow(this);
    return true;
}

// Reads the radio buttons and not the settings. The custom option alone decides: if it is not set,
// the answer is the original location, even if neither button is set.
std::int32_t CRestoreBackupOptionsPage::SelectedLocation() const {
    return m_customOption->GetValue() ? CRestoreOptionsSettings::kCustomLocation
                                      : CRestoreOptionsSettings::kOriginalLocation;
}

// Stores the page and passes the folder on, whichever direction the user leaves in. The base is
// asked first, so a refused leave changes neither the settings nor the target.
bool CRestoreBackupOptionsPage::OnLeavePage(bool forward) {
    if (!CMainPage::OnLeavePage(forward)) {
        return false;
    }
    const std::int32_t selection = SelectedLocation();
    const std::u16string folder = u16(m_folder->GetValue());
    CRestoreOptionsSettings settings(m_app.GetSettings());
    // A backup that offers only the custom folder leaves the user's stored choice as it was.
    if (m_originalOffered) {
        m_locationSelection = selection;
        settings.SetLocationSelection(selection);
    }
    // The folder is stored even when the original location is chosen, so a typed path is still
    // there the next time.
    settings.SetCustomLocation(folder);
    if (IRestoreOptionsTarget* const target = m_target ? m_target() : nullptr) {
        // Uses the selection on the page, not the stored one: with the original location
        // unavailable, the target still follows what the user sees.
        target->SetTargetFolder(restoreoptions::targetFolderOnLeave(selection, folder));
    }
    return true;
}

// The edit box and its Browse button are switched together, so a folder can't be picked while the
// location is the original one.
void CRestoreBackupOptionsPage::EnableFolder(bool enable) {
    m_folder->Enable(enable);
    m_browse->Enable(enable);
}

void CRestoreBackupOptionsPage::OnOriginalLocation() {
    // Only disables the row; its text stays, so switching back to the custom location brings the
    // same path up again.
    EnableFolder(false);
}

void CRestoreBackupOptionsPage::OnCustomLocation() {
    EnableFolder(true);
}

// Starts the browser at the path now in the edit box. Any result but kBrowseChosen leaves that
// text as it was, and a chosen path reaches the settings only in OnLeavePage.
void CRestoreBackupOptionsPage::OnBrowse() {
    CTargetFolderBrowse browse;
    browse.SetPath(u16(m_folder->GetValue()));
    browse.SetTitle(u16(localized(u"CRestoreBackupOptionsPage.BrowseDestPathDialog.Title",
                                  u"Please select where you want the backup to be restored.")));
    browse.SetFlags(kFolderBrowseFlags);
    if (browse.Browse(this) == kBrowseChosen) {
        m_folder->ChangeValue(wxutil::toWxString(pagetexts::str(browse.GetPath())));
    }
}

// Edits the overwrite options in a dialog filled from the settings. Cancel returns before anything
// is written; OK stores both values at once, so they stay changed even if the user never leaves
// the page forward.
void CRestoreBackupOptionsPage::OnChangeOverwriteOptions() {
    CRestoreOptionsSettings settings(m_app.GetSettings());
    CRestoreBackupOverwriteOptionsDlg dialog(nullptr);
    // The dialog keeps this option as a number: true goes in as 1, and any value but 0 comes back
    // as true.
    dialog.SetAskBeforeOverwrite(settings.GetAskBeforeOverwrite() ? 1 : 0);
    dialog.SetPolicy(settings.GetOverwritePolicy());
    if (dialog.DoModal() != wxID_OK) {
        return;
    }
    settings.SetAskBeforeOverwrite(dialog.GetAskBeforeOverwrite() != 0);
    settings.SetOverwritePolicy(dialog.GetPolicy());
    // Has to follow the two writes, because the description is made from the settings and not from
    // the dialog.
    UpdateOverwriteDescription();
}

// Reads the settings anew at each call, so callers need only store their changes first.
void CRestoreBackupOptionsPage::UpdateOverwriteDescription() {
    const CRestoreOptionsSettings settings(m_app.GetSettings());
    m_description->SetLabel(wxutil::toWxString(pagetexts::str(restoreoptions::overwriteDescription(
        settings.GetOverwritePolicy(), settings.GetAskBeforeOverwrite()))));
}

std::unique_ptr<IMainPage> makeRestoreBackupOptionsPage(CKelvadApp& app) {
    // The callable shares ownership of the target and so keeps it alive for as long as the page
    // holds the callable. The pointer it returns is borrowed and must not be deleted by the page.
    auto target = std::make_shared<CRestoreManagerOptionsTarget>(app.GetRestoreBackupManager());
    return std::make_unique<CRestoreBackupOptionsPage>(
        app, [target]() -> IRestoreOptionsTarget* { return target.get(); });
}
