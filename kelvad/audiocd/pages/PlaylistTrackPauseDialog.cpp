/*
 * Runs the modal pause dialog and keeps what the user types apart from the playlist until OK.
 * SetPlaylist builds a record, a grid row and a cell editor for each entry; the editor checks the
 * typed text and passes an accepted value to its record, and OnOK copies the records into the
 * entries before it sets the mode. An editor holds a counted reference to its record, while the
 * record knows its editor only by a plain pointer, so the two form no ownership cycle. Rows and
 * records are dropped together by clearRows, before a new fill, after the modal run and on
 * destruction.
 */
#include "kelvad/audiocd/pages/PlaylistTrackPauseDialog.h"

#include <algorithm>
#include <cmath>

#include <wx/sizer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {

wxString localized(const char16_t* key, const char16_t* english) {
    vanto::String text;
    vanto::localizeString(text, vanto::String(key), vanto::String(english));
    return wxutil::toWxString(text);
}

// Only the text is rounded: a record of 1.26 shows as 1.3 and stays 1.26 unless its cell is
// edited.
wxString pauseText(double seconds) {
    return wxString::Format("%.1f", seconds);
}

// The grid's columns and the dialog's width at 96 DPI.
constexpr int kTitleColumn = 0;
constexpr int kPauseColumn = 1;
constexpr int kTitleWidth = 400;
constexpr int kPauseWidth = 120;
constexpr int kDialogWidth = 700;
// Room beside a column label's text.
constexpr int kLabelPadding = 12;

}  // namespace

// The arguments -1 and 1 ask for no minimum width and one decimal. The counted reference keeps the
// record alive for as long as the grid keeps the editor.
CPlaylistTrackPauseDialog::CTrackInfo::wxTrackPauseEditor::wxTrackPauseEditor(
    vanto::P<CTrackInfo> track)
    : wxGridCellFloatEditor(-1, 1), m_track(std::move(track)) {}

CPlaylistTrackPauseDialog::CTrackInfo::wxTrackPauseEditor::~wxTrackPauseEditor() {
    // A clone shares the record without being its m_editor, so the comparison keeps a dying clone
    // from clearing the pointer to the row's real editor. Clearing it otherwise lets Editor() make
    // a new one instead of returning a dead pointer.
    if (m_track && m_track->m_editor == this) {
        m_track->m_editor = nullptr;
    }
}

void CPlaylistTrackPauseDialog::CTrackInfo::wxTrackPauseEditor::Create(wxWindow* parent,
                                                                       wxWindowID id,
                                                                       wxEvtHandler* evtHandler) {
    // The base class makes the text control here, so its validator can be replaced only
    // afterwards.
    wxGridCellFloatEditor::Create(parent, id, evtHandler);
    Text()->SetValidator(wxDefaultValidator);
}

bool CPlaylistTrackPauseDialog::CTrackInfo::wxTrackPauseEditor::EndEdit(int row, int col,
                                                                        const wxGrid* grid,
                                                                        const wxString& oldval,
                                                                        wxString* newval) {
    const wxString text = Text()->GetValue();
    const std::optional<double> pause = ParsePauseText(text);
    // Returning false tells the grid that nothing changed: after typing "7" the cell keeps its
    // former text and the record its former pause.
    if (!pause) {
        return false;
    }
    const bool changed = wxGridCellFloatEditor::EndEdit(row, col, grid, oldval, newval);
    // The record follows only when the base class reports a change, which keeps it in step with
    // the cell. The value is the one parsed here, so an emptied cell gives 2.0.
    if (changed && m_track) {
        m_track->pause = *pause;
    }
    return changed;
}

CPlaylistTrackPauseDialog::CTrackInfo::CTrackInfo(CPlaylist::CEntry& entry)
    : entry(entry), pause(ShownPause(entry.GetPause())) {}

// Trims a copy, as Trim works in place. The number is read with a decimal point whatever the
// locale: " 3.5 " gives 3.5, blanks alone give 2.0, and "5.1", "-1" and "1,5" give no value. Both
// limits, 0 and 5, are accepted.
std::optional<double> CPlaylistTrackPauseDialog::CTrackInfo::ParsePauseText(const wxString& text) {
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    if (trimmed.empty()) {
        return kStandardPauseSeconds;
    }
    double value = 0.0;
    // Not-a-number and infinity read as numbers but stand for no pause.
    if (!trimmed.ToCDouble(&value) || !std::isfinite(value) || value < 0.0 ||
        value > kMaxPauseSeconds) {
        return std::nullopt;
    }
    return value;
}

// Brings an entry's pause into the range that ParsePauseText accepts: -1 becomes 2.0, 7 becomes
// 5.0 and 0 stays 0. OK in the individual mode writes this value back even for a row that was
// never edited.
double CPlaylistTrackPauseDialog::CTrackInfo::ShownPause(double entryPause) {
    if (entryPause < 0.0) {
        return kStandardPauseSeconds;
    }
    return entryPause > kMaxPauseSeconds ? kMaxPauseSeconds : entryPause;
}

CPlaylistTrackPauseDialog::CTrackInfo::wxTrackPauseEditor*
CPlaylistTrackPauseDialog::CTrackInfo::Editor() {
    // Later calls return the same pointer without raising its count, so it may be given to one
    // cell only.
    if (m_editor == nullptr) {
        m_editor = new wxTrackPauseEditor(vanto::P<CTrackInfo>(this));
    }
    return m_editor;
}

CPlaylistTrackPauseDialog::CPlaylistTrackPauseDialog(CKelvadApp& app, wxWindow* parent)
    : CwxPausesOptionsBase(parent, wxID_ANY, wxString(wxutil::translateEnglishText("Pauses")),
                           wxDefaultPosition, wxSize(kDialogWidth, -1)),
      m_app(app) {
    m_pauseGrid->ClearGrid();
    m_pauseGrid->SetColLabelValue(
        kTitleColumn, localized(u"CPlaylistTrackPauseDialog.Grid.Columns.Title", u"Title"));
    m_pauseGrid->SetColLabelValue(
        kPauseColumn,
        localized(u"CPlaylistTrackPauseDialog.Grid.Columns.Pause", u"Pause (seconds)"));
    m_pauseGrid->SetColFormatFloat(kPauseColumn, -1, 1);

    m_titleWindow = new CTWTitleWindow(m_headerPanel, wxID_ANY);
    m_titleWindow->setTitle(
        localized(u"CPlaylistTrackPauseDialog.Title.Title", u"Audio pause settings"));
    m_titleWindow->setSubtitle(
        localized(u"CPlaylistTrackPauseDialog.Title.Description",
                  u"Apply or remove pauses at the beginning of the tracks."));
    m_headerPanel->GetSizer()->Add(m_titleWindow, wxSizerFlags(1).Expand());

    // The individual choice and the grid stay hidden until SetPlaylist is told to allow them.
    m_individualPause->Hide();
    m_pauseGrid->Hide();

    wxString standard =
        localized(u"CPlaylistTrackPauseDialog.DefaultPause",
                  u"Insert the standard %SECONDS% second pause between the tracks of the CD");
    // The placeholder lets a translation put the number where its grammar needs it. The digit is
    // written out here and has to agree with kStandardPauseSeconds.
    standard.Replace("%SECONDS%", "2");
    m_standardPause->SetLabel(standard);
    m_noPause->SetLabel(
        localized(u"CPlaylistTrackPauseDialog.NoPause", u"No pauses between the tracks of the CD"));
    m_individualPause->SetLabel(localized(u"CPlaylistTrackPauseDialog.IndividualPause",
                                          u"Set the pause individually for every track of the CD"));
    Layout();
}

CPlaylistTrackPauseDialog::~CPlaylistTrackPauseDialog() {
    // Covers a dialog destroyed without having been shown; after ShowCentered there is nothing
    // left to clear.
    clearRows();
}

void CPlaylistTrackPauseDialog::clearRows() {
    // An open edit control belongs to the editor of one of the rows, so it is closed before the
    // rows are deleted.
    if (m_pauseGrid->IsCellEditControlEnabled()) {
        m_pauseGrid->HideCellEditControl();
        m_pauseGrid->DisableCellEditControl();
    }
    if (m_pauseGrid->GetNumberRows() > 0) {
        // Deleting the rows makes their cells let go of the editors, and with them the editors'
        // references to the records; the list's own references go last.
        m_pauseGrid->DeleteRows(0, m_pauseGrid->GetNumberRows());
    }
    m_tracks.clear();
}

// A hidden grid takes no room in its sizer, so the panel and then the dialog are laid out again.
// The dialog's size is left to the callers, which call Fit() afterwards.
void CPlaylistTrackPauseDialog::showGrid(bool show) {
    m_pauseGrid->Show(show);
    m_mainPanel->Layout();
    Layout();
}

void CPlaylistTrackPauseDialog::SetPlaylist(CPlaylist* playlist, bool allowIndividual) {
    // Makes a repeated call start from an empty grid, so that rows and records keep matching one
    // to one.
    clearRows();
    m_playlist = playlist;

    if (allowIndividual && m_playlist != nullptr) {
        for (std::int32_t index = 0; index < m_playlist->GetCount(); ++index) {
            const auto track = vanto::newObject<CTrackInfo>(m_playlist->GetEntry(index));
            m_tracks.push_back(track);
            m_pauseGrid->AppendRows(1);
            const int row = m_pauseGrid->GetNumberRows() - 1;
            m_pauseGrid->SetCellValue(
                row, kTitleColumn,
                wxutil::toWxString(vanto::String(track->entry.GetTitle().c_str())));
            m_pauseGrid->SetReadOnly(row, kTitleColumn);
            m_pauseGrid->SetCellValue(row, kPauseColumn, pauseText(track->pause));
            // The cell takes the editor's one reference.
            m_pauseGrid->SetCellEditor(row, kPauseColumn, track->Editor());
        }
        m_individualPause->Show();
        m_pauseGrid->Show();
    }

    // Without a playlist the standard pause is preselected.
    const std::int32_t mode =
        m_playlist != nullptr ? m_playlist->GetPauseMode() : CPlaylist::kPauseStandard;
    bool individual = false;
    if (mode == CPlaylist::kPauseNone) {
        m_noPause->SetValue(true);
    } else if (mode == CPlaylist::kPausePerTrack) {
        if (allowIndividual) {
            m_individualPause->SetValue(true);
            individual = true;
        }
    } else {
        m_standardPause->SetValue(true);
    }
    // Overrides the Show() above: the grid is visible at first only if the playlist is already in
    // the individual mode, otherwise once the user picks that choice.
    showGrid(individual);

    SetSize(wxSize(wxutil::dpiScale(kDialogWidth), -1));
    m_pauseGrid->SetColSize(kTitleColumn, wxutil::dpiScale(kTitleWidth));
    // A translated (or the bold English) label wider than the column keeps the column wide
    // enough to be read whole.
    const wxFont labelFont = m_pauseGrid->GetLabelFont();
    int labelWidth = 0;
    int labelHeight = 0;
    m_pauseGrid->GetTextExtent(m_pauseGrid->GetColLabelValue(kPauseColumn), &labelWidth,
                               &labelHeight, nullptr, nullptr, &labelFont);
    labelWidth += wxutil::dpiScale(kLabelPadding);
    // The wider of the two wins. At 96 DPI a label of 130 pixels needs 142 with its padding and
    // widens the column, while one of 90 needs 102 and leaves it at 120.
    m_pauseGrid->SetColSize(kPauseColumn, std::max(wxutil::dpiScale(kPauseWidth), labelWidth));
    m_app.SkinWxWindow(this);
    Fit();
    Layout();
}

bool CPlaylistTrackPauseDialog::ShowCentered() {
    CentreOnParent(wxBOTH);
    const int result = ShowModal();
    // OnOK has copied the records by now, so clearing loses nothing. The grid is empty afterwards,
    // and showing the dialog again would need another SetPlaylist.
    clearRows();
    return result == wxID_OK;
}

void CPlaylistTrackPauseDialog::OnPauseModeChanged(wxCommandEvent& event) {
    // Only the view changes here; the mode itself is read from the radio buttons in OnOK. Fit()
    // then grows or shrinks the dialog around the grid.
    showGrid(event.GetId() == kIndividualId);
    Fit();
}

void CPlaylistTrackPauseDialog::OnHelp(wxCommandEvent&) {
    m_app.ShowHelpTopic(u"pause_settings.htm");
}

void CPlaylistTrackPauseDialog::OnOK(wxCommandEvent&) {
    // An edit still open ends first: an accepted text reaches its row, a refused one is dropped.
    if (m_pauseGrid->IsCellEditControlEnabled()) {
        // Saving runs the editor's EndEdit, which has to happen before the loop below reads the
        // records.
        m_pauseGrid->SaveEditControlValue();
        m_pauseGrid->HideCellEditControl();
        m_pauseGrid->DisableCellEditControl();
    }
    std::int32_t mode = CPlaylist::kPausePerTrack;
    if (m_standardPause->GetValue()) {
        mode = CPlaylist::kPauseStandard;
    } else if (m_noPause->GetValue()) {
        mode = CPlaylist::kPauseNone;
    } else {
        // Pauses typed in the grid reach the entries only in this branch; with the standard or no
        // pause chosen they are dropped and the entries keep theirs.
        for (const vanto::P<CTrackInfo>& track : m_tracks) {
            track->entry.SetPause(track->pause);
        }
    }
    if (m_playlist != nullptr) {
        m_playlist->SetPauseMode(mode);
    }
    // Stored even without a playlist, since the mode comes from the radio buttons alone.
    m_app.GetSettings().WriteProjectProfileInt(vanto::String(u"PlaylistOptions"),
                                               vanto::String(u"RemovePauses"), mode);
    EndModal(wxID_OK);
}

void CPlaylistTrackPauseDialog::OnCancel(wxCommandEvent&) {
    // The edited records are left alone here; ShowCentered discards them once the modal loop has
    // ended.
    EndModal(wxID_CANCEL);
}
