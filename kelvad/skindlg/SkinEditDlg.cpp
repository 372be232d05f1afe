/*
 * Builds one of three variants of the skin editor from tables in dialog units and passes the
 * user's input on to m_model, which is handed the dialog at construction. A control that a variant
 * lacks stays a null pointer, and the handlers test for that instead of asking for the variant.
 * The constructor creates the controls; SetTemplate must follow before the dialog is shown,
 * because it gives the model its template and sets the sliders' starting state. OK closes the
 * dialog only when the model accepts the input, and runOwnSkinEditor returns a result only in that
 * case.
 */
#include "kelvad/skindlg/SkinEditDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/eventfilter.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/controls/Pagebar.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/SkinPreviews.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skindlg/SkinSelectionModel.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/DisplayHelpers.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

wxString text(const char16_t* key, const char16_t* english) {
    return vanto::gui::win32::toWxString(
        vanto::lookupText(vanto::String(key), vanto::String(english)));
}

struct SRect {
    int x = 0, y = 0, width = 0, height = 0;
    // The width alone decides: a rectangle left at its zeros means that the variant has no such
    // control.
    bool Present() const { return width > 0; }
};

// A variant's window and controls in dialog units; absent controls have no width.
struct SSkinEditLayout {
    wxSize size;
    SRect ok, cancel, pageBar, description, nameLabel, name, imagePreview, backgroundLabel, load,
        reset, logo, positionLabel, positionBar, colourLabel, colourPreview, colourBar;
};

// Some rectangles stand for a group in CreateControls: nameLabel also for name, load also for
// reset, logo and the position pair, colourBar also for the colour label and preview. A variant
// that sets one of these must set the rest of its group, or those controls are created with zero
// size.
SSkinEditLayout layoutOf(ESkinEditVariant variant) {
    SSkinEditLayout layout;
    switch (variant) {
        case ESkinEditVariant::ColourAndImage:
            layout.size = {528, 326};
            layout.ok = {417, 308, 50, 14};
            layout.cancel = {471, 308, 50, 14};
            layout.pageBar = {0, 0, 528, 29};
            layout.description = {7, 49, 372, 17};
            layout.nameLabel = {213, 36, 192, 10};
            layout.name = {419, 33, 106, 14};
            layout.imagePreview = {5, 68, 339, 186};
            layout.load = {350, 70, 70, 14};
            layout.reset = {350, 89, 70, 14};
            layout.logo = {350, 113, 173, 10};
            layout.positionLabel = {351, 138, 162, 10};
            layout.positionBar = {353, 152, 162, 15};
            layout.colourLabel = {6, 265, 162, 10};
            layout.colourPreview = {3, 278, 339, 29};
            layout.colourBar = {354, 279, 163, 22};
            break;
        // No image, name or description here, so the pointers of those controls stay null.
        case ESkinEditVariant::ColourOnly:
            layout.size = {353, 156};
            layout.ok = {244, 130, 50, 14};
            layout.cancel = {299, 130, 50, 14};
            layout.pageBar = {0, 0, 353, 30};
            layout.colourLabel = {8, 52, 162, 8};
            layout.colourPreview = {5, 65, 339, 29};
            layout.colourBar = {5, 103, 340, 22};
            break;
        // The only variant with a label above the load button, and the only one without colour
        // controls.
        case ESkinEditVariant::ImageOnly:
            layout.size = {529, 265};
            layout.ok = {416, 247, 50, 14};
            layout.cancel = {471, 247, 50, 14};
            layout.pageBar = {0, 0, 529, 29};
            layout.description = {7, 35, 514, 17};
            layout.imagePreview = {5, 56, 339, 186};
            layout.backgroundLabel = {351, 55, 170, 10};
            layout.load = {350, 67, 70, 14};
            layout.reset = {425, 67, 70, 14};
            layout.positionLabel = {351, 86, 162, 10};
            layout.positionBar = {353, 98, 162, 15};
            layout.logo = {351, 118, 170, 10};
            layout.nameLabel = {350, 216, 170, 10};
            layout.name = {350, 227, 171, 14};
            break;
    }
    return layout;
}

}  // namespace

CSkinEditDlgBase::CSkinEditDlgBase(wxWindow* parent, ESkinEditVariant variant)
    : wxDialog(parent, wxID_ANY, text(u"CSkinEditDlg.Title", u"Appearance"), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_model(variant, *this) {
    // Must precede CreateControls: dialog units are converted with the dialog's current font, so a
    // later change would leave sizes that do not fit the text.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Without a skin colour the system's background stays. wxColour reads the number with red in
    // the lowest byte, so 0x0000FF is pure red.
    if (const std::optional<std::uint32_t> background = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*background)));
    }
    CreateControls();
    // Comes after CreateControls because the window has its final size only then.
    if (parent == nullptr) {
        CentreOnScreen();
    }
    // One handler serves both sliders and tells them apart by id.
    Bind(wxEVT_SLIDER, &CSkinEditDlgBase::OnSlider, this);
    // This handler takes the place of wxDialog's own treatment of OK, which would close the dialog
    // at once. Cancel has no handler here and keeps the standard behaviour.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Load(); }, 1182);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Reset(); }, 1463);
    // Only the image variant switches the logo in the preview at once; with colour and image the
    // box is just read on OK.
    if (variant == ESkinEditVariant::ImageOnly) {
        Bind(
            wxEVT_CHECKBOX,
            [this](wxCommandEvent&) {
                m_imagePreview->SetShowLogo(m_logo->GetValue());
                m_imagePreview->Refresh(false);
            },
            1427);
    }
}

// Controls are created in the order in which the Tab key visits them, so moving a block changes
// the keyboard order.
void CSkinEditDlgBase::CreateControls() {
    const SSkinEditLayout layout = layoutOf(m_model.GetVariant());
    // Sets the client area, not the outer size, so the caption and frame take no room from the
    // layout.
    SetClientSize(ConvertDialogToPixels(layout.size));
    // Dialog units follow the font: 4 horizontal units are one average character width and 8
    // vertical units one character height. With characters 6 pixels wide, a button of 50 units
    // becomes 50 * 6 / 4 = 75 pixels.
    const auto at = [this](const SRect& rect) {
        return ConvertDialogToPixels(wxPoint(rect.x, rect.y));
    };
    const auto size = [this](const SRect& rect) {
        return ConvertDialogToPixels(wxSize(rect.width, rect.height));
    };
    const bool imageOnly = m_model.GetVariant() == ESkinEditVariant::ImageOnly;
    m_pageBar = new CPagebar(this, 1362, at(layout.pageBar), size(layout.pageBar));
    if (layout.description.Present()) {
        m_description = new CTransparentStatic(this, 1363, wxString(), at(layout.description),
                                               size(layout.description));
        m_description->SetTransparency(true, 1);
        // The skin may define no font; the control then keeps the one it was created with.
        if (const std::optional<SSkinFontDescription> font = skinlookup::controlSkinFont(1)) {
            m_description->SetFont(*font);
        }
        m_description->SetText(
            imageOnly ? text(u"CSkinEditDlg.ImageOnlyDescripiton", u"Please choose an Image")
                      : text(u"CSkinEditDlg.ImageDescripiton", u"**** Please choose Image:"));
    }
    if (layout.nameLabel.Present()) {
        m_nameLabel = new wxStaticText(this, 1472,
                                       text(u"CSkinEditDlg.NameDescription", u"Name of the Skin:"),
                                       at(layout.nameLabel), size(layout.nameLabel));
        m_name = new wxTextCtrl(this, 1471, text(u"CSkinEditDlg.DefaultName", u"My new Skin"),
                                at(layout.name), size(layout.name));
    }
    if (layout.imagePreview.Present()) {
        m_imagePreview = new CImagePreviewWnd(this, 1, at(layout.imagePreview),
                                              size(layout.imagePreview), imageOnly);
        m_imagePreview->ResetToDefault();
    }
    if (layout.backgroundLabel.Present()) {
        // No pointer is kept because nothing changes this label later; the dialog owns its child
        // windows and destroys them.
        new wxStaticText(this, 1474,
                         text(u"CSkinEditDlg.BackgroundImageDescription", u"Background image:"),
                         at(layout.backgroundLabel), size(layout.backgroundLabel));
    }
    // Everything in this block exists together or not at all, so a test of m_positionBar or m_logo
    // elsewhere also answers for the others.
    if (layout.load.Present()) {
        m_load = new wxButton(this, 1182, text(u"Global.LoadButton", u"Load"), at(layout.load),
                              size(layout.load));
        m_reset = new wxButton(this, 1463, text(u"Global.ResetButton", u"Reset"), at(layout.reset),
                               size(layout.reset));
        // The placeholder is expanded after the lookup, so a translation can put the application's
        // name wherever its grammar needs it.
        const std::u16string logo =
            expandString(vanto::lookupText(vanto::String(u"CSkinEditDlg.ShowLogo"),
                                           vanto::String(u"Show %APP_NAME% Logo"))
                             .toStdU16String(),
                         0);
        m_logo = new wxCheckBox(this, 1427, vanto::gui::win32::toWxString(textOf(logo)),
                                at(layout.logo), size(layout.logo));
        m_logo->SetValue(true);
        m_positionLabel =
            new wxStaticText(this, 1416, text(u"CSkinEditDlg.PositionDescripiton", u"Position:"),
                             at(layout.positionLabel), size(layout.positionLabel));
        // The range is a percentage, which OnSlider scales to a fraction for the preview.
        m_positionBar = new wxSlider(this, 1473, 0, 0, 100, at(layout.positionBar),
                                     size(layout.positionBar), wxSL_HORIZONTAL);
    }
    if (layout.colourBar.Present()) {
        m_colourLabel = new wxStaticText(
            this, 1415, text(u"CSkinEditDlg.ColorDescripiton", u"**** Please choose Color:"),
            at(layout.colourLabel), size(layout.colourLabel));
        m_colourPreview =
            new CColorPreviewWnd(this, 1, at(layout.colourPreview), size(layout.colourPreview));
        // Values 0 to 36 give 37 positions, and the tick frequency of 1 marks each of them.
        m_colourBar =
            new wxSlider(this, 1414, 0, 0, 36, at(layout.colourBar), size(layout.colourBar),
                         wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP);
        m_colourBar->SetTickFreq(1);
    }
    auto* const ok = new wxButton(this, wxID_OK, text(u"Global.OkButton", u"&OK"), at(layout.ok),
                                  size(layout.ok));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, text(u"Global.CancelButton", u"&Cancel"), at(layout.cancel),
                 size(layout.cancel));
}

// The model gets its template first, since InitialColour is asked of it a few lines later.
void CSkinEditDlgBase::SetTemplate(const vanto::P<vanto::gui::IImage>& image,
                                   const vanto::String& overlayPath,
                                   const vanto::P<CUserSkinTemplate>& skinTemplate,
                                   const std::u16string& workingFolder) {
    m_model.SetTemplate(image, overlayPath, skinTemplate);
    m_model.SetWorkingFolder(workingFolder);
    m_pageBar->SetImages(image, overlayPath.toStdU16String(), nullptr);
    if (m_colourBar != nullptr) {
        m_colourBar->SetValue(m_model.InitialColour());
        // Setting a slider's value from code sends no slider event, so the model is told here. The
        // value is read back from the slider, so that the model works with what the user sees.
        m_model.ColourChanged(m_colourBar->GetValue(), true);
    }
    if (m_positionBar != nullptr) {
        // No picture has been chosen yet, so there is nothing to position: the slider starts at 0
        // and its controls are disabled.
        m_positionBar->SetValue(0);
        EnablePictureControls(false);
    }
}

std::u16string CSkinEditDlgBase::ChooseImageFile() {
    // A chooser set on the dialog replaces the file dialog entirely; its answer is returned
    // unchanged.
    if (m_chooser) {
        return m_chooser();
    }
    kelvat::SFileRequest request;
    request.title = vanto::lookupText(vanto::String(u"CSkinEditDlg.Filedialog.SelectSkinImage"),
                                      vanto::String(u"Select background image"))
                        .toStdU16String();
    request.locations = 15;
    request.defaultExtension = u"*.jpeg;*.jpg;*.png";
    // The filter is a pair of visible text and pattern separated by a bar, with two bars closing
    // the list. The patterns appear twice because the first copy is only shown to the user.
    request.filterText = vanto::lookupText(vanto::String(u"Global.Ext.SkinImagesFiles"),
                                           vanto::String(u"Image Files"))
                             .toStdU16String() +
                         u"(*.jpeg;*.jpg;*.png)|*.jpeg;*.jpg;*.png||";
    request.moduleKey = u"SkineditDialog";
    return kelvat::runFileOpenDialog(request, 27);
}

void CSkinEditDlgBase::ShowColourStrip(const vanto::P<vanto::gui::IImage>& strip,
                                       const std::u16string& overlayPath) {
    // The image variant has no colour preview, so there the strip is dropped.
    if (m_colourPreview != nullptr) {
        m_colourPreview->SetStrip(strip, overlayPath);
    }
}

// A null picture means back to the default image, not an empty preview.
void CSkinEditDlgBase::ShowBackground(const vanto::P<vanto::gui::IImage>& picture) {
    if (m_imagePreview == nullptr) {
        return;
    }
    if (picture) {
        m_imagePreview->SetBackground(picture);
    } else {
        m_imagePreview->ResetToDefault();
        // The box and the preview are set together because SetValue sends no checkbox event, so
        // the handler bound in the constructor does not run and the two would disagree.
        if (m_logo != nullptr && m_model.GetVariant() == ESkinEditVariant::ImageOnly) {
            m_logo->SetValue(true);
            m_imagePreview->SetShowLogo(true);
        }
    }
    m_imagePreview->Refresh(false);
}

// The one null test covers the label and the logo box too, since they are created with the slider.
// In the image variant the logo and name follow the picture; with colour and image they stay as
// they are.
void CSkinEditDlgBase::EnablePictureControls(bool enable) {
    if (m_positionBar == nullptr) {
        return;
    }
    m_positionBar->Enable(enable);
    m_positionLabel->Enable(enable);
    if (m_model.GetVariant() == ESkinEditVariant::ImageOnly) {
        m_logo->Enable(enable);
        m_nameLabel->Enable(enable);
        m_name->Enable(enable);
    }
}

void CSkinEditDlgBase::MonitorSize(std::int32_t& width, std::int32_t& height) {
    // The call needs a place for the monitor's dpi, but only the width and height are passed on.
    std::int32_t dpi = 96;
    monitorSizeAt96Dpi(0, width, height, dpi);
}

void CSkinEditDlgBase::OnSlider(wxCommandEvent& event) {
    // The pointers are tested before their ids are read, because each variant may lack one of the
    // sliders.
    if (m_colourBar != nullptr && event.GetId() == m_colourBar->GetId()) {
        m_model.ColourChanged(m_colourBar->GetValue(), false);
    } else if (m_positionBar != nullptr && event.GetId() == m_positionBar->GetId()) {
        m_model.SetPosition(m_positionBar->GetValue());
        // The model receives the whole percentage, the preview a fraction: slider value 25 becomes
        // 0.25. Both must be updated, or the picture shown would differ from the position stored.
        m_imagePreview->SetCutPosition(m_positionBar->GetValue() * 0.01);
        m_imagePreview->Refresh(false);
    }
}

// Collects the input with a neutral value for each missing control: an empty name, colour 0, no
// thumbnail and a visible logo. Accept can thus be called in the same way for every variant.
void CSkinEditDlgBase::OnOk() {
    const std::u16string name =
        m_name != nullptr ? vanto::gui::win32::fromWxString(m_name->GetValue()).toStdU16String()
                          : std::u16string();
    const int colour = m_colourBar != nullptr ? m_colourBar->GetValue() : 0;
    const vanto::P<vanto::gui::IImage> thumbnail =
        m_imagePreview != nullptr ? m_imagePreview->GetThumbnail() : nullptr;
    const bool showLogo = m_logo != nullptr ? m_logo->GetValue() : true;
    // Accept runs first whether or not the dialog is modal, and a refusal leaves the window open
    // with the input intact. EndModal is valid only for a dialog shown modally.
    if (m_model.Accept(name, colour, thumbnail, showLogo) && IsModal()) {
        EndModal(wxID_OK);
    }
}

vanto::P<CUserSkinInfo> runOwnSkinEditor(wxWindow* parent, int editor,
                                         const vanto::P<vanto::gui::IImage>& background,
                                         const vanto::String& overlayPath,
                                         const vanto::P<CUserSkinTemplate>& skinTemplate,
                                         const std::u16string& workingFolder) {
    // The dialog is a local owner's object: it is deleted on every way out, after the modal loop
    // has ended.
    std::unique_ptr<CSkinEditDlgBase> dialog;
    switch (editor) {
        case kSkinEditorColourOnly:
            dialog = std::make_unique<CSkinEditDlgColorOnly>(parent);
            break;
        case kSkinEditorImageOnly:
            dialog = std::make_unique<CSkinEditDlgImageOnly>(parent);
            break;
        // Any other number opens the full editor with colour and image, so an unknown value is no
        // error.
        default:
            dialog = std::make_unique<CSkinEditDlg>(parent);
            break;
    }
    dialog->SetTemplate(background, overlayPath, skinTemplate, workingFolder);
    // Cancel and the close box both return null, so callers have to test the result before use.
    if (dialog->ShowModal() != wxID_OK) {
        return nullptr;
    }
    // The result is fetched while the dialog still exists; the dialog is deleted only after the
    // return value has been formed.
    return dialog->GetResult();
}
