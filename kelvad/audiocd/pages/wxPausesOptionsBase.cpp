/*
 * Builds the pause dialog around one main panel, which is the parent of the header panel, the
 * choices, the grid and the buttons. The constructor creates the controls, gives the panel its
 * sizer, puts the panel into the dialog's own sizer and binds the events last. A radio or button
 * event goes to a private entry point and from there to the virtual handler. The destructor undoes
 * the same bindings one by one. The grid starts without rows, and the mode that is in force is
 * held only by the radio buttons.
 */
#include "kelvad/audiocd/pages/wxPausesOptionsBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"

namespace {

// Runs while a control or label is being set up, so texts already shown do not follow a later
// change of language.
wxString english(const char* text) {
    return wxString(wxutil::translateEnglishText(text));
}

// The grid's fixed lengths at 96 DPI.
constexpr int kGridMinHeight = 400;
// Used twice: as the height of the column header and as the width of the row header.
constexpr int kLabelSize = 30;

}  // namespace

CwxPausesOptionsBase::CwxPausesOptionsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    const int width = size.GetWidth() > 0 ? size.GetWidth() : 700;
    // The same width as minimum and maximum fixes it, while -1 leaves the height free. A width of
    // 0 or -1 becomes 700; 800 stays 800.
    SetSizeHints(wxSize(width, -1), wxSize(width, -1));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int border = wxutil::dpiScale(5);

    auto* const top = new wxBoxSizer(wxVERTICAL);
    m_mainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const main = new wxBoxSizer(wxVERTICAL);

    m_headerPanel = new wxPanel(m_mainPanel, wxID_ANY);
    // Without a sizer on the panel, GetSizer() would return null for a derived class that adds its
    // header content.
    m_headerPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    main->Add(m_headerPanel, wxSizerFlags().Expand().Border(wxALL, border));

    // wxRB_GROUP starts the group, and the next two radio buttons join it because they follow
    // under the same parent without that style. Creating another group between them would break
    // the mutual exclusion.
    m_standardPause = new wxRadioButton(
        m_mainPanel, wxID_ANY,
        english("Insert the standard %SECONDS% second pause between the tracks of the CD"),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    // Selecting by code sends no event, so the pause-mode handler does not run for this first
    // choice. Whatever depends on the mode has to be set up separately.
    m_standardPause->SetValue(true);
    main->Add(m_standardPause, wxSizerFlags().Border(wxALL, border));
    m_noPause = new wxRadioButton(m_mainPanel, wxID_ANY,
                                  english("Remove all pauses between the tracks of the CD"));
    main->Add(m_noPause, wxSizerFlags().Border(wxALL, border));
    m_individualPause =
        new wxRadioButton(m_mainPanel, kIndividualId,
                          english("Set the pause individually for every track of the CD"));
    main->Add(m_individualPause, wxSizerFlags().Border(wxALL, border));

    auto* const gridSizer = new wxBoxSizer(wxVERTICAL);
    m_pauseGrid = new wxGrid(m_mainPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxVSCROLL | wxBORDER_NONE | wxTRANSPARENT_WINDOW);
    // Must come before the label calls, which need the table it creates. There are no rows yet,
    // only column 0 for titles and column 1 for pauses; rows have to be appended when the grid is
    // filled.
    m_pauseGrid->CreateGrid(0, 2);
    // Opens both columns to editing. Titles that must not change need to be made read-only when
    // the rows are filled.
    m_pauseGrid->EnableEditing(true);
    m_pauseGrid->EnableGridLines(true);
    // Sizes cannot be changed by dragging the lines between cells; the column widths can still be
    // dragged in the header.
    m_pauseGrid->EnableDragGridSize(false);
    m_pauseGrid->SetMargins(0, 0);
    m_pauseGrid->EnableDragColMove(false);
    m_pauseGrid->EnableDragColSize(true);
    m_pauseGrid->SetColLabelSize(wxutil::dpiScale(kLabelSize));
    m_pauseGrid->SetColLabelValue(0, english("Title"));
    m_pauseGrid->SetColLabelValue(1, english("Pause (sec)"));
    m_pauseGrid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_pauseGrid->EnableDragRowSize(false);
    // No row label text is set here, so wxGrid shows its default numbering, which starts at 1 for
    // row 0.
    m_pauseGrid->SetRowLabelSize(wxutil::dpiScale(kLabelSize));
    m_pauseGrid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_pauseGrid->AutoSizeRows();
    // A default applies to cells without an attribute of their own, so rows appended later get it
    // as well.
    m_pauseGrid->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    m_pauseGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    m_pauseGrid->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT,
                                wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_pauseGrid->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_pauseGrid->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    m_pauseGrid->SetMinSize(wxSize(-1, wxutil::dpiScale(kGridMinHeight)));
    // Weight 1 here, for the grid's sizer in the main sizer and for the panel in the dialog lets
    // the grid take the spare height; the other rows keep their natural height.
    gridSizer->Add(m_pauseGrid, wxSizerFlags(1).Expand());
    main->Add(gridSizer, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, wxutil::dpiScale(20)));

    m_separator = new wxStaticLine(m_mainPanel, wxID_ANY);
    main->Add(m_separator, wxSizerFlags().Expand().Border(wxTOP, border));

    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    m_helpButton = new wxButton(m_mainPanel, wxID_ANY, english("Help"));
    m_okButton = new wxButton(m_mainPanel, wxID_ANY, english("OK"));
    m_cancelButton = new wxButton(m_mainPanel, wxID_ANY, english("Cancel"));
    buttons->Add(m_helpButton, wxSizerFlags().Border(wxALL, border));
    buttons->AddStretchSpacer();
    buttons->Add(m_okButton, wxSizerFlags().Border(wxALL, border));
    buttons->Add(m_cancelButton, wxSizerFlags().Border(wxALL, border));
    main->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));

    // The controls in this sizer have the panel as parent, so it must be the panel's sizer and not
    // the dialog's. It is set before Layout so that the outer sizer can ask the panel for its
    // size.
    m_mainPanel->SetSizer(main);
    top->Add(m_mainPanel, wxSizerFlags(1).Expand().Border(wxALL, border));
    SetSizer(top);
    Layout();

    // Only the button that becomes selected sends the event, so one change of mode gives one call.
    for (wxRadioButton* choice : {m_standardPause, m_noPause, m_individualPause}) {
        choice->Bind(wxEVT_RADIOBUTTON, &CwxPausesOptionsBase::pauseModeChanged, this);
    }
    m_helpButton->Bind(wxEVT_BUTTON, &CwxPausesOptionsBase::help, this);
    m_okButton->Bind(wxEVT_BUTTON, &CwxPausesOptionsBase::ok, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &CwxPausesOptionsBase::cancel, this);
}

// Repeats the constructor's bindings with the same types, methods and sink, which Unbind needs to
// find them. A binding added there needs its counterpart here.
CwxPausesOptionsBase::~CwxPausesOptionsBase() {
    for (wxRadioButton* choice : {m_standardPause, m_noPause, m_individualPause}) {
        choice->Unbind(wxEVT_RADIOBUTTON, &CwxPausesOptionsBase::pauseModeChanged, this);
    }
    m_helpButton->Unbind(wxEVT_BUTTON, &CwxPausesOptionsBase::help, this);
    m_okButton->Unbind(wxEVT_BUTTON, &CwxPausesOptionsBase::ok, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &CwxPausesOptionsBase::cancel, this);
}
