/*
 * Builds the controls of a status window and arranges them with nested sizers. A vertical sizer
 * holds the picture and text row, the bar and the button row; the finished tree is handed to the
 * window and the control pointers go back to the caller.
 */
#include "common/dialog/wx/StatusLayout.h"

#include <wx/sizer.h>

#include "wxutil/Localize.h"

namespace common::dialog::wx {

namespace {
// The bar's fixed height at 96 DPI.
constexpr int kGaugeHeight = 20;
}  // namespace

SStatusControls buildStatusLayout(wxWindow& window) {
    const wxColour white(255, 255, 255, 255);
    window.SetSizeHints(wxDefaultSize, wxDefaultSize);
    window.SetBackgroundColour(white);

    SStatusControls controls;
    auto* const main = new wxBoxSizer(wxVERTICAL);
    auto* const statusRow = new wxBoxSizer(wxHORIZONTAL);
    controls.statusBitmap =
        new wxStaticBitmap(&window, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0);
    statusRow->Add(controls.statusBitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    controls.statusText =
        new wxStaticText(&window, wxID_ANY, wxutil::translateEnglishText("$-$StatusLabel"),
                         wxDefaultPosition, wxDefaultSize, 0);
    // A width of -1 turns wrapping off, so only line breaks in the text itself start a new line.
    controls.statusText->Wrap(-1);
    controls.statusText->SetBackgroundColour(white);
    statusRow->Add(controls.statusText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This row and the button row both have proportion 1 and share the spare height; the bar, with
    // 0, keeps its own.
    main->Add(statusRow, 1, wxEXPAND, 5);

    controls.progressGauge = new wxGauge(&window, wxID_ANY, 100, wxDefaultPosition,
                                         wxSize(-1, kGaugeHeight), wxGA_HORIZONTAL);
    controls.progressGauge->SetValue(0);
    controls.progressGauge->SetBackgroundColour(white);
    main->Add(controls.progressGauge, 0, wxEXPAND | wxALL, 5);

    auto* const buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // Equal stretching spacers on both sides keep the button centred at any width.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    controls.abortButton = new wxButton(&window, wxID_ANY, wxutil::translateEnglishText("Abort"),
                                        wxDefaultPosition, wxDefaultSize, 0);
    controls.abortButton->Enable(false);
    buttonRow->Add(controls.abortButton, 0, wxALL, 5);
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    main->Add(buttonRow, 1, wxEXPAND, 5);

    // The window takes ownership of the sizer tree, and true deletes a sizer it had before.
    window.SetSizer(main, true);
    window.Layout();
    return controls;
}

}  // namespace common::dialog::wx
