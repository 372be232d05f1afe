/*
 * Runs one reusable modal question about a restore conflict. The constructor lays out the controls
 * with empty labels; each Ask then stores the conflict in members, has InitDialog copy them into
 * the controls, and blocks in ShowModal until a handler calls EndModal. Yes and No also save the
 * check box, so its state carries over to the next question, while the other-location button first
 * needs a path from the chooser. The caller reads the return value and, for another location, the
 * new path before asking again, since Ask clears that path.
 */
#include "kelvad/backup/dialogs/RestoreBackupOverwriteDlg.h"

#include <algorithm>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/backup/dialogs/RestoreEntryIcon.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/DialogSkinHost.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/filedialog/FileDialogRequests.h"

namespace {

using dialogs::localized;
using dialogs::SUnitRect;
using dialogs::toWx;

// Template 1153, in dialog units.
constexpr int kWidth = 320;
constexpr int kHeight = 170;
constexpr SUnitRect kGroup{7, 4, 306, 133};
constexpr SUnitRect kReplaceCaption{15, 14, 290, 10};
constexpr SUnitRect kPath{15, 26, 290, 10};
constexpr SUnitRect kExistingIcon{22, 42, 20, 20};
constexpr SUnitRect kExistingInfo{52, 43, 250, 18};
constexpr SUnitRect kWithCaption{15, 72, 290, 10};
constexpr SUnitRect kItemIcon{22, 86, 20, 20};
constexpr SUnitRect kItemInfo{52, 87, 250, 18};
constexpr SUnitRect kApplyToAll{15, 116, 290, 12};
// The button row ends flush with the group box and has gaps of 6 units: 93 + 56 = 149, 155 + 96 =
// 251, and 257 + 56 = 313, which is also 7 + 306. A wider button means moving its neighbours.
constexpr SUnitRect kYes{93, 147, 56, 14};
constexpr SUnitRect kOtherLocation{155, 147, 96, 14};
constexpr SUnitRect kNo{257, 147, 56, 14};

void makeBold(wxWindow* window) {
    window->SetFont(window->GetFont().Bold());
}

// Dialog units scale differently across and down, so a square of 20 x 20 units need not be square
// in pixels. The shorter side is taken so that a square icon fits: 40 x 33 gives 33.
int iconPixels(const wxStaticBitmap& icon) {
    const wxSize size = icon.GetSize();
    return std::min(size.GetWidth(), size.GetHeight());
}

}  // namespace

CRestoreBackupOverwriteDlg::CRestoreBackupOverwriteDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_chooser(restoredialogs::saveDialogChooser()) {
    // Comes before CreateControls, which converts its unit rectangles against this dialog.
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAnswer(kAnswerYes); }, kYesId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAnswer(kAnswerNo); }, kNoId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOtherLocation(); }, kOtherLocationId);
}

// The controls are children of the dialog, which deletes them; the member pointers only refer to
// them. Creation order is also the Tab order: check box, Yes, other location, No.
void CRestoreBackupOverwriteDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    // The box is created before the controls that lie inside it, as wxWidgets expects of sibling
    // controls. It never gets a text, so no pointer is kept.
    new wxStaticBox(this, wxID_ANY, wxString(), positionOf(*this, kGroup), sizeOf(*this, kGroup));
    // Without wxST_NO_AUTORESIZE a later SetLabel would resize the control to its text, and the
    // ellipsis styles would have no fixed width to shorten to.
    const auto label = [this](int id, const SUnitRect& rect, long style) {
        return new wxStaticText(this, id, wxString(), positionOf(*this, rect), sizeOf(*this, rect),
                                style | wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    };
    const auto icon = [this](int id, const SUnitRect& rect) {
        return new wxStaticBitmap(this, id, wxBitmap(), positionOf(*this, rect),
                                  sizeOf(*this, rect));
    };
    const auto button = [this](int id, const SUnitRect& rect) {
        return new wxButton(this, id, wxString(), positionOf(*this, rect), sizeOf(*this, rect));
    };
    m_replaceCaption = label(kReplaceCaptionId, kReplaceCaption, wxST_ELLIPSIZE_END);
    // Shortening in the middle keeps both the start of the path and the file name at its end
    // readable.
    m_pathText = label(kPathId, kPath, wxST_ELLIPSIZE_MIDDLE);
    m_existingIcon = icon(kExistingIconId, kExistingIcon);
    m_existingInfo = label(kExistingInfoId, kExistingInfo, 0);
    m_withCaption = label(kWithCaptionId, kWithCaption, 0);
    m_itemIcon = icon(kItemIconId, kItemIcon);
    m_itemInfo = label(kItemInfoId, kItemInfo, 0);
    m_applyToAllBox = new wxCheckBox(this, kApplyToAllId, wxString(),
                                     positionOf(*this, kApplyToAll), sizeOf(*this, kApplyToAll));
    m_yes = button(kYesId, kYes);
    m_otherLocation = button(kOtherLocationId, kOtherLocation);
    m_no = button(kNoId, kNo);
    m_yes->SetDefault();
    makeBold(m_replaceCaption);
    makeBold(m_pathText);
    makeBold(m_withCaption);
    // The icons stand on the control skin's colour 2; without a control skin on the dialog's.
    if (const std::optional<std::uint32_t> colour = skinlookup::controlSkinColour(2)) {
        // The mask drops the top byte, and wxColour reads the rest with red lowest: 0xFF102030
        // becomes red 0x30, green 0x20, blue 0x10.
        const wxColour background(static_cast<unsigned long>(*colour & 0xFFFFFF));
        m_existingIcon->SetBackgroundColour(background);
        m_itemIcon->SetBackgroundColour(background);
    }
}

// Gives null for an id that is not one of the three buttons.
wxButton* CRestoreBackupOverwriteDlg::GetButton(int id) const {
    switch (id) {
        case kYesId:
            return m_yes;
        case kNoId:
            return m_no;
        case kOtherLocationId:
            return m_otherLocation;
        default:
            return nullptr;
    }
}

int CRestoreBackupOverwriteDlg::Ask(const std::u16string& path,
                                    const restoredialogs::SExistingEntry& existing,
                                    const zubarc::IArchiveItemInfo& item) {
    m_path = path;
    m_existingName = existing.name;
    // The item is shown under the existing entry's name, so two files get the same icon; the icons
    // differ when one side is a folder.
    m_itemName = existing.name;
    m_existingInformation = restoredialogs::entryInfoText(existing.size, existing.modified);
    m_itemInformation = restoredialogs::itemInfoText(item);
    m_existingIsFolder = existing.folder;
    m_itemIsFolder = restoredialogs::isFolderItem(item);
    // Keeps GetNewPath from returning the path of an earlier question after a Yes or No.
    m_newPath.clear();
    InitDialog();
    dialogs::centreDialog(*this);
    m_lastAnswer = ShowModal();
    return m_lastAnswer;
}

// Reads only what Ask stored, so the members must be set first. Texts are looked up again for each
// question.
void CRestoreBackupOverwriteDlg::InitDialog() {
    // The two sides are described independently: a file report.txt facing a folder in the backup
    // gives "Overwrite file?", "Replace the file 'report.txt':" and "With this folder from the
    // backup:".
    const restoredialogs::SOverwriteTexts texts =
        restoredialogs::overwriteTexts(m_existingName, m_existingIsFolder, m_itemIsFolder);
    SetTitle(toWx(texts.title));
    m_applyToAllBox->SetLabel(toWx(localized(u"CRestoreBackupOverwriteDlg.DontAskAgain",
                                             u"Do you want to apply your decision to all files?")));
    m_yes->SetLabel(toWx(localized(u"Global.Yes", u"&Yes")));
    m_no->SetLabel(toWx(localized(u"Global.No", u"&No")));
    m_otherLocation->SetLabel(
        toWx(localized(u"CRestoreBackupOverwriteDlg.OtherLocation", u"&Use other location...")));
    m_replaceCaption->SetLabel(toWx(texts.replaceCaption));
    m_withCaption->SetLabel(toWx(texts.withCaption));
    // A path is one word to the toolkit: it is shortened in its middle, never wrapped.
    m_pathText->SetLabel(toWx(m_path));
    m_existingIcon->SetBitmap(
        restoredialogs::entryIcon(m_existingName, m_existingIsFolder, iconPixels(*m_existingIcon)));
    m_itemIcon->SetBitmap(
        restoredialogs::entryIcon(m_itemName, m_itemIsFolder, iconPixels(*m_itemIcon)));
    m_existingInfo->SetLabel(toWx(m_existingInformation));
    m_itemInfo->SetLabel(toWx(m_itemInformation));
    m_applyToAllBox->SetValue(m_applyToAll != 0);
    // The icons have their own background from CreateControls, so they are excluded before the
    // skin is applied to the controls. There may be no host.
    if (IDialogSkinHost* const host = getDialogSkinHost()) {
        host->ExcludeWindowFromSkin(m_existingIcon);
        host->ExcludeWindowFromSkin(m_itemIcon);
    }
    dialogs::skinDialogControls(*this);
    // The dialog is reused, so the focus is moved back from wherever the last question left it.
    m_yes->SetFocus();
}

// Only Yes and No store the check box. After closing or choosing another location the old flag
// stands, and the next InitDialog resets the box to it.
void CRestoreBackupOverwriteDlg::OnAnswer(int answer) {
    m_applyToAll = m_applyToAllBox->GetValue() ? 1 : 0;
    EndModal(answer);
}

void CRestoreBackupOverwriteDlg::OnOtherLocation() {
    // An unset chooser counts as a cancelled one; calling an empty std::function would throw.
    const std::u16string chosen =
        m_chooser ? m_chooser(restoredialogs::otherLocationRequest()) : std::u16string();
    if (chosen.empty()) {
        return;
    }
    m_newPath = chosen;
    EndModal(kAnswerOtherLocation);
}

void CRestoreBackupOverwriteDlg::EndModal(int code) {
    // The handlers' own codes pass through unchanged. The qualified call is needed, as a plain
    // EndModal would call this override again.
    wxDialog::EndModal(code == wxID_CANCEL ? kAnswerClosed : code);
}
