/*
 * Builds the controls the insert dialogs have in common, then gives them texts, colours and a
 * size. makeInsertDialogControls returns plain pointers and leaves those of rows or buttons not
 * asked for null, so code using the struct has to test the optional ones. The controls start with
 * empty texts; the text functions fill them and lay the dialog out again where a changed text can
 * alter the layout. fitInsertDialog belongs at the end, because it measures the texts as they are
 * then.
 */
#include "kelvad/taskpages/InsertDialogParts.h"

#include <optional>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/taskpages/DiscTypeWordBreak.h"
#include "kelvad/taskpages/InsertDiscWindow.h"
#include "kelvad/taskpages/MediumTextWrap.h"
#include "kelvad/util/ControlSkinValues.h"
#include "wxutil/WxText.h"

namespace {

// The dialog's design in dialog units: its text width, the drive list's width and the
// animation's box (4:3, as the skin's frames are drawn).
constexpr int kTextWidthUnits = 250;
constexpr int kDriveListUnits = 170;
constexpr int kAnimationWidthUnits = 96;
constexpr int kAnimationHeightUnits = 64;

}  // namespace

SInsertDialogControls makeInsertDialogControls(wxDialog& dialog,
                                               const SInsertDialogOptions& options) {
    dialogs::prepareMessageDialog(dialog, kTextWidthUnits + 20, 120);
    SInsertDialogControls c;
    auto* const column = new wxBoxSizer(wxVERTICAL);
    c.column = column;
    // One horizontal distance in dialog units, turned into pixels, serves for the borders in both
    // directions, so the spacing grows with the dialog's font.
    const int gap = dialog.ConvertDialogToPixels(wxSize(7, 7)).x;
    if (options.heading) {
        c.heading = new wxStaticText(&dialog, wxID_ANY, wxString());
        column->Add(c.heading, wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    }
    c.instruction = new wxStaticText(&dialog, insertids::kInstruction, wxString());
    column->Add(c.instruction, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    if (options.driveRow) {
        auto* const row = new wxBoxSizer(wxHORIZONTAL);
        c.driveLabel = new wxStaticText(&dialog, insertids::kDriveLabel, wxString());
        // The -1 passes through the conversion unchanged and leaves the height to the control's
        // own default.
        c.drives = new wxChoice(&dialog, insertids::kDriveList, wxDefaultPosition,
                                dialog.ConvertDialogToPixels(wxSize(kDriveListUnits, -1)));
        c.tray = new CResizeToFitButton(&dialog, insertids::kTrayButton, wxString());
        row->Add(c.driveLabel, wxSizerFlags().CentreVertical().Border(wxRIGHT, gap / 2));
        // Proportion 1 gives the list the spare width of the row, while label and tray button keep
        // the width of their captions.
        row->Add(c.drives, wxSizerFlags(1).CentreVertical().Border(wxRIGHT, gap / 2));
        row->Add(c.tray, wxSizerFlags().CentreVertical());
        column->Add(row, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    }
    auto* const content = new wxBoxSizer(wxHORIZONTAL);
    c.content = content;
    c.animation = new CAnimation(
        &dialog, insertids::kAnimation, wxDefaultPosition,
        dialog.ConvertDialogToPixels(wxSize(kAnimationWidthUnits, kAnimationHeightUnits)));
    c.mediumText = new wxStaticText(&dialog, insertids::kMediumText, wxString());
    content->Add(c.animation, wxSizerFlags().CentreVertical().Border(wxRIGHT, gap));
    content->Add(c.mediumText, wxSizerFlags(1).CentreVertical());
    column->Add(content, wxSizerFlags(1).Expand());

    column->Add(new wxStaticLine(&dialog), wxSizerFlags().Expand().Border(wxTOP | wxBOTTOM, gap));
    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    if (options.extraButton) {
        c.extra = new wxButton(&dialog, wxID_ANY, wxString());
        buttons->Add(c.extra, wxSizerFlags().Border(wxRIGHT, gap));
    }
    // Takes up the free width, so the extra button stays at the left edge and OK and Cancel move
    // to the right.
    buttons->AddStretchSpacer();
    // An okId of 0 means wxID_OK. wxDialog closes by itself on its affirmative id, wxID_OK by
    // default, so a dialog that passes another id has to handle that button itself.
    c.ok = new wxButton(&dialog, options.okId != 0 ? options.okId : wxID_OK, wxString());
    buttons->Add(c.ok, wxSizerFlags());
    if (options.cancel) {
        c.cancel = new wxButton(&dialog, wxID_CANCEL, wxString());
        buttons->Add(c.cancel, wxSizerFlags().Border(wxLEFT, gap / 2));
    }
    column->Add(buttons, wxSizerFlags().Expand());

    auto* const outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, wxSizerFlags(1).Expand().Border(wxALL, gap + gap / 2));
    dialog.SetSizer(outer);
    // Asks for at least 270 units of width, the text width plus 20, and leaves the height to the
    // contents.
    outer->SetMinSize(dialog.ConvertDialogToPixels(wxSize(kTextWidthUnits + 20, -1)));
    return c;
}

int insertDialogTextWidth(const wxWindow& dialog) {
    return dialog.ConvertDialogToPixels(wxSize(kTextWidthUnits, -1)).x;
}

void setDialogText(wxDialog& dialog, wxStaticText& label, const wxString& text) {
    // Lines break between words, never inside a disc type's name.
    label.SetLabel(WrapInstructionText(text, insertDialogTextWidth(dialog), label));
    dialog.Layout();
}

void setMediumText(wxDialog& dialog, const SInsertDialogControls& controls, const wxString& text) {
    if (text == controls.mediumText->GetLabel()) {
        return;
    }
    // What remains of the text width beside the animation and one gap. If 4 horizontal units make
    // 8 pixels, 250 units are 500 pixels, the animation takes 192 and the gap 14, which leaves
    // 294.
    const int room = insertDialogTextWidth(dialog) - controls.animation->GetSize().x -
                     dialog.ConvertDialogToPixels(wxSize(7, 7)).x;
    // A long file name in the text wraps at its folders.
    controls.mediumText->SetLabel(WrapMediumText(text, room, *controls.mediumText));
    dialog.Layout();
}

void setTrayCaption(wxDialog& dialog, const SInsertDialogControls& controls,
                    const wxString& caption) {
    // The tray button is null in a dialog made without the drive row. An unchanged caption returns
    // early and saves a new layout.
    if (controls.tray == nullptr || controls.tray->GetLabel() == caption) {
        return;
    }
    controls.tray->SetLabel(caption);
    // wxWidgets caches a control's best size; without dropping it the layout could go on using the
    // width of the old caption.
    controls.tray->InvalidateBestSize();
    dialog.Layout();
}

void setInsertDialogTexts(wxDialog& dialog, const SInsertDialogControls& controls,
                          CKelvadApp& app) {
    wxString title;
    wxutil::lookupWxText(title, vanto::String(u"CPleaseInsertDlg.WindowTitle"),
                         vanto::String(u"Please insert a %MEDIUMTYPE%"));
    // Two steps: the lookup gives the title in the current language with its placeholder still
    // inside, and ExpandString then fills the placeholder in.
    dialog.SetTitle(wxutil::toWxString(app.ExpandString(wxutil::fromWxString(title))));
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"Global.OkButton"), vanto::String(u"&OK"));
    controls.ok->SetLabel(text);
    if (controls.cancel != nullptr) {
        wxutil::lookupWxText(text, vanto::String(u"Global.CancelButton"),
                             vanto::String(u"&Cancel"));
        controls.cancel->SetLabel(text);
    }
    if (controls.driveLabel != nullptr) {
        wxutil::lookupWxText(text, vanto::String(u"CInsertDlg.Drive"), vanto::String(u"Drive:"));
        controls.driveLabel->SetLabel(text);
    }
}

void skinInsertDialog(wxDialog& dialog, const SInsertDialogControls& controls, CKelvadApp& app) {
    // The exclusion has to be in place before the next call skins the dialog together with its
    // children.
    app.ExcludeWindowFromSkin(controls.animation);
    app.SkinWxWindow(&dialog);
    // The colour the animation's frames are composed on, as the pages show it, so that the
    // frames sit on the dialog without a box around them.
    const std::optional<std::uint32_t> skin =
        controlSkinColour(app.GetControlSkinProvider().get(), 2);
    // wxColour reads a packed number as 0x00BBGGRR, so 0x000000FF is pure red. Without a skin
    // colour the system's button face colour is used.
    const wxColour colour = skin ? wxColour(static_cast<unsigned long>(*skin))
                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Set after the skinning, so that a background given there does not replace it.
    dialog.SetBackgroundColour(colour);
    controls.animation->SetBackgroundColour(colour);
    dialog.Refresh();
}

void fitInsertDialog(wxDialog& dialog) {
    if (wxSizer* const sizer = dialog.GetSizer()) {
        // Sets the minimum size and fits the dialog to its contents. Centring comes after it,
        // since a later change of size would move the dialog off centre.
        sizer->SetSizeHints(&dialog);
        dialog.Layout();
    }
    dialogs::centreDialog(dialog);
}
