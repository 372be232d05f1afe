/*
 * Builds the form for choosing how a disc is ripped: three two-column grids, for profile, settings
 * and playlist, are stacked in one vertical sizer with lines and panels around them. The choices
 * are created empty, so a derived class has to fill them. Events are bound once the layout is
 * complete. One table of links in connect serves both the binding in the constructor and the
 * unbinding in the destructor, which keeps the two in step.
 */
#include "kelvad/rip/pages/wxRipOptionsBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"

namespace {

wxString english(const char* text) {
    return wxString(wxutil::translateEnglishText(text));
}

// Two growable columns, flexible vertically.
wxFlexGridSizer* grid() {
    // Only the column count is given, so rows are added as items come. As the columns are not
    // flexible, both get the width of the wider one and share extra width evenly.
    auto* const sizer = new wxFlexGridSizer(2, 0, 0);
    sizer->AddGrowableCol(0);
    sizer->AddGrowableCol(1);
    sizer->SetFlexibleDirection(wxVERTICAL);
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

}  // namespace

CwxRipOptionsBase::CwxRipOptionsBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int border = wxutil::dpiScale(5);
    // The grids fill from left to right, so each row adds a label with these flags and then its
    // field with the next ones; leaving one out would shift all that follow into the wrong column.
    const wxSizerFlags label = wxSizerFlags().Border(wxALL, border).CentreVertical();
    const wxSizerFlags field = wxSizerFlags().Border(wxALL, border).Expand();

    auto* const top = new wxBoxSizer(wxVERTICAL);
    top->SetMinSize(wxSize(300, -1));
    m_panelTitle = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelTitle->SetSizer(new wxBoxSizer(wxVERTICAL));
    top->Add(m_panelTitle, wxSizerFlags().Expand());

    auto* const profileRow = grid();
    m_staticProfile = new wxStaticText(this, wxID_ANY, english("Profile:"));
    m_staticProfile->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT,
                                    wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    profileRow->Add(m_staticProfile, label);
    m_choiceProfile = new wxChoice(this, wxID_ANY);
    profileRow->Add(m_choiceProfile, field);
    top->Add(profileRow, wxSizerFlags().Expand());
    top->Add(new wxStaticLine(this, wxID_ANY), wxSizerFlags().Expand());

    auto* const settings = grid();
    m_staticReadSpeed = new wxStaticText(this, wxID_ANY, english("Read Speed:"));
    settings->Add(m_staticReadSpeed, label);
    m_choiceReadSpeed = new wxChoice(this, wxID_ANY);
    settings->Add(m_choiceReadSpeed, field);
    m_staticBitrate = new wxStaticText(this, wxID_ANY, english("Bitrate:"));
    settings->Add(m_staticBitrate, label);
    m_choiceBitrate = new wxChoice(this, wxID_ANY);
    settings->Add(m_choiceBitrate, field);
    m_staticSampleRate = new wxStaticText(this, wxID_ANY, english("Sample rate:"));
    settings->Add(m_staticSampleRate, label);
    m_choiceSampleRate = new wxChoice(this, wxID_ANY);
    settings->Add(m_choiceSampleRate, field);
    m_staticChannels = new wxStaticText(this, wxID_ANY, english("Channels"));
    settings->Add(m_staticChannels, label);
    m_choiceChannels = new wxChoice(this, wxID_ANY);
    settings->Add(m_choiceChannels, field);
    m_staticQuality = new wxStaticText(this, wxID_ANY, english("Quality:"));
    settings->Add(m_staticQuality, label);
    // The panel makes the slider and its two marks one cell of the grid, so they are children of
    // the panel and not of the dialog. The slider starts at 6.
    m_panelQuality = new wxPanel(this, wxID_ANY);
    auto* const quality = new wxBoxSizer(wxVERTICAL);
    m_sliderQuality = new wxSlider(m_panelQuality, wxID_ANY, 6, 1, 10, wxDefaultPosition,
                                   wxDefaultSize, wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    quality->Add(m_sliderQuality, wxSizerFlags(1).Border(wxALL, border).Expand());
    auto* const marks = new wxBoxSizer(wxHORIZONTAL);
    marks->Add(new wxStaticText(m_panelQuality, wxID_ANY, english("Low")),
               wxSizerFlags().Border(wxALL, border));
    marks->AddStretchSpacer();
    marks->Add(new wxStaticText(m_panelQuality, wxID_ANY, english("High")),
               wxSizerFlags().Border(wxALL, border));
    quality->Add(marks, wxSizerFlags().Expand());
    m_panelQuality->SetSizer(quality);
    settings->Add(m_panelQuality, field);
    top->Add(settings, wxSizerFlags(1).Expand());

    auto* const playlist = grid();
    m_checkCreatePlaylist = new wxCheckBox(this, wxID_ANY, english("Create playlist:"));
    // SetValue sends no event and nothing is bound yet, so a derived class has to read the box for
    // its starting state.
    m_checkCreatePlaylist->SetValue(true);
    playlist->Add(m_checkCreatePlaylist, label);
    m_choicePlaylistType = new wxChoice(this, wxID_ANY);
    // The chained calls change the flags object itself, so the shared constant is copied before
    // the centring is added.
    playlist->Add(m_choicePlaylistType, wxSizerFlags(field).CentreVertical());
    top->Add(playlist, wxSizerFlags().Expand());

    top->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(16, -1)),
             wxSizerFlags().Border(wxALL, border).Expand());
    top->Add(new wxStaticLine(this, wxID_ANY), wxSizerFlags().Expand());
    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_buttonOK = new wxButton(this, wxID_ANY, english("OK"));
    buttons->Add(m_buttonOK, wxSizerFlags().Border(wxALL, border));
    m_buttonCancel = new wxButton(this, wxID_ANY, english("Cancel"));
    buttons->Add(m_buttonCancel, wxSizerFlags().Border(wxALL, border));
    top->Add(buttons, wxSizerFlags().Expand());

    SetSizer(top);
    Layout();
    Centre(wxBOTH);
    connect(true);
}

CwxRipOptionsBase::~CwxRipOptionsBase() {
    connect(false);
}

void CwxRipOptionsBase::connect(bool bind) {
    // Bind and Unbind take the same arguments, so the lambda picks one of them and each link below
    // is written once. The parameters are generic because the event tags and the argument types of
    // the handlers differ.
    const auto link = [bind](wxEvtHandler* source, const auto& type, auto method, auto* sink) {
        if (bind) {
            source->Bind(type, method, sink);
        } else {
            source->Unbind(type, method, sink);
        }
    };
    link(m_choiceProfile, wxEVT_CHOICE, &CwxRipOptionsBase::profileChoice, this);
    // These three choices share one handler. Their ids are generated from wxID_ANY, so an override
    // that must tell them apart compares the event's object.
    link(m_choiceBitrate, wxEVT_CHOICE, &CwxRipOptionsBase::settingChoice, this);
    link(m_choiceSampleRate, wxEVT_CHOICE, &CwxRipOptionsBase::settingChoice, this);
    link(m_choiceChannels, wxEVT_CHOICE, &CwxRipOptionsBase::settingChoice, this);
    // Comes when a move of the slider has ended, not at each step of a drag.
    link(m_sliderQuality, wxEVT_SCROLL_CHANGED, &CwxRipOptionsBase::qualityScroll, this);
    link(m_checkCreatePlaylist, wxEVT_CHECKBOX, &CwxRipOptionsBase::createPlaylistClick, this);
    // Sent again and again in idle time, so its handler must be cheap; it suits keeping other
    // controls in step with the box.
    link(m_checkCreatePlaylist, wxEVT_UPDATE_UI, &CwxRipOptionsBase::createPlaylistUpdateUI, this);
    link(m_choicePlaylistType, wxEVT_CHOICE, &CwxRipOptionsBase::playlistTypeChoice, this);
    link(m_buttonOK, wxEVT_BUTTON, &CwxRipOptionsBase::okClick, this);
    link(m_buttonCancel, wxEVT_BUTTON, &CwxRipOptionsBase::cancelClick, this);
}
