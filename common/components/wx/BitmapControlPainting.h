#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "common/components/wx/BitmapControlState.h"

namespace common::components::wx {

// DPI-scaled copies of state pictures and badge pictures resized to their badge, made once per
// source picture and kept by the picture's shared data until released. GUI thread only.
class CScaledBitmapCache {
public:
    // The source itself when it already has the size, else the kept copy rescaled to it.
    const wxBitmap& get(const wxBitmap& source, const wxSize& size);
    // Forgets the copy made of the source; an unknown or null source is ignored.
    void release(const wxBitmap* source);
    std::size_t size() const { return m_bitmaps.size(); }

private:
    std::map<const void*, std::unique_ptr<wxBitmap>> m_bitmaps;
};

// A label line cut at its "*" marks: the text without them and the bold runs (start, length)
// in that text. A pair of "*" encloses a bold run; an unpaired "*" is dropped.
struct SBoldRuns {
    wxString text;
    std::vector<std::pair<int, int>> runs;
};
SBoldRuns splitBoldRuns(const wxString& line);

// The text with every "&" removed.
wxString withoutMnemonics(const wxString& text);

// What a bitmap control paints from besides the state itself.
struct SBitmapControlLook {
    wxString windowLabel;
    wxFont windowFont;
    // The window's own foreground colour when one was set on it, else invalid.
    wxColour explicitForeground;
    std::int32_t badgeCount = 0;
    bool requireBackground = true;
    bool labelBesideIcon = false;
    bool noDpiScaling = true;
};

// Paints one state into (0, 0, width, height): background fill, background picture, icon,
// label with bold runs, badge. Raises vanto::CError "No state data available" for a null state
// and "No state bitmap available" for a state without background picture when one is required.
void paintBitmapControlState(wxDC& dc, int width, int height, const CBitmapControlState* state,
                             const SBitmapControlLook& look, CScaledBitmapCache& cache);

// The length scaled by the screen DPI / 96, or unchanged without scaling.
int scaledLength(int length, bool noDpiScaling);

}  // namespace common::components::wx
