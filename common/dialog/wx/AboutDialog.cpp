/*
 * Fills the controls laid out by the base class with the header picture, title and description,
 * then appends credits to the scrolled window. Each credit enters that window's sizer, after which
 * followCredit places it and measures the content, so m_creditsHeight and the virtual size follow
 * the last one added. showModal wraps the texts to the widths the dialog really has before it
 * appears, so the owner must add its credits first.
 */
#include "common/dialog/wx/AboutDialog.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>

#include "common/dialog/wx/BetaBadge.h"
#include "wxutil/Localize.h"

namespace common::dialog::wx {

CAboutDialog::CAboutDialog(wxWindow* parent, const wxBitmap& header, const wxString& description,
                           const wxString& applicationName, const wxString& version)
    : CAboutDialogBase(parent, wxID_ANY, wxutil::translateEnglishText("About"), wxDefaultPosition,
                       wxSize(kWidth, kHeight), wxDEFAULT_DIALOG_STYLE) {
    if (header.IsOk()) {
        m_headerBitmap->SetBitmap(header);
        // The minimum size makes the sizer reserve the picture's whole area; without it the empty
        // bitmap control made by the base class would set the row's height.
        const wxSize size(header.GetWidth(), header.GetHeight());
        m_headerBitmap->SetSize(size);
        m_headerBitmap->SetMinSize(size);
        m_headerBitmap->SetMaxSize(size);
    } else {
        m_headerBitmap->Enable(false);
        // A sizer gives no room to a hidden window, so the title panel moves up to the top.
        m_headerBitmap->Hide();
    }
    // Only the width changes: a picture 499 pixels wide gives a dialog 499 wide, no picture gives
    // 400, and the height stays as it was.
    SetSize(header.IsOk() ? header.GetWidth() : kWidthWithoutHeader, GetSize().y);
    m_logoBitmap->Hide();
    m_subtitleText->SetLabel(description);
    m_titleText->SetLabel(wxString::Format("%s, v%s", applicationName, version));

    wxString text;
    wxutil::lookupWxText(text, u"common.dialog.wx.about.title", u"About");
    SetTitle(text);
    wxutil::lookupWxText(text, u"common.dialog.wx.close", u"Close");
    m_closeButton->SetLabel(text);

    // These two head the list, because an owner can add its own only after construction.
    addCredit(kMakerName, kMakerUrl);
    addCredit("wxWidgets", kWxWidgetsUrl);
}

void CAboutDialog::followCredit(const wxWindow& last) {
    // The sizer has to place the new control first; until then its rectangle does not show its
    // final position. A last control at y 120 with height 20 then gives a credits height of 140.
    m_creditsWindow->Layout();
    const wxRect rect = last.GetRect();
    m_creditsHeight = rect.y + rect.height;
    m_creditsWindow->SetVirtualSize(m_creditsWindow->GetVirtualSize().x - kScrollBarRoom,
                                    m_creditsHeight);
}

void CAboutDialog::addCredit(const wxString& name, const wxString& url) {
    auto* const entry = new wxBoxSizer(wxVERTICAL);
    entry->Add(new wxStaticText(m_creditsWindow, wxID_ANY, name), 0, wxEXPAND);
    auto* const link = new wxHyperlinkCtrl(m_creditsWindow, wxID_ANY, url, url);
    entry->Add(link, 0, wxEXPAND);
    m_creditsWindow->GetSizer()->Add(entry, 0, wxEXPAND | wxALL, 5);
    // The link stands below the name, so its lower edge is the end of this credit.
    followCredit(*link);
}

void CAboutDialog::addCreditText(const wxString& text) {
    auto* const label = new wxStaticText(m_creditsWindow, wxID_ANY, text);
    m_creditsWindow->GetSizer()->Add(label, 0, wxEXPAND | wxALL, 5);
    followCredit(*label);
}

void CAboutDialog::addFfmpegCredit(const wxString& applicationName) {
    wxString notice;
    wxutil::lookupWxText(
        notice, u"common.dialog.wx.CAboutDialog.AboutFfmpeg",
        u"%APPNAME% uses parts of the FFmpeg library. FFmpeg is licensed under the GNU Lesser "
        u"General Public License version 2.1; the licence text can be found in the "
        u"installation folder of %APPNAME%.");
    // Replace changes every occurrence by default, which matters because the English notice holds
    // the placeholder twice.
    notice.Replace("%APPNAME%", applicationName);
    addCreditText(notice);
    addCredit("ffmpeg", kFfmpegUrl);
}

void CAboutDialog::addBetaBadge() {
    const wxBitmap badge = makeBadgeBitmap(0);
    // Without a decoded picture no control is added, and the measured height stays unchanged.
    if (!badge.IsOk()) {
        return;
    }
    auto* const picture = new wxStaticBitmap(m_creditsWindow, wxID_ANY, badge);
    m_creditsWindow->GetSizer()->Add(picture, 0, wxEXPAND | wxALL, 5);
    followCredit(*picture);
}

int CAboutDialog::showModal() {
    adjustLayout();
    Layout();
    // Centring comes after the layout steps, just before the modal loop. The result is the code
    // given to EndModal, wxID_CLOSE for the Close button.
    CentreOnParent(wxBOTH);
    return ShowModal();
}

void CAboutDialog::adjustLayout() {
    // The client widths read below are current only after this layout.
    Layout();
    const int panelWidth = m_titlePanel->GetClientSize().x;
    m_titleText->Wrap(panelWidth);
    m_subtitleText->Wrap(panelWidth);
    m_titlePanel->Layout();

    // Wrapping stops short of the scroll bar: a client width of 460 leaves 435 for the text.
    const int creditsWidth = m_creditsWindow->GetClientSize().x - kScrollBarRoom;
    wxStaticText* last = nullptr;
    for (wxWindow* const child : m_creditsWindow->GetChildren()) {
        if (auto* const text = dynamic_cast<wxStaticText*>(child)) {
            text->SetLabel(text->GetLabel());
            text->Wrap(creditsWidth);
            last = text;
        }
    }
    m_creditsWindow->FitInside();
    // Wrapped labels have new heights, so they must be placed again before a rectangle is read.
    m_creditsWindow->Layout();
    if (last != nullptr) {
        const wxRect rect = last->GetRect();
        m_creditsHeight = rect.y + rect.height;
    }
    m_creditsWindow->SetVirtualSize(m_creditsWindow->GetVirtualSize().x - kScrollBarRoom,
                                    m_creditsHeight);
}

void CAboutDialog::onClose(wxCommandEvent&) {
    EndModal(wxID_CLOSE);
}

}  // namespace common::dialog::wx
