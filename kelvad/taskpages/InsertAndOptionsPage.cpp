/*
 * Extends the insert page with the write settings: speed, copies, the choice of an image file, and
 * either a strip of option toggles or a summary with a button. OnInitDialog creates the controls
 * and moves the base page's own ones into three frames; anchors carry some of them, and
 * PlaceInstructionAndPanel computes the rest from their neighbours. Activation lets the base
 * evaluate the drive first and only then restores the stored image-file choice. Leaving stores
 * that choice and takes back what activation set up, such as the strip's listener.
 */
#include "kelvad/taskpages/InsertAndOptionsPage.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mediainfo/MediaInfoControl.h"
#include "kelvad/taskpages/InsertAndOptionsRules.h"
#include "kelvad/taskpages/OptionsCtrl.h"
#include "kelvad/taskpages/WriteOptionsSummary.h"
#include "wxutil/WxText.h"

namespace {

// The page's template in dialog units: the writer settings on the left, the disc status on
// the right, the write settings across the bottom above the main window's footer.
struct SBox {
    int x, y, width, height;
};
constexpr SBox kWriterFrame{8, 4, 274, 138};
constexpr SBox kDiscFrame{288, 4, 171, 138};
constexpr SBox kOptionsFrame{8, 146, 451, 60};
constexpr SBox kInstruction{16, 14, 258, 34};
constexpr SBox kDriveList{16, 54, 198, 14};
constexpr SBox kSpeedLabel{16, 78, 34, 10};
constexpr SBox kSpeedList{52, 76, 72, 14};
constexpr SBox kCopiesLabel{134, 78, 78, 10};
constexpr SBox kCopies{214, 76, 60, 14};
constexpr SBox kWriteImage{16, 98, 258, 10};
constexpr SBox kHint{16, 114, 258, 24};
constexpr SBox kAnimation{296, 16, 70, 66};
constexpr SBox kDiscNumber{296, 86, 155, 10};
// Shares its origin with the status text; PlaceDiscStatus moves the text aside when an icon shows.
constexpr SBox kStatusIcon{296, 98, 16, 14};
constexpr SBox kStatusText{296, 98, 155, 36};
// Covers the same area as the summary and the button together: 16 + 435 and 362 + 89 both end at
// 451. Activation shows either the strip or those two, never both.
constexpr SBox kStrip{16, 154, 435, 50};
constexpr SBox kSummary{16, 154, 338, 50};
constexpr SBox kAdvanced{362, 186, 89, 14};
// Gaps in pixels: between the drive list and the tray button, around the panels.
constexpr int kGap = 8;
// Anchors: boxes and panels scale with the page, controls keep their size and move in
// proportion.
constexpr std::int32_t kScale = anchor::kProportionalTop | anchor::kProportionalBottom |
                                anchor::kProportionalLeft | anchor::kProportionalRight;
constexpr std::int32_t kMove = anchor::kProportionalTop | anchor::kProportionalLeft;
// Without the bottom anchor the width follows the page while the height stays as it is.
constexpr std::int32_t kStretchAcross =
    anchor::kProportionalTop | anchor::kProportionalLeft | anchor::kProportionalRight;

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

}  // namespace

// Only whether mediaInfoFlags is zero reaches the base, so 1 and 4 have the same effect.
CInsertAndOptionsPage::CInsertAndOptionsPage(CKelvadApp& app, std::int32_t mode,
                                             std::int32_t mediaInfoFlags, bool imageOffered)
    : CInsertPage(app, mode, mediaInfoFlags != 0), m_imageOffered(imageOffered) {
    m_copiesTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ApplyCopies(); });
}

CInsertAndOptionsPage::~CInsertAndOptionsPage() {
    // The timer's handler captures this page, so it must not fire once destruction has begun.
    m_copiesTimer.Stop();
    // The monitor thread reads the image-file choice: it ends before the page's members go.
    Stop();
}

void CInsertAndOptionsPage::OnInitDialog() {
    const auto rect = [this](const SBox& box) {
        return DialogRect(box.x, box.y, box.width, box.height);
    };
    // The frames first, so that they lie under the controls they hold.
    m_writerFrame = new wxStaticBox(this, optionsids::kWriterFrame, wxString(),
                                    rect(kWriterFrame).GetPosition(), rect(kWriterFrame).GetSize());
    m_discFrame = new wxStaticBox(this, optionsids::kDiscFrame, wxString(),
                                  rect(kDiscFrame).GetPosition(), rect(kDiscFrame).GetSize());
    m_optionsFrame =
        new wxStaticBox(this, optionsids::kOptionsFrame, wxString(),
                        rect(kOptionsFrame).GetPosition(), rect(kOptionsFrame).GetSize());
    // The base's controls have to exist when this returns, because the code below resizes them
    // without a null check.
    CInsertPage::OnInitDialog();
    m_speedLabel = new wxStaticText(this, optionsids::kSpeedLabel, wxString(),
                                    rect(kSpeedLabel).GetPosition(), rect(kSpeedLabel).GetSize());
    m_speeds = new wxChoice(this, optionsids::kSpeedList, rect(kSpeedList).GetPosition(),
                            rect(kSpeedList).GetSize());
    m_copiesLabel =
        new wxStaticText(this, optionsids::kCopiesLabel, wxString(),
                         rect(kCopiesLabel).GetPosition(), rect(kCopiesLabel).GetSize());
    // The range 1 to 999 is only the start; activation raises the lower end by the copies already
    // written.
    m_copies = new wxSpinCtrl(this, optionsids::kCopies, wxString(), rect(kCopies).GetPosition(),
                              rect(kCopies).GetSize(), wxSP_ARROW_KEYS, 1, 999, 1);
    m_writeImage = new wxCheckBox(this, optionsids::kWriteImage,
                                  localized(u"CInsertAndOptionsPage.WriteImage",
                                            u"Writing a disc image file instead of burning a disc"),
                                  rect(kWriteImage).GetPosition(), rect(kWriteImage).GetSize());
    m_discNumber =
        new wxStaticText(this, optionsids::kDiscNumber, wxString(), rect(kDiscNumber).GetPosition(),
                         rect(kDiscNumber).GetSize(), wxST_NO_AUTORESIZE);
    // The icon side is the system's icon width, at most 24 pixels, and 24 when the system reports
    // none: 16 stays 16, 32 becomes 24, and -1 becomes 24.
    const int iconSide = wxSystemSettings::GetMetric(wxSYS_ICON_X, this) > 0
                             ? std::min(wxSystemSettings::GetMetric(wxSYS_ICON_X, this), 24)
                             : 24;
    const wxSize iconSize(iconSide, iconSide);
    m_warningIcon = new wxStaticBitmap(
        this, optionsids::kWarningIcon,
        wxArtProvider::GetBitmapBundle(wxART_WARNING, wxART_MESSAGE_BOX, iconSize),
        rect(kStatusIcon).GetPosition(), iconSize);
    // Both icons get the same place and size, so PlaceDiscStatus can move them together and
    // measure just one.
    m_infoIcon = new wxStaticBitmap(
        this, optionsids::kInfoIcon,
        wxArtProvider::GetBitmapBundle(wxART_INFORMATION, wxART_MESSAGE_BOX, iconSize),
        rect(kStatusIcon).GetPosition(), iconSize);
    m_summary =
        new wxStaticText(this, optionsids::kSummary, wxString(), rect(kSummary).GetPosition(),
                         rect(kSummary).GetSize(), wxST_NO_AUTORESIZE);
    m_advanced =
        new wxButton(this, optionsids::kAdvancedOptions,
                     localized(u"CCInsertAndOptionsPage.AdvancedOptions", u"Advanced Options..."),
                     rect(kAdvanced).GetPosition(), rect(kAdvanced).GetSize());
    m_strip = new COptionsCtrl(App(), this, optionsids::kOptionsStrip, rect(kStrip).GetPosition(),
                               rect(kStrip).GetSize());
    // Stays hidden until activation has asked whether the strip feature is enabled.
    m_strip->Hide();
    m_strip->PrepareWindow();
    for (wxWindow* const child :
         {static_cast<wxWindow*>(m_speedLabel), static_cast<wxWindow*>(m_speeds),
          static_cast<wxWindow*>(m_copiesLabel), static_cast<wxWindow*>(m_copies),
          static_cast<wxWindow*>(m_writeImage), static_cast<wxWindow*>(m_discNumber),
          static_cast<wxWindow*>(m_summary), static_cast<wxWindow*>(m_advanced)}) {
        child->SetFont(GetFont());
    }
    // Has to come after the loop, which gave this label the plain font.
    m_discNumber->SetFont(GetFont().Bold().Larger());
    m_warningIcon->Hide();
    m_infoIcon->Hide();
    m_discNumber->Hide();

    // The insert page's own controls move into the frames.
    GetInstructionLabel()->SetSize(rect(kInstruction));
    const wxRect list = rect(kDriveList);
    GetDriveList()->SetSize(list);
    GetAnimation()->SetSize(rect(kAnimation));
    GetMediumLabel()->SetSize(rect(kStatusText));
    GetHintLabel()->SetSize(rect(kHint));
    // The status text starts right beside its icon, so centring is taken off; a centred line would
    // drift away from the icon.
    GetMediumLabel()->SetWindowStyleFlag(GetMediumLabel()->GetWindowStyleFlag() &
                                         ~wxALIGN_CENTRE_HORIZONTAL);

    CAnchorLayout& layout = GetLayout();
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_writerFrame), static_cast<wxWindow*>(m_discFrame),
          static_cast<wxWindow*>(m_optionsFrame), static_cast<wxWindow*>(GetAnimation()),
          static_cast<wxWindow*>(m_summary)}) {
        layout.AddWindow(window, kScale);
    }
    layout.AddWindow(m_strip, kStretchAcross);
    layout.AddWindow(GetDriveList(), kStretchAcross);
    layout.AddWindow(GetHintLabel(), kStretchAcross);
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_writeImage), static_cast<wxWindow*>(m_advanced)}) {
        layout.AddWindow(window, kMove);
    }
    // The disc-number line, the status icons and the medium text follow the animation
    // (PlaceInstructionAndPanel).
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_discNumber), static_cast<wxWindow*>(m_warningIcon),
          static_cast<wxWindow*>(m_infoIcon), static_cast<wxWindow*>(GetMediumLabel())}) {
        layout.RemoveWindow(window);
    }
    // Without the feature these controls get no anchors; activation hides them in that case.
    if (App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies)) {
        layout.AddWindow(m_speeds, kMove);
        layout.AddWindow(m_speedLabel, kMove);
        if (OffersCopies()) {
            layout.AddWindow(m_copies, kMove);
            layout.AddWindow(m_copiesLabel, kMove);
        }
    }
    // PlaceDriveRow derives the tray button's place from the frame and the drive list, and an
    // anchor would compete with it.
    layout.RemoveWindow(GetTrayButton());
    App().ExcludeWindowFromSkin(m_strip);
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_writeImage), static_cast<wxWindow*>(m_advanced),
          static_cast<wxWindow*>(m_speeds), static_cast<wxWindow*>(m_copies)}) {
        App().SkinWxWindow(window);
    }
    m_speeds->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSpeedSelChange(); });
    m_advanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvancedOptions(); });
    m_writeImage->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnWriteImageClicked(); });
    // Both events are bound so that typed digits count as well as steps with the arrows. One
    // change may raise both, so the handler must bear being called twice.
    m_copies->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCopiesChange(); });
    m_copies->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnCopiesChange(); });
    // Now that all controls exist, the placement runs in full; calls made before the disc-number
    // label existed returned at once.
    PlaceInstructionAndPanel();
}

void CInsertAndOptionsPage::PlaceInstructionAndPanel() {
    // The base lays out before the page's own controls exist.
    if (m_discNumber == nullptr) {
        return;
    }
    PlaceDriveRow();
    PlaceDiscStatus();
}

// Works from the frame's right edge inwards. With that edge at 300, a tray button 24 wide and the
// list at x = 20, right is 292, the list becomes 292 - 24 - 4 - 20 = 244 wide and the button
// starts at 268, 4 pixels after the list. In a frame too narrow for both, the list's width stops
// at zero.
void CInsertAndOptionsPage::PlaceDriveRow() {
    wxChoice* const list = GetDriveList();
    CResizeToFitButton* const tray = GetTrayButton();
    wxStaticText* const instruction = GetInstructionLabel();
    if (list == nullptr || tray == nullptr || instruction == nullptr) {
        return;
    }
    // The tray button closes the drive row at the frame's inner edge; the list takes the rest.
    const wxRect frame = m_writerFrame->GetRect();
    wxRect row = list->GetRect();
    const wxSize traySize = tray->GetSize();
    const int right = frame.GetRight() - kGap;
    row.width = std::max(0, right - traySize.x - kGap / 2 - row.x);
    list->SetSize(row);
    // Centres the button on the row; one that is taller sticks out evenly, so 26 in a row of 22
    // starts 2 pixels higher.
    tray->SetSize(
        wxRect(right - traySize.x, row.y + (row.height - traySize.y) / 2, traySize.x, traySize.y));
    wxRect text = instruction->GetRect();
    text.x = row.x;
    text.width = right - row.x;
    // The instruction keeps its height and sits on top of the row: with the row at y = 60 and a
    // text 40 high it starts at 60 - 8 - 40 = 12.
    text.y = row.y - kGap - text.height;
    instruction->SetSize(text);
}

// Stacks the disc status from top to bottom, with top as the running position, so the order of the
// steps is the order on the screen. It reads the current rectangles of the animation and the
// frame, which the anchors have scaled, and therefore has to run again after each change of size.
void CInsertAndOptionsPage::PlaceDiscStatus() {
    kelvat::CMediaInfoControl* const info = GetMediaInfo();
    CAnimation* const animation = GetAnimation();
    if (animation == nullptr || m_discFrame == nullptr) {
        return;
    }
    const wxRect picture = animation->GetRect();
    const wxRect frame = m_discFrame->GetRect();
    const int end = frame.GetRight() - kGap;
    // The media panel may be absent; when present it fills the space between the animation and the
    // frame's inner edge, at the animation's height.
    if (info != nullptr) {
        const int left = picture.GetRight() + 1 + kGap / 2;
        info->SetSize(wxRect(left, picture.y, std::max(0, end - left), picture.height));
    }
    // Under the animation: the disc-number line, then the status text, beside its icon when
    // one shows (a pixel narrower without).
    int top = picture.GetBottom() + 1 + kGap / 2;
    // A long line (a backup's discs needed) wraps to the frame's width and takes its lines.
    const int width = std::max(0, end - picture.x);
    // Wrap writes line breaks into the label itself. Setting the unwrapped text again each time
    // keeps the breaks of an earlier, narrower width from staying behind.
    m_discNumber->SetLabel(m_discNumberText);
    if (width > 0) {
        m_discNumber->Wrap(width);
    }
    // Measured after wrapping, so the height covers all the lines.
    const int lineHeight = m_discNumber->GetBestSize().y;
    m_discNumber->SetSize(wxRect(picture.x, top, width, lineHeight));
    if (m_discNumber->IsShown()) {
        top += lineHeight + kGap / 2;
    }
    const wxSize icon = m_warningIcon->GetSize();
    m_warningIcon->Move(picture.x, top);
    m_infoIcon->Move(picture.x, top);
    // With the picture at x = 20 and an icon 24 wide, the text starts at 48; without an icon it
    // starts at 20.
    const int left = m_statusIcon ? picture.x + icon.x + kGap / 2 : picture.x;
    const int bottom = frame.GetBottom() - kGap;
    GetMediumLabel()->SetSize(wxRect(left, top, std::max(0, end - left + (m_statusIcon ? 1 : 0)),
                                     std::max(0, bottom - top)));
}

void CInsertAndOptionsPage::AnchorTrayButton() {
    // The tray button follows the drive list (PlaceInstructionAndPanel), never the layout.
    GetLayout().RemoveWindow(GetTrayButton());
    PlaceInstructionAndPanel();
}

// The answer depends on the project type and the start mode as well as on the feature, so it is
// asked anew at each use and not kept.
bool CInsertAndOptionsPage::OffersCopies() {
    return optionsrules::OffersCopies(App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies),
                                      App().GetProjectType(), App().GetProjectState().startMode);
}

// Activation reads the choice from this section and leaving writes it there; both must use the
// same name or the choice is lost.
vanto::String CInsertAndOptionsPage::ImageFileSection() const {
    return GetSectionName() + vanto::String(u"\\ImageFile");
}

bool CInsertAndOptionsPage::OnActivatePage(bool forward) {
    const bool imageFeature = App().IsFeatureEnabled(optionsrules::kFeatureImageFile);
    // Without any drive the page writes an image file and passes itself in the direction of
    // travel; otherwise the base evaluates with the image file off.
    if (imageFeature && m_imageOffered) {
        const vorx::Ref<vorx::IManager>& manager = App().GetEngineManager();
        // A missing engine manager counts as having no drives.
        if (!manager || manager->GetDriveCount() == 0) {
            m_imageFileMode = true;
            if (CMainDlg* const host = GetHost()) {
                // The message is 1 after arriving forward and 2 after arriving backward, so the
                // user travels on in the same direction. The base is not activated on this path,
                // and none of the setup below takes place.
                host->PostPageMessage(forward ? 1 : 2, 0);
            }
            return true;
        }
    }
    // The base evaluates the drive as it is: no image file is written during its activation,
    // so no medium counts as accepted before it was read.
    m_imageFileMode = false;
    if (!CInsertPage::OnActivatePage(forward)) {
        return false;
    }
    m_writerFrame->SetLabel(
        localized(u"CInsertAndOptionsPage.WriterSettingsFrame", u"Writer settings"));
    m_discFrame->SetLabel(localized(u"CInsertAndOptionsPage.DiscStatusFrame", u"Disc status"));
    m_optionsFrame->SetLabel(
        localized(u"CInsertAndOptionsPage.WriteOptionsFrame", u"Write settings"));
    if (App().IsFeatureEnabled(optionsrules::kFeatureOptionsStrip)) {
        m_advanced->Hide();
        m_summary->Hide();
        m_strip->Show();
        // The strip reports its changes to this page from here until OnLeavePage clears the
        // listener.
        m_strip->SetOptionChangedListener(this);
    } else {
        m_advanced->Show();
        m_summary->Show();
        m_strip->Hide();
    }
    if (App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies)) {
        m_speedLabel->SetLabel(localized(u"COptionsDlg.WriteSpeedDesc", u"Speed") + ":");
        FillSpeedCombo();
        if (OffersCopies()) {
            m_copiesLabel->SetLabel(localized(u"COptionsDlg.CopyCount", u"Number of Copies") + ":");
            // Copies already written cannot be taken back: after 2 of them the range is 3 to 999.
            // The range is set before the position, so that the position is checked against the
            // new limits.
            m_copies->SetRange(App().GetCopiesWritten() + 1, 999);
            SetCopiesPosition();
        }
    }
    // Must be set before UpdateDiscCountInfo, which shows it as the subtitle when the job is not a
    // multi-disc one.
    m_subtitle = localized(u"CInsertAndOptionsPage.SubTitle",
                           u"You can also adjust the write options here.");
    SetPageTitle(wxutil::toWxString(App().ExpandString(wxutil::fromWxString(
        localized(u"CInsertAndOptionsPage.WindowTitle", u"Insert %IMPORTANTDTCS%")))));
    UpdateDiscCountInfo();
    ShowSummary();
    if (CMainDlg* const host = GetHost()) {
        const std::u16string topic = optionsrules::OptionsHelpTopic(App().GetProjectType());
        // A project type without a topic of its own leaves the host's help topic as it is.
        if (!topic.empty()) {
            host->SetHelpTopic(wxutil::toWxString(vanto::String::copyOf(topic.c_str())));
        }
    }
    if (m_imageOffered && imageFeature) {
        // The stored choice returns only now that the base has evaluated the drive; a project
        // without a stored value starts with the box clear.
        m_imageFileMode = App().GetSettings().GetProjectProfileInt(
                              ImageFileSection(), vanto::String(u"Enable"), 0) != 0;
        m_writeImage->Show();
        m_writeImage->Enable();
        m_writeImage->SetValue(m_imageFileMode);
    } else {
        m_imageFileMode = false;
        m_writeImage->Hide();
    }
    const bool speeds = App().IsFeatureEnabled(optionsrules::kFeatureSpeedAndCopies);
    m_speeds->Show(speeds);
    m_speedLabel->Show(speeds);
    m_copies->Show(OffersCopies());
    m_copiesLabel->Show(OffersCopies());
    // Comes last because the base ran with the image file off; the page's state has to be worked
    // out again with the restored choice.
    OnStateChanged(false);
    return true;
}

bool CInsertAndOptionsPage::OnLeavePage(bool forward) {
    if (m_imageOffered) {
        // Stored before the base is asked, so the choice is kept even when the base then refuses
        // to leave.
        App().GetSettings().WriteProjectProfileInt(ImageFileSection(), vanto::String(u"Enable"),
                                                   m_imageFileMode ? 1 : 0);
        if (App().IsFeatureEnabled(optionsrules::kFeatureImageFile)) {
            // Going back clears the application's flag but not the stored choice: with the box
            // ticked, Back stores 1 and sets the flag to false, and the next activation ticks the
            // box again.
            App().SetWritingToImage(forward && m_imageFileMode);
        }
    }
    writeoptions::writeSettingsToReport(App(), GetDiscType());
    // The cleanup below waits for the base's consent; after a refusal the page stays in use and
    // still needs its timer, speed list and strip.
    if (!CInsertPage::OnLeavePage(forward)) {
        return false;
    }
    m_copiesTimer.Stop();
    {
        // The speed list is dropped under the lock, and the inner block releases the lock before
        // the strip is reset.
        std::lock_guard guard(m_lock);
        m_speedList.reset();
    }
    m_strip->Reset();
    m_strip->SetOptionChangedListener(nullptr);
    return true;
}

bool CInsertAndOptionsPage::CanGoNext() {
    // Writing an image file needs no disc, so neither the base's check nor the question about
    // overwriting applies.
    if (IsWritingToImage()) {
        return true;
    }
    if (!CInsertPage::CanGoNext()) {
        return false;
    }
    // Asked only after the base has agreed, so the user is not questioned about a medium that
    // would be turned down anyway.
    return ConfirmOverwrite(false);
}

void CInsertAndOptionsPage::UpdateDiscCountInfo() {
    if (App().IsMultiDiscJob()) {
        // The line tells the disc of the job (for backups with the estimate of discs needed),
        // the subtitle its number.
        m_discNumberText = wxutil::toWxString(App().GetProgressDescriptionText());
        m_discNumber->Show();
        SetPageSubtitle(wxutil::toWxString(App().GetDiscNumberText()));
    } else {
        m_discNumber->Hide();
        SetPageSubtitle(m_subtitle);
    }
    // Runs after Show or Hide, since the placement asks whether the line is shown to decide where
    // the status text starts.
    PlaceInstructionAndPanel();
}
