/*
 * Builds the about box as one vertical sizer of rows: picture, title panel, line, credits, line
 * and button panel. The credits row alone has proportion 1, so it takes the height the others
 * leave. Texts and pictures start as placeholders for the derived class to fill. A click on the
 * button runs through forwardClose to the virtual onClose.
 */
#include "common/dialog/wx/AboutDialogBase.h"

#include <wx/sizer.h>

#include "wxutil/Localize.h"

namespace common::dialog::wx {

namespace {
constexpr int kTitlePoints = 10;
constexpr int kScrollRate = 5;
}  // namespace

CAboutDialogBase::CAboutDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxDialogNameStr) {
    using wxutil::translateEnglishText;
    // Default sizes set neither a minimum nor a maximum for the dialog.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* const main = new wxBoxSizer(wxVERTICAL);

    m_headerBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    main->Add(m_headerBitmap, 0, wxEXPAND, 5);

    m_titlePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_logoBitmap = new wxStaticBitmap(m_titlePanel, wxID_ANY, wxNullBitmap);
    titleRow->Add(m_logoBitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* const textColumn = new wxBoxSizer(wxVERTICAL);
    // Equal stretch spacers above and below keep the two texts vertically centred in the panel.
    textColumn->AddStretchSpacer(1);
    m_titleText = new wxStaticText(m_titlePanel, wxID_ANY,
                                   translateEnglishText("MyLabelMyLabelMyLabelMyLabel"));
    // A negative width turns wrapping off; the text is wrapped only when a real width is known.
    m_titleText->Wrap(-1);
    m_titleText->SetFont(wxFont(kTitlePoints, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                wxFONTWEIGHT_BOLD, false, wxEmptyString));
    textColumn->Add(m_titleText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_subtitleText = new wxStaticText(m_titlePanel, wxID_ANY, translateEnglishText("MyLabel"));
    m_subtitleText->Wrap(-1);
    textColumn->Add(m_subtitleText, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    textColumn->AddStretchSpacer(1);
    titleRow->Add(textColumn, 1, wxEXPAND | wxALL, 5);
    m_titlePanel->SetSizer(titleRow);
    m_titlePanel->Layout();
    titleRow->Fit(m_titlePanel);
    main->Add(m_titlePanel, 0, wxEXPAND | wxALL, 5);

    m_topLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    main->Add(m_topLine, 0, wxEXPAND | wxALL, 0);

    m_creditsWindow = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxVSCROLL);
    // Scrolling needs a rate above zero in each direction; here one scroll unit is 5 pixels.
    m_creditsWindow->SetScrollRate(kScrollRate, kScrollRate);
    auto* const credits = new wxBoxSizer(wxVERTICAL);
    // The derived class adds its credits through GetSizer() on this window, so the sizer must be
    // set before its constructor body runs.
    m_creditsWindow->SetSizer(credits);
    m_creditsWindow->Layout();
    credits->Fit(m_creditsWindow);
    main->Add(m_creditsWindow, 1, wxEXPAND | wxALL, 5);

    m_bottomLine =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    main->Add(m_bottomLine, 0, wxEXPAND, 5);

    m_buttonPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The spacer takes the free width and pushes the button to the right edge.
    buttonRow->AddStretchSpacer(1);
    m_closeButton = new wxButton(m_buttonPanel, wxID_ANY, translateEnglishText("&Close"));
    buttonRow->Add(m_closeButton, 0, wxALL, 5);
    m_buttonPanel->SetSizer(buttonRow);
    m_buttonPanel->Layout();
    buttonRow->Fit(m_buttonPanel);
    main->Add(m_buttonPanel, 0, wxEXPAND, 5);

    SetSizer(main);
    Layout();
    // Because the forwarder makes a virtual call, a derived class receives the click by overriding
    // onClose and needs no binding of its own.
    m_closeButton->Bind(wxEVT_BUTTON, &CAboutDialogBase::forwardClose, this);
}

CAboutDialogBase::~CAboutDialogBase() {
    // Unbind finds the handler only with the same event, method and object as Bind. The button
    // still exists here, since wx deletes child windows later, in the base destructors.
    m_closeButton->Unbind(wxEVT_BUTTON, &CAboutDialogBase::forwardClose, this);
}

}  // namespace common::dialog::wx
