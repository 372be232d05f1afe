/*
 * Builds the cover search window as nested sizers: each control is created as a child of the
 * dialog and then added to its row or column, so the order of the Add calls is the order on the
 * screen. Gaps and minimum sizes go through dpiScale. The constructor binds the events only after
 * the last control exists, and the destructor unbinds them through the same method. The title
 * panel, the picture panel and the value labels start empty, for a derived class to fill.
 */
#include "kelvad/rip/pages/wxCoverArtSearchDialogBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"

namespace {

wxString english(const char* text) {
    return wxString(wxutil::translateEnglishText(text));
}

// Wrap(-1) turns line wrapping off. The label's own font is read only for its point size, so the
// bold text has the size of the plain value beside it.
wxStaticText* caption(wxWindow* parent, const char* text) {
    auto* const label = new wxStaticText(parent, wxID_ANY, english(text));
    label->Wrap(-1);
    const wxFont normal = label->GetFont();
    label->SetFont(wxFont(normal.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                          wxFONTWEIGHT_BOLD, false, wxEmptyString));
    return label;
}

wxStaticText* value(wxWindow* parent) {
    auto* const label = new wxStaticText(parent, wxID_ANY, wxEmptyString);
    label->Wrap(-1);
    return label;
}

}  // namespace

CwxCoverArtSearchDialogBase::CwxCoverArtSearchDialogBase(wxWindow* parent, wxWindowID id,
                                                         const wxString& title,
                                                         const wxPoint& position,
                                                         const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int border = wxutil::dpiScale(5);

    auto* const top = new wxBoxSizer(wxVERTICAL);
    m_titlePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_titlePanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_titlePanel->Layout();
    m_titlePanel->GetSizer()->Fit(m_titlePanel);
    top->Add(m_titlePanel, wxSizerFlags().Expand().Border(wxALL, border));

    auto* const searchRow = new wxBoxSizer(wxHORIZONTAL);
    m_searchField = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    m_searchField->SetMaxLength(0);
    searchRow->Add(m_searchField, wxSizerFlags(1).Border(wxALL, border).Align(wxALIGN_CENTER));
    m_searchButton = new wxButton(this, wxID_ANY, english("Search"));
    // Enter in the search field presses the default button, so it starts a search and does not
    // confirm the dialog.
    m_searchButton->SetDefault();
    searchRow->Add(m_searchButton, wxSizerFlags().Border(wxALL, border).Align(wxALIGN_CENTER));
    top->Add(searchRow, wxSizerFlags().Expand().Border(wxALL, border));

    m_upperLine =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    top->Add(m_upperLine, wxSizerFlags().Expand().Border(wxALL, border));

    auto* const content = new wxBoxSizer(wxHORIZONTAL);
    content->SetMinSize(wxSize(wxutil::dpiScale(750), -1));
    // No column is inserted here; a report view shows its rows under columns, so the derived
    // dialog has to insert one before it adds results.
    m_resultList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxLC_REPORT | wxLC_SINGLE_SEL);
    content->Add(m_resultList, wxSizerFlags(1).Expand().Border(wxALL, border));

    auto* const column = new wxBoxSizer(wxVERTICAL);
    m_picturePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_picturePanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    auto* const pictureSizer = new wxBoxSizer(wxVERTICAL);
    // The minimum sits on the sizer, so the panel keeps its square even while it is empty and no
    // picture gives it a size.
    pictureSizer->SetMinSize(wxSize(wxutil::dpiScale(250), wxutil::dpiScale(250)));
    m_picturePanel->SetSizer(pictureSizer);
    column->Add(m_picturePanel, wxSizerFlags().Expand().Border(wxALL, border));

    auto* const facts = new wxFlexGridSizer(2, 2, 0, 0);
    facts->AddGrowableCol(1);
    facts->SetFlexibleDirection(wxBOTH);
    facts->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_resolutionCaption = caption(this, "Resolution:");
    m_resolutionValue = value(this);
    m_sizeCaption = caption(this, "Size:");
    m_sizeValue = value(this);
    // The grid fills row by row, so caption and value have to alternate: resolution takes row 0
    // and size row 1. Both counts are fixed at two, so a fifth label needs a larger grid.
    for (wxStaticText* label :
         {m_resolutionCaption, m_resolutionValue, m_sizeCaption, m_sizeValue}) {
        facts->Add(label, wxSizerFlags().Border(wxALL, border));
    }
    column->Add(facts, wxSizerFlags(1).Expand().Border(wxALL, border));
    content->Add(column, wxSizerFlags().Expand().Border(wxALL, border));
    top->Add(content, wxSizerFlags(1).Expand().Border(wxALL, border));

    m_lowerLine =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    top->Add(m_lowerLine, wxSizerFlags().Expand().Border(wxALL, border));

    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    m_helpButton = new wxButton(this, wxID_ANY, english("Help"));
    buttons->Add(m_helpButton, wxSizerFlags().Border(wxALL, border));
    buttons->Add(0, 0, 1, wxEXPAND, border);
    // OK and Cancel have no standard ids, so wxDialog's own handling of those two does not apply:
    // a click closes the dialog only if a handler does it.
    m_okButton = new wxButton(this, wxID_ANY, english("OK"));
    buttons->Add(m_okButton, wxSizerFlags().Border(wxALL, border));
    m_cancelButton = new wxButton(this, wxID_ANY, english("Cancel"));
    buttons->Add(m_cancelButton, wxSizerFlags().Border(wxALL, border));
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));

    SetSizer(top);
    Layout();
    Centre(wxBOTH);
    connect(true);
}

// Runs while the child controls still exist. The base class destroys them later, and an event sent
// then would otherwise reach a part of the object that is already gone.
CwxCoverArtSearchDialogBase::~CwxCoverArtSearchDialogBase() {
    connect(false);
}

// Unbind finds a handler only by the same event type, method and object that Bind was given, so
// the two branches must list the same pairs; a control added to one belongs in the other too.
void CwxCoverArtSearchDialogBase::connect(bool bind) {
    if (bind) {
        m_searchButton->Bind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::searchClick, this);
        m_resultList->Bind(wxEVT_LIST_ITEM_SELECTED, &CwxCoverArtSearchDialogBase::resultSelected,
                           this);
        m_helpButton->Bind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::helpClick, this);
        m_okButton->Bind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::okClick, this);
        m_cancelButton->Bind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::cancelClick, this);
    } else {
        m_searchButton->Unbind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::searchClick, this);
        m_resultList->Unbind(wxEVT_LIST_ITEM_SELECTED, &CwxCoverArtSearchDialogBase::resultSelected,
                             this);
        m_helpButton->Unbind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::helpClick, this);
        m_okButton->Unbind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::okClick, this);
        m_cancelButton->Unbind(wxEVT_BUTTON, &CwxCoverArtSearchDialogBase::cancelClick, this);
    }
}
