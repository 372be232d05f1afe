/*
 * Builds the fixed frame of a modal-style list dialog: a title strip, a single-selection report
 * list, a separator line and a right-aligned OK and Cancel pair. The constructor creates the
 * controls, nests them in sizers and, once the layout stands, binds both buttons to the class's
 * own handlers. The title panel and the list start empty, with no columns or rows. The destructor
 * undoes the two bindings.
 */
#include "kelvad/rip/pages/wxAudioCDDataSelectionDialogBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/LanguageManager.h"

namespace {

wxString english(const char* text) {
    return wxString(wxutil::translateEnglishText(text));
}

// Nested borders add up: the list sits 5 + 5 = 10 pixels from the dialog's side edges.
constexpr int kBorder = 5;

}  // namespace

CwxAudioCDDataSelectionDialogBase::CwxAudioCDDataSelectionDialogBase(wxWindow* parent,
                                                                     wxWindowID id,
                                                                     const wxString& title,
                                                                     const wxPoint& position,
                                                                     const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* const top = new wxBoxSizer(wxVERTICAL);

    // With an empty sizer the panel fits to almost nothing, so it takes hardly any height until it
    // gets content.
    m_titlePanel = new wxPanel(this, wxID_ANY);
    m_titlePanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_titlePanel->Layout();
    m_titlePanel->GetSizer()->Fit(m_titlePanel);
    top->Add(m_titlePanel, wxSizerFlags().Expand().Border(wxALL, 0));

    auto* const listRow = new wxBoxSizer(wxVERTICAL);
    m_matchList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER);
    // A width of -1 sets no minimum; only the height is held to 250 pixels.
    m_matchList->SetMinSize(wxSize(-1, 250));
    listRow->Add(m_matchList, wxSizerFlags(1).Expand().Border(wxALL, kBorder));
    top->Add(listRow, wxSizerFlags(1).Expand().Border(wxALL, kBorder));

    m_separator =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    top->Add(m_separator, wxSizerFlags().Expand().Border(wxALL, kBorder));

    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    // With wxID_ANY instead of wxID_OK, wxDialog's standard OK handling does not apply, so the
    // bound handler decides what a click does.
    m_okButton = new wxButton(this, wxID_ANY, english("OK"));
    m_cancelButton = new wxButton(this, wxID_ANY, english("Cancel"));
    buttons->Add(m_okButton, wxSizerFlags().Border(wxALL, kBorder));
    buttons->Add(m_cancelButton, wxSizerFlags().Border(wxALL, kBorder));
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, kBorder));

    SetSizer(top);
    Layout();
    Centre(wxBOTH);

    m_okButton->Bind(wxEVT_BUTTON, &CwxAudioCDDataSelectionDialogBase::okClicked, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &CwxAudioCDDataSelectionDialogBase::cancelClicked, this);
}

CwxAudioCDDataSelectionDialogBase::~CwxAudioCDDataSelectionDialogBase() {
    // The buttons still exist here, because wxWidgets destroys child windows later, in the base
    // class destructors.
    m_okButton->Unbind(wxEVT_BUTTON, &CwxAudioCDDataSelectionDialogBase::okClicked, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &CwxAudioCDDataSelectionDialogBase::cancelClicked, this);
}
