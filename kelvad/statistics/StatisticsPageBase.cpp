/*
 * Builds the statistics form from nested sizers: a heading row, a grid of captions and values, and
 * a button row, stacked from top to bottom. The fixed texts pass through the translation and the
 * borders through the DPI scaling. The constructor binds the OK button last and the destructor
 * takes that binding away again.
 */
#include "kelvad/statistics/StatisticsPageBase.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "vanto/gui/DpiScaling.h"
#include "wxutil/LanguageManager.h"

namespace {

wxString translated(const char* english) {
    return wxString(wxutil::translateEnglishText(english));
}

// The border around each item, 5 pixels at 96 DPI.
int border() {
    return vanto::gui::scaleToDpi(5);
}

wxStaticText* wrappedText(wxWindow* parent, const wxString& text) {
    auto* const label = new wxStaticText(parent, wxID_ANY, text);
    // A width of -1 means no wrapping: the text breaks only at its own line ends.
    label->Wrap(-1);
    return label;
}

}  // namespace

CwxStatisticsPageBase::CwxStatisticsPageBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size,
                                             long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    auto* const main = new wxBoxSizer(wxVERTICAL);

    auto* const headingRow = new wxBoxSizer(wxVERTICAL);
    headingRow->SetMinSize(wxSize(-1, vanto::gui::scaleToDpi(30)));
    m_heading = wrappedText(this, translated("Data or Files burned since installation:"));
    headingRow->Add(m_heading, 0, wxALL, border());
    main->Add(headingRow, 0, wxEXPAND | wxALL, border());

    auto* const grid = new wxFlexGridSizer(2, 2, 0, 0);
    // Column 1 holds the values and takes the spare width; the captions keep their natural width.
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_totalDataCaption = wrappedText(this, translated("Total Data burned:"));
    grid->Add(m_totalDataCaption, 0, wxALL, border());
    // Laid out while still empty, so whoever sets the text has to call Layout again.
    m_totalData = wrappedText(this, wxString());
    grid->Add(m_totalData, 0, wxALL, border());
    m_totalTracksCaption = wrappedText(this, translated("Total tracks burned:"));
    grid->Add(m_totalTracksCaption, 0, wxALL, border());
    m_totalTracks = wrappedText(this, wxString());
    grid->Add(m_totalTracks, 0, wxALL, border());
    main->Add(grid, 1, wxEXPAND | wxALL, border());

    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer takes up the free width and so pushes OK to the right edge.
    buttonRow->Add(0, 0, 1, wxEXPAND, border());
    m_ok = new wxButton(this, wxID_ANY, translated("OK"));
    buttonRow->Add(m_ok, 0, wxALL, border());
    main->Add(buttonRow, 0, wxEXPAND, border());

    SetSizer(main, true);
    Layout();
    Centre(wxBOTH);

    // The handler is virtual, so a click reaches the derived dialog's override.
    m_ok->Bind(wxEVT_BUTTON, &CwxStatisticsPageBase::onOkClick, this);
}

CwxStatisticsPageBase::~CwxStatisticsPageBase() {
    // The button still exists here: wxWidgets destroys child windows in the base class destructor,
    // after this body.
    m_ok->Unbind(wxEVT_BUTTON, &CwxStatisticsPageBase::onOkClick, this);
}

void CwxStatisticsPageBase::onOkClick(wxCommandEvent& event) {
    event.Skip();
}
