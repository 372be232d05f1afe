/*
 * Builds the insert page's controls and ties them to the medium evaluation inherited from
 * CInsertDiscWindow. OnInitDialog creates and registers the controls once; OnActivatePage then
 * fills the drive list and starts the run, and OnLeavePage stops it and empties the list. In
 * between, each state message goes through OnWindowMessage to OnStateChanged, which updates the
 * Next button, the application's drives, the medium text, the tray button and the information
 * panel. Resizing takes a second path: the anchor layout moves its registered controls, then
 * PlaceInstructionAndPanel positions the two that follow them.
 */
#include "kelvad/taskpages/InsertPage.h"

#include <algorithm>
#include <mutex>

#include <wx/choice.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mediainfo/MediaInfoControl.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/taskpages/DiscTypeWordBreak.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "wxutil/WxText.h"

namespace {

// The page's template in dialog units: a column of instruction, drive row, animation and
// medium text, on the left when the medium-information panel takes the right, else centred.
constexpr int kTemplateWidth = 467;
constexpr int kColumnWidth = 250;
constexpr int kColumnLeftWithPanel = 20;
// The drive row and the medium text keep to the page's vertical middle, the animation scales
// below them; the row between them holds a subclass's box.
constexpr int kInstructionHeight = 26;
// The rows stack without overlapping, in dialog units: drive row 56 to 70, a subclass's box from
// kBoxRowY (74), medium text 88 to 110, animation 118 to 202. Moving or growing one means checking
// its neighbours, kBoxRowY in the header included.
constexpr int kDriveRowY = 56;
constexpr int kTrayWidth = 54;
constexpr int kMediumTextY = 88;
constexpr int kMediumTextHeight = 22;
// The main window's footer covers the page's last twelfth: the animation ends above it.
constexpr int kAnimationY = 118;
constexpr int kAnimationHeight = 84;
// The layout's flags of the page's controls.
constexpr std::int32_t kKeepCentred = anchor::kCentreX | anchor::kCentreY;
constexpr std::int32_t kScaleAcrossCentredDown =
    anchor::kCentreY | anchor::kProportionalLeft | anchor::kProportionalRight;
constexpr std::int32_t kScaleBoth = anchor::kProportionalTop | anchor::kProportionalBottom |
                                    anchor::kProportionalLeft | anchor::kProportionalRight;
constexpr std::int32_t kCentredAcrossScaledDown =
    anchor::kCentreX | anchor::kProportionalTop | anchor::kProportionalBottom;
// The tray button keeps its centre when its caption changes.
constexpr std::int32_t kAnchorCentred = 3;
// The gap in pixels between the instruction and the drive list, and around the panel.
constexpr int kGap = 8;

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

}  // namespace

CInsertPage::CInsertPage(CKelvadApp& app, std::int32_t kind, bool showMediaInfo)
    : CInsertDiscWindow(app, kind), m_showMediaInfo(showMediaInfo) {
    // The text is handed over with its %NEXTBUTTON% placeholder still in it; nothing is expanded
    // here.
    SetProceedText(wxutil::fromWxString(localized(u"CInsertCDPage.PleaseClickOnNext",
                                                  u"Please click on '%NEXTBUTTON%' to proceed.")));
}

CInsertPage::~CInsertPage() {
    // The monitor thread calls this page's operations: it ends before the page goes.
    Stop();
}

bool CInsertPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Only the left edge depends on the panel: 20 with it, otherwise (467 - 250) / 2 = 108 in whole
// units. The width is the same in both cases, so the controls built from this rectangle need no
// case of their own.
wxRect CInsertPage::ColumnRect(int y, int height) const {
    const int left = m_showMediaInfo ? kColumnLeftWithPanel : (kTemplateWidth - kColumnWidth) / 2;
    return DialogRect(left, y, kColumnWidth, height);
}

void CInsertPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const wxRect row = ColumnRect(kDriveRowY, 14);
    const wxRect trayRect = DialogRect(0, kDriveRowY - 1, kTrayWidth, 16);
    // The list gives up the tray button's width plus half a gap (4 pixels), so the two share the
    // column's width without touching.
    const wxRect list(row.x, row.y, row.width - trayRect.width - kGap / 2, row.height);
    m_instruction = new wxStaticText(
        this, insertids::kInstruction, wxString(),
        ColumnRect(kDriveRowY - kInstructionHeight - 4, kInstructionHeight).GetPosition(),
        ColumnRect(0, kInstructionHeight).GetSize(),
        wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_drives = new wxChoice(this, insertids::kDriveList, list.GetPosition(), list.GetSize());
    // The button ends flush with the column: GetRight() is the last pixel inside the rectangle, so
    // the 1 turns it into the edge from which the button's width is taken off.
    m_tray = new CResizeToFitButton(
        this, insertids::kTrayButton, localized(u"CInsertPage.OpenTray", u"Open Tray"),
        wxPoint(row.GetRight() + 1 - trayRect.width, trayRect.y), trayRect.GetSize());
    const wxRect animation = ColumnRect(kAnimationY, kAnimationHeight);
    m_animation =
        new CAnimation(this, insertids::kAnimation, animation.GetPosition(), animation.GetSize());
    const wxRect medium = ColumnRect(kMediumTextY, kMediumTextHeight);
    m_mediumText =
        new wxStaticText(this, insertids::kMediumText, wxString(), medium.GetPosition(),
                         medium.GetSize(), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // The note starts on the medium text's rectangle and is hidden further down, so a page that
    // shows it has to see that the two do not cover each other.
    m_boldNote = new wxStaticText(this, insertids::kBoldNote, wxString(), medium.GetPosition(),
                                  medium.GetSize(), wxST_NO_AUTORESIZE);
    // Without the panel m_mediaInfo stays null for the page's whole life, which is why its other
    // uses test it. No position is given here because PlaceInstructionAndPanel sets it.
    if (m_showMediaInfo) {
        m_mediaInfo = new kelvat::CMediaInfoControl(this, insertids::kMediaInfo);
        m_mediaInfo->SetInsertPurpose(GetMode());
        m_mediaInfo->SetMode(kelvat::kMediaInfoModePicture);
    }
    CMainPage::OnInitDialog();
    // The small print of the page: the note in bold.
    m_boldNote->SetFont(m_boldNote->GetFont().Bold());
    // Sets the label for a text that may have been given before the control existed. The drive
    // list must already be there, because the call ends by placing the instruction above it.
    SetInstructionText(GetInstructionText());
    m_tray->CaptureLayoutRect();
    m_tray->SetAnchor(kAnchorCentred);
    // The instruction and the information panel are left out of the layout on purpose:
    // PlaceInstructionAndPanel derives their places from the drive list and the animation after
    // the layout has moved those. Registering them as well would have two places setting their
    // position.
    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_tray, kKeepCentred);
    layout.AddWindow(m_mediumText, kScaleAcrossCentredDown);
    layout.AddWindow(m_animation, kScaleBoth);
    layout.AddWindow(m_drives, kKeepCentred);
    layout.AddWindow(m_boldNote, kCentredAcrossScaledDown);
    m_boldNote->Hide();
    // The exclusions are made before SkinWxWindow is called for the page, so that they are known
    // when it runs.
    App().ExcludeWindowFromSkin(m_animation);
    if (m_mediaInfo != nullptr) {
        App().ExcludeWindowFromSkin(m_mediaInfo);
    }
    App().SkinWxWindow(this);
    Bind(EVT_WINDOW_MESSAGE, &CInsertPage::OnWindowMessage, this);
    // Bound last, so it runs before the page's own layout handler: it lays out first itself.
    Bind(wxEVT_SIZE, &CInsertPage::OnPageSize, this);
    m_tray->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleTray(); });
    // A choice made by the user asks for a recheck before the drive is selected; SelectDrive takes
    // the same path without that request.
    m_drives->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        SetRecheck(true);
        OnDriveSelected(m_drives, m_tray);
    });
    PlaceInstructionAndPanel();
}

// Runs the same way in both directions. Next starts disabled even where the medium is optional,
// and the first state change handled by OnStateChanged decides about it. Start comes last, when
// the list and the buttons are ready for the evaluation's results.
bool CInsertPage::OnActivatePage(bool forward) {
    App().FillDriveList(*m_drives, GetMode());
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // The first page of a flow has index 0 and nothing to go back to.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, false);
        host->SetHelpTopic(wxutil::toWxString(
            vanto::String::copyOf(insertpages::InsertHelpTopic(App().GetProjectType()).c_str())));
    }
    const wxString title = localized(u"CInsertPage.WindowTitle", u"Please insert a %MEDIUMTYPE%");
    SetPageTitle(wxutil::toWxString(App().ExpandString(wxutil::fromWxString(title))));
    Start(this);
    return true;
}

// The run is stopped before the selection and the list are touched. Going forward keeps the drives
// given to the application for the following pages; going back makes it forget them.
bool CInsertPage::OnLeavePage(bool forward) {
    Stop();
    if (!forward) {
        ResetDriveSelection();
    }
    // The selected entry leads to the drive, so the log line has to be written before
    // ClearDriveCombo empties the list. With no selection nothing is logged.
    const int selected = m_drives->GetSelection();
    if (selected != wxNOT_FOUND) {
        const SDeviceRecord record = readDeviceRecord(
            CKelvadApp::GetDriveOfEntry(*m_drives, static_cast<unsigned>(selected)).get());
        App().GetSessionReport().AddLog("Choosen drive: " + record.path + "\\" + record.deviceName);
    }
    CKelvadApp::ClearDriveCombo(*m_drives);
    return true;
}

// The same condition enables the Next button in OnStateChanged; change both together, or the
// button and this answer will disagree.
bool CInsertPage::CanGoNext() {
    return GetState() == kStateAccepted || IsMediumOptional();
}

void CInsertPage::LoadSkinImages() {
    // The cache is emptied first, so the restarted animation does not take up images cached before
    // the skin changed.
    ReleaseCachedImages();
    RestartAnimation();
}

// The unexpanded text is stored under the lock, and the block ends the lock before the label is
// touched. Before OnInitDialog has made the control, storing is all that happens.
void CInsertPage::SetInstructionText(const vanto::String& text) {
    {
        std::lock_guard guard(m_lock);
        m_instructionText = text;
    }
    if (m_instruction == nullptr) {
        return;
    }
    // Lines break between words, never inside a disc type's name.
    m_instruction->SetLabel(WrapInstructionText(wxutil::toWxString(App().ExpandString(text)),
                                                m_instruction->GetSize().x, *m_instruction));
    PlaceInstructionAndPanel();
}

// The three animation operations do nothing until OnInitDialog has created the control, so they
// may be called earlier.
void CInsertPage::ShowAnimation(bool show) {
    if (m_animation != nullptr) {
        m_animation->Show(show);
    }
}

void CInsertPage::StartAnimation() {
    if (m_animation != nullptr) {
        PlayAnimation(*m_animation);
    }
}

void CInsertPage::StopAnimation() {
    if (m_animation != nullptr) {
        m_animation->Stop();
    }
}

void CInsertPage::SelectDrive() {
    OnDriveSelected(m_drives, m_tray);
}

bool CInsertPage::IsCurrentPage() {
    CMainDlg* const host = GetHost();
    // The cast picks the IMainPage part of this object, so that both sides of the comparison have
    // the host's page type. Without a host the page counts as not current.
    return host != nullptr && host->GetCurrentPage() == static_cast<IMainPage*>(this);
}

// The base handles the change first, even for a page that is not current, so GetState() below
// reads the updated state. The rest touches the shared main window and the application's drives,
// which a page in the background must leave alone. IsCurrentPage() has also ruled out a null host.
void CInsertPage::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    CInsertDisc::OnStateChanged(full);
    if (!IsCurrentPage()) {
        return;
    }
    StartAnimation();
    RebuildInsertTextOnChange();
    const bool accepted = GetState() == kStateAccepted;
    CMainDlg* const host = GetHost();
    host->EnableButton(wizard::kNext, accepted || IsMediumOptional());
    TellAppAboutMedium(accepted);
    SetButtonText(wizard::kNext, GetButtonText(wizard::kNext, 1));
    UpdateMediumText();
    UpdateTrayState();
    UpdateMediaInfo();
}

void CInsertPage::TellAppAboutMedium(bool accepted) {
    const std::int32_t kind = GetMode();
    const insertpages::SPageMediumTargets targets =
        accepted ? insertpages::PageAcceptedTargets(kind) : insertpages::PageRejectedTargets(kind);
    // An empty reference makes the same setters forget the drive, so a rejected medium needs no
    // calls of its own. For kind 8, acceptance sets the source and the current drive, and
    // rejection clears both.
    const vorx::Ref<vorx::IDrive> drive = accepted ? m_drive : vorx::Ref<vorx::IDrive>();
    if (targets.sourceDrive) {
        App().SetSourceDrive(drive);
    }
    if (targets.currentDrive) {
        App().SetCurrentDrive(drive);
    }
    // The source drive has been set above by the time the pending project continues with it.
    if (accepted && targets.import && App().IsContinueRequested()) {
        App().ContinueDiscProject(true);
    }
}

void CInsertPage::UpdateMediumText() {
    vanto::String medium;
    vanto::String warning;
    vanto::String info;
    GetMediumText(medium);
    GetWarningText(warning);
    GetInfoText(info);
    const std::u16string text = insertpages::ComposeMediumText(
        medium.toStdU16String(), warning.toStdU16String(), info.toStdU16String());
    const wxString label = wxutil::toWxString(vanto::String::copyOf(text.c_str()));
    if (label != m_mediumText->GetLabel()) {
        m_mediumText->SetLabel(label);
        m_mediumText->Wrap(m_mediumText->GetSize().x);
    }
}

// The order matters: the layout rectangle is synchronised with the button's present place before
// the new caption changes its size, and only then is the button registered again. Otherwise the
// layout would go on with the size of the old caption.
void CInsertPage::UpdateTrayState() {
    CInsertDiscWindow::UpdateTrayState();
    m_tray->SyncLayoutRect();
    m_tray->SetTextAndFit(TrayCaption());
    AnchorTrayButton();
}

void CInsertPage::AnchorTrayButton() {
    GetLayout().AddWindow(m_tray, anchor::kCurrentCoordinates | kKeepCentred);
}

void CInsertPage::UpdateMediaInfo() {
    if (m_mediaInfo != nullptr) {
        m_mediaInfo->UpdateFromMedium(m_medium.get());
    }
}

void CInsertPage::ResetDriveSelection() {
    // The targets are not those of a rejected medium for every kind: for kind 11, going back
    // clears the source drive alone, while a rejection clears the current drive too.
    const insertpages::SPageMediumTargets targets = insertpages::PageBackTargets(GetMode());
    if (targets.sourceDrive) {
        App().SetSourceDrive({});
    }
    if (targets.currentDrive) {
        App().SetCurrentDrive({});
    }
}

// Turns the evaluation's message into OnStateChanged, a non-zero wParam meaning a full change.
// Other messages are skipped so that further handlers still get them.
void CInsertPage::OnWindowMessage(CWindowMessageEvent& event) {
    if (event.getMessage() != kMsgInsertDiscStateChanged) {
        event.Skip();
        return;
    }
    OnStateChanged(event.getWParam() != 0);
}

void CInsertPage::OnPageSize(wxSizeEvent& event) {
    event.Skip();
    // The layout has to move the drive list and the animation first, because the placement below
    // reads their new rectangles.
    GetLayout().OnSize();
    PlaceInstructionAndPanel();
}

void CInsertPage::PlaceInstructionAndPanel() {
    if (m_instruction == nullptr || m_drives == nullptr) {
        return;
    }
    const wxRect list = m_drives->GetRect();
    wxRect text = m_instruction->GetRect();
    // Centred on the list alone, not on the list with the tray button. With a list at x 100, 180
    // wide, and a text 250 wide, x is 100 + (180 - 250) / 2 = 65.
    text.x = list.x + (list.width - text.width) / 2;
    text.y = list.y - kGap - text.height;
    m_instruction->SetSize(text);
    if (m_mediaInfo != nullptr && m_animation != nullptr) {
        const wxRect animation = m_animation->GetRect();
        // The panel starts a gap past whichever reaches further right. With right edges at 349 and
        // 300 it starts at 358; in a client area 700 wide it ends at 692 and is 334 wide. A page
        // too narrow for it gives width 0, never a negative one.
        const int left = std::max(animation.GetRight(), list.GetRight()) + 1 + kGap;
        const int right = GetClientSize().x - kGap;
        m_mediaInfo->SetSize(
            wxRect(left, animation.y, std::max(0, right - left), animation.height));
    }
}
