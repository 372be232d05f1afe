#pragma once
// The statistics dialog: how much data and how many tracks were written since installation.

#include <cstdint>
#include <functional>

#include "kelvad/statistics/StatisticsPageBase.h"

// The running totals of section "Statistics" ("WrittenBytes", "WrittenTracks"; 0 when absent).
struct SStatisticsTotals {
    std::int64_t writtenBytes = 0;
    std::int64_t writtenTracks = 0;
};

// Reads one 64-bit value of section "Statistics" by entry name, 0 when absent.
using StatisticsReader = std::function<std::int64_t(const char16_t* entry)>;
SStatisticsTotals readStatisticsTotals(const StatisticsReader& read);

// The form with its value labels filled: the data as formatByteSize with gigabytes, the tracks
// in decimal. OK (also by Enter) ends the dialog with wxID_OK. GUI thread; shown by
// showStatisticsDialog and destroyed by its creator.
class CStatisticsDialog : public CwxStatisticsPageBase {
public:
    CStatisticsDialog(wxWindow* parent, const SStatisticsTotals& totals);

    wxString GetDataText() const;
    wxString GetTracksText() const;

protected:
    void onOkClick(wxCommandEvent& event) override;
};

// Scales the dialog's size from 96 DPI to the screen's, skins it (skin may be empty), centres
// it on its parent and shows it modally. Answers true.
bool showStatisticsDialog(CStatisticsDialog& dialog,
                          const std::function<void(wxWindow*)>& skin = {});
