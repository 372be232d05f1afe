#pragma once

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace common::dialog::wx {

// The controls of the status layout: a picture and one line of text side by side, a bar
// below them and a centred Abort button. Children of the window they were built on.
struct SStatusControls {
    wxStaticBitmap* statusBitmap = nullptr;
    wxStaticText* statusText = nullptr;
    wxGauge* progressGauge = nullptr;
    wxButton* abortButton = nullptr;
};

// Builds the status layout on the window (a dialog or a frame) as its sizer, with white
// backgrounds and the Abort button disabled, and lays the window out. GUI thread only.
SStatusControls buildStatusLayout(wxWindow& window);

}  // namespace common::dialog::wx
