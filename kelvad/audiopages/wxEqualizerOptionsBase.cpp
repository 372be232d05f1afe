/*
 * Builds the form of the dialog in its constructor and routes the controls' events to handlers a
 * derived dialog can replace. Sizers are nested so that spare height ends up in the track list,
 * while the other rows keep their own height. Each event is bound to a private non-virtual method
 * that calls the virtual handler, and the destructor names the same methods to undo the bindings.
 * Cancel is the one button the form settles by itself.
 */
#include "kelvad/audiopages/wxEqualizerOptionsBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/LanguageManager.h"

namespace {

wxString english(const char* text) {
    return wxString(wxutil::translateEnglishText(text));
}

}  // namespace

// wxWidgets owns what is made with new here: windows belong to their parent window and sizers to
// the sizer or window they are set in, so nothing is deleted by hand. FromDIP scales the sizes:
// 800 x 550 becomes 1200 x 825 at 150% scaling.
CwxEqualizerOptionsBase::CwxEqualizerOptionsBase(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetSizeHints(FromDIP(wxSize(800, 550)), wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int border = FromDIP(5);

    auto* const top = new wxBoxSizer(wxVERTICAL);
    m_headerPanel = new wxPanel(this, wxID_ANY);
    m_headerPanel->SetSizer(new wxBoxSizer(wxVERTICAL));
    top->Add(m_headerPanel, wxSizerFlags().Expand().Border(wxALL, 0));

    auto* const content = new wxBoxSizer(wxVERTICAL);
    auto* const list = new wxBoxSizer(wxVERTICAL);
    m_trackList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->Add(m_trackList, wxSizerFlags(1).Expand().Border(wxALL, border));
    auto* const row = new wxBoxSizer(wxHORIZONTAL);
    m_presetLabel = new wxStaticText(this, wxID_ANY, english("Equalizer:"));
    m_presetLabel->SetMinSize(wxSize(FromDIP(100), -1));
    row->Add(m_presetLabel, wxSizerFlags().CentreVertical().Border(wxTOP | wxBOTTOM, border));
    m_presetChoice = new wxChoice(this, wxID_ANY);
    m_presetChoice->SetSelection(0);
    row->Add(m_presetChoice, wxSizerFlags().CentreVertical().Border(wxLEFT | wxRIGHT, border));
    list->Add(row, wxSizerFlags().Expand().Border(wxALL, border));
    content->Add(list, wxSizerFlags(1).Expand().Border(wxALL, border));

    m_previewPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* const preview = new wxBoxSizer(wxVERTICAL);
    preview->SetMinSize(wxSize(-1, FromDIP(125)));
    m_previewPanel->SetSizer(preview);
    content->Add(m_previewPanel, wxSizerFlags().Expand().Border(wxALL, border));

    m_separator = new wxStaticLine(this, wxID_ANY);
    content->Add(m_separator, wxSizerFlags().Expand().Border(wxALL, border));

    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    m_helpButton = new wxButton(this, wxID_HELP, english("Help"));
    m_okButton = new wxButton(this, wxID_OK, english("OK"));
    m_cancelButton = new wxButton(this, wxID_CANCEL, english("Cancel"));
    buttons->Add(m_helpButton, wxSizerFlags().Border(wxALL, border));
    buttons->AddStretchSpacer();
    buttons->Add(m_okButton, wxSizerFlags().Border(wxALL, border));
    buttons->Add(m_cancelButton, wxSizerFlags().Border(wxALL, border));
    content->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));
    top->Add(content, wxSizerFlags(1).Expand().Border(wxALL, border));

    SetSizer(top);
    Layout();
    top->Fit(this);
    // Centring comes after Fit, since it depends on the final size.
    Centre(wxBOTH);

    // wxEVT_INIT_DIALOG arrives when the dialog is shown, after the derived constructor has
    // finished, so the derived override is reached.
    Bind(wxEVT_INIT_DIALOG, &CwxEqualizerOptionsBase::initDialog, this);
    m_trackList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CwxEqualizerOptionsBase::trackActivated, this);
    m_trackList->Bind(wxEVT_LIST_ITEM_DESELECTED, &CwxEqualizerOptionsBase::trackDeselected, this);
    m_trackList->Bind(wxEVT_LIST_ITEM_SELECTED, &CwxEqualizerOptionsBase::trackSelected, this);
    m_presetChoice->Bind(wxEVT_CHOICE, &CwxEqualizerOptionsBase::presetChosen, this);
    // wxWidgets sends update events again and again in idle time, so an override has to be quick.
    m_presetChoice->Bind(wxEVT_UPDATE_UI, &CwxEqualizerOptionsBase::updatePresetChoice, this);
    m_helpButton->Bind(wxEVT_BUTTON, &CwxEqualizerOptionsBase::help, this);
    m_okButton->Bind(wxEVT_BUTTON, &CwxEqualizerOptionsBase::ok, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &CwxEqualizerOptionsBase::cancel, this);
}

// Runs while the controls still exist; the wxWidgets base destructor destroys them later. Each
// Unbind must match a Bind of the constructor in event, method and object, or that binding stays,
// so the two lists are changed together.
CwxEqualizerOptionsBase::~CwxEqualizerOptionsBase() {
    Unbind(wxEVT_INIT_DIALOG, &CwxEqualizerOptionsBase::initDialog, this);
    m_trackList->Unbind(wxEVT_LIST_ITEM_ACTIVATED, &CwxEqualizerOptionsBase::trackActivated, this);
    m_trackList->Unbind(wxEVT_LIST_ITEM_DESELECTED, &CwxEqualizerOptionsBase::trackDeselected,
                        this);
    m_trackList->Unbind(wxEVT_LIST_ITEM_SELECTED, &CwxEqualizerOptionsBase::trackSelected, this);
    m_presetChoice->Unbind(wxEVT_CHOICE, &CwxEqualizerOptionsBase::presetChosen, this);
    m_presetChoice->Unbind(wxEVT_UPDATE_UI, &CwxEqualizerOptionsBase::updatePresetChoice, this);
    m_helpButton->Unbind(wxEVT_BUTTON, &CwxEqualizerOptionsBase::help, this);
    m_okButton->Unbind(wxEVT_BUTTON, &CwxEqualizerOptionsBase::ok, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &CwxEqualizerOptionsBase::cancel, this);
}

// Does not skip the event, so wxDialog's own cancel handling does not run as well. EndModal needs
// a dialog that was shown with ShowModal.
void CwxEqualizerOptionsBase::OnCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}
