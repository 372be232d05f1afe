/*
 * Shows a modal message box in the skin's look, or the plain wxMessageDialog when there is no
 * provider. The style is 64 bits wide: wx's own flags are in the lower half, and the extra buttons
 * (abort, retry, ignore, continue, rename) are in the upper half. showSkinned fills, skins and
 * sizes the form and then runs it; onButtonClick leaves the answer in m_pressed and m_result,
 * which showSkinned reads once the modal loop ends. showModal64 returns the full answer, which
 * ShowModal reduces to an int.
 */
#include "common/skin/SkinnedMessageDialog.h"

#include <array>

#include <wx/dcmemory.h>
#include <wx/msgdlg.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/SkinMessageOverride.h"
#include "wxutil/DCHelper.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

namespace {

// The form's first size, before it is fitted to the message.
constexpr int kInitialWidth = 1159;
constexpr int kInitialHeight = 436;
// Lengths at 96 DPI: where the message wraps, and its first minimum size.
constexpr int kWrapWidth = 500;
constexpr int kMinimumMessageWidth = 600;
constexpr int kMinimumMessageHeight = 100;
// Room around the measured message.
constexpr int kMessagePadding = 16;

bool has(std::int64_t style, std::int64_t flag) {
    return (style & flag) != 0;
}

// The lowest byte is red and the third is blue, so 0xFF8000 means red 0, green 128 and blue 255.
// The top byte is ignored and the colour is opaque.
wxColour colourOf(std::uint32_t value) {
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, 255);
}

}  // namespace

// Text, caption and style are just stored here; the controls are filled when the dialog is shown.
// The position is used by the plain box alone, as the skinned form is centred on its parent.
CSkinnedMessageDialog::CSkinnedMessageDialog(
    const vanto::P<vanto::gui::IBaseSkinProvider>& provider, wxWindow* parent,
    const wxString& message, const wxString& caption, std::int64_t style, const wxPoint& position)
    : CSkinnedMessageDialogBase(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxSize(kInitialWidth, kInitialHeight), wxDEFAULT_DIALOG_STYLE),
      m_provider(provider),
      m_text(message),
      m_caption(caption),
      m_style(style),
      m_position(position) {
    // showSkinned relies on m_traverser, which exists exactly when there is a provider;
    // showModal64 makes the same test before going there.
    if (m_provider) {
        m_traverser = std::make_shared<CBaseSkinTraverser>(
            std::make_shared<CBaseSkinMessageOverride>(), m_provider);
    }
}

CSkinnedMessageDialog::~CSkinnedMessageDialog() = default;

// An extra button's value does not fit in an int, so it is reported as wxID_OK. A caller that
// needs to know which extra button was pressed has to use showModal64.
int CSkinnedMessageDialog::ShowModal() {
    const std::int64_t result = showModal64();
    return (result >> 32) != 0 ? wxID_OK : static_cast<int>(result);
}

std::int64_t CSkinnedMessageDialog::showModal64() {
    if (!m_provider) {
        // The mask drops the upper half of the style, so the plain box does not offer the extra
        // buttons.
        wxMessageDialog plain(GetParent(), m_text, m_caption,
                              static_cast<long>(m_style & 0xFFFFFFFF), m_position);
        return plain.ShowModal();
    }
    return showSkinned();
}

std::int64_t CSkinnedMessageDialog::showSkinned() {
    // Cleared so that the answer from an earlier showing cannot be taken for this one's.
    m_pressed = false;
    m_result = 0;
    m_icon->SetSize(
        wxSize(wxutil::dpiScale(m_icon->GetSize().x), wxutil::dpiScale(m_icon->GetSize().y)));
    m_icon->SetMinSize(m_icon->GetSize());
    SetSize(wxSize(wxutil::dpiScale(GetSize().x), wxutil::dpiScale(GetSize().y)));

    m_message->SetLabel(m_text);
    m_message->Layout();
    SetTitle(m_caption);
    // Wrap works on the label that is set and puts line breaks into it, so it has to follow
    // SetLabel; the measuring further down reads the wrapped label.
    m_message->Wrap(wxutil::dpiScale(kWrapWidth));
    m_message->SetMinSize(
        wxSize(wxutil::dpiScale(kMinimumMessageWidth), wxutil::dpiScale(kMinimumMessageHeight)));

    // Flag and style are both shifted down by 32 before they are compared, so the test looks at
    // the upper half alone.
    const std::int64_t high = m_style >> 32;
    m_yes->Show(has(m_style, wxYES));
    m_no->Show(has(m_style, wxNO));
    m_ok->Show(has(m_style, wxOK));
    m_cancel->Show(has(m_style, wxCANCEL));
    m_abort->Show(has(high, kMessageAbort >> 32));
    m_retry->Show(has(high, kMessageRetry >> 32));
    m_ignore->Show(has(high, kMessageIgnore >> 32));
    m_continue->Show(has(high, kMessageContinue >> 32));
    m_rename->Show(has(high, kMessageRename >> 32));
    // The last shown button of the three takes the focus.
    const std::array<wxButton*, 3> focusOrder =
        has(m_style, wxNO_DEFAULT) ? std::array<wxButton*, 3>{m_no, m_cancel, m_abort}
                                   : std::array<wxButton*, 3>{m_ok, m_yes, m_continue};
    // With wxYES_NO, wxCANCEL and wxNO_DEFAULT, both m_no and m_cancel are shown, and m_cancel
    // gets the focus because it comes later. If none of the three is shown, the focus is left as
    // it is.
    wxButton* focused = nullptr;
    for (wxButton* button : focusOrder) {
        if (button->IsShown()) {
            focused = button;
        }
    }
    if (focused != nullptr) {
        focused->SetFocus();
    }

    paintIcon();
    m_traverser->skinWindow(this);

    // Measured after skinning, because the skin can change the message's font and with it the room
    // the text needs. This size replaces the first minimum set above.
    const wxSize measured =
        wxutil::getDCHelper().measureText(m_message->GetLabel(), m_message->GetFont());
    // The padding is the total for each axis: a text of 300 x 40 gets a minimum of 316 x 56.
    m_message->SetMinSize(measured + wxSize(kMessagePadding, kMessagePadding));

    Layout();
    Fit();
    Layout();
    // Comes after Fit, because centring depends on the final size.
    CentreOnParent(wxBOTH);

    const int ended = wxDialog::ShowModal();
    // No button of the form was used, as when the window is closed by its close box. That counts
    // as No if the button is shown, even beside Cancel, and otherwise as Cancel.
    if (!m_pressed) {
        return m_no->IsShown() ? wxID_NO : wxID_CANCEL;
    }
    // The standard buttons leave m_result at 0, so their own id is the answer.
    if (m_result == 0 || ended != wxID_OK) {
        return ended;
    }
    return m_result;
}

// Paints the icon into a bitmap of the control's size, so the size must be scaled for the DPI
// before this runs.
void CSkinnedMessageDialog::paintIcon() {
    const wxSize size = m_icon->GetSize();
    wxBitmap canvas(size.x, size.y, 32);
    {
        wxMemoryDC dc(canvas);
        const wxColour background =
            colourOf(m_provider->getColor(vanto::gui::EColor::FormBackground));
        // A new bitmap's pixels are undefined, so the canvas is filled first. The pen has the
        // fill's colour because DrawRectangle also draws an outline.
        dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, size.x, size.y);
        vanto::gui::EImage image = vanto::gui::EImage::MessageDialog_Information;
        // The first flag that matches decides, so exclamation wins over hand and hand over
        // question; with none of them the information picture stays.
        if (has(m_style, wxICON_EXCLAMATION)) {
            image = vanto::gui::EImage::MessageDialog_Exclamation;
        } else if (has(m_style, wxICON_HAND)) {
            image = vanto::gui::EImage::MessageDialog_Error;
        } else if (has(m_style, wxICON_QUESTION)) {
            image = vanto::gui::EImage::MessageDialog_Question;
        }
        const vanto::gui::SSkinImage entry = m_provider->getImage(image);
        const std::unique_ptr<wxBitmap> picture = renderSkinImage(*entry.uri, size.x, size.y);
        // Centred: a picture 32 wide on a canvas 48 wide starts at 8.
        dc.DrawBitmap(*picture, (size.x - picture->GetWidth()) / 2,
                      (size.y - picture->GetHeight()) / 2, false);
        // The canvas has to leave the DC before it is handed to the icon control.
        dc.SelectObject(wxNullBitmap);
    }
    m_icon->SetBitmap(canvas);
}

// EndModal takes an int, so an extra button ends the dialog with wxID_OK and leaves its 64-bit
// value in m_result. That value must be set before EndModal.
void CSkinnedMessageDialog::onButtonClick(wxCommandEvent& event) {
    m_pressed = true;
    const wxObject* source = event.GetEventObject();
    const std::pair<wxButton*, std::int64_t> extras[] = {{m_abort, kMessageAbort},
                                                         {m_retry, kMessageRetry},
                                                         {m_ignore, kMessageIgnore},
                                                         {m_continue, kMessageContinue},
                                                         {m_rename, kMessageRename}};
    if (source == m_ok) {
        EndModal(wxID_OK);
    } else if (source == m_yes) {
        EndModal(wxID_YES);
    } else if (source == m_no) {
        EndModal(wxID_NO);
    } else if (source == m_cancel) {
        EndModal(wxID_CANCEL);
    } else {
        for (const auto& [button, value] : extras) {
            if (source == button) {
                m_result = value;
                EndModal(wxID_OK);
                return;
            }
        }
        // The event came from none of the known buttons: the dialog stays open, and closing it
        // later still counts as unanswered.
        m_pressed = false;
    }
}

}  // namespace common::skin
