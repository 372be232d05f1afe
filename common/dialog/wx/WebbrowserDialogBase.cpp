/*
 * Lays out the browser dialog as a vertical stack of title panel, browser panel and Close button.
 * A click on Close passes through forwardCloseClick to the virtual onCloseClick, which a derived
 * class overrides.
 */
#include "common/dialog/wx/WebbrowserDialogBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/Localize.h"

namespace common::dialog::wx {

namespace {
// The title band's height until a title window sizes it.
constexpr int kTitleHeight = 20;
}  // namespace

CWebbrowserDialogBase::CWebbrowserDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxDialogNameStr) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* const main = new wxBoxSizer(wxVERTICAL);

    m_titlePanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kTitleHeight), wxTAB_TRAVERSAL);
    m_titlePanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    // The panel needs a sizer even while empty, since CwxWebbrowser::show uses it without a null
    // check.
    m_titlePanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    main->Add(m_titlePanel, 0, wxEXPAND | wxALL, 0);

    m_browserPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The only item with proportion 1, so it takes all the height the band and the button leave.
    main->Add(m_browserPanel, 1, wxEXPAND, 0);

    m_closeButton = new wxButton(this, wxID_ANY, wxutil::translateEnglishText("&Close"),
                                 wxDefaultPosition, wxDefaultSize, 0);
    main->Add(m_closeButton, 0, wxALIGN_RIGHT | wxALL, 5);

    SetSizer(main);
    // During construction this virtual call runs wxDialog's version, not the override of a derived
    // class.
    Layout();
    Centre(wxBOTH);
    m_closeButton->Bind(wxEVT_BUTTON, &CWebbrowserDialogBase::forwardCloseClick, this);
}

CWebbrowserDialogBase::~CWebbrowserDialogBase() {
    // Must name the same handler and object as the Bind call; the button is still alive here.
    m_closeButton->Unbind(wxEVT_BUTTON, &CWebbrowserDialogBase::forwardCloseClick, this);
}

}  // namespace common::dialog::wx
