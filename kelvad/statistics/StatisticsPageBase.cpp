#include "kelvad/statistics/StatisticsPageBase.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wxutil/LanguageManager.h"

namespace {

wxString translated(const char* english) {
    return wxString(wxutil::translateEnglishText(english));
}

}  // namespace

CwxStatisticsPageBase::CwxStatisticsPageBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size,
                                             long style)
    : wxDialog(parent, id, title, position, size, style) {
    auto* const column = new wxBoxSizer(wxVERTICAL);
    auto* const heading =
        new wxStaticText(this, wxID_ANY, translated("Data or Files burned since installation:"));
    heading->SetFont(heading->GetFont().Bold());
    column->Add(heading, wxSizerFlags().Border(wxALL, FromDIP(10)));

    auto* const grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(16));
    grid->Add(new wxStaticText(this, wxID_ANY, translated("Total Data burned:")));
    m_totalData = new wxStaticText(this, wxID_ANY, wxString());
    grid->Add(m_totalData);
    grid->Add(new wxStaticText(this, wxID_ANY, translated("Total tracks burned:")));
    m_totalTracks = new wxStaticText(this, wxID_ANY, wxString());
    grid->Add(m_totalTracks);
    column->Add(grid, wxSizerFlags(1).Border(wxLEFT | wxRIGHT, FromDIP(24)));

    auto* const ok = new wxButton(this, wxID_OK, translated("OK"));
    ok->SetDefault();
    column->Add(ok, wxSizerFlags().Right().Border(wxALL, FromDIP(10)));
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    SetSizer(column);
    Layout();
}
