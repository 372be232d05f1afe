#pragma once

#include <memory>

#include <wx/bitmap.h>

#include "common/dialog/wx/StatusBases.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"

namespace common::dialog::wx {

// The borderless, centred, always-on-top status window of the editor modules: a busy picture,
// one line of text, an optional bar and an optional Abort button. The owner sets the text on
// getStatusText() and lays the frame out, shows it, drives the bar, polls the abort signal
// between steps of its work and destroys the frame at the end. The frame paints its whole
// background (a picture scaled to the window, else the background colour). Owned by wx (ended
// by Destroy). GUI thread only; the abort signal may be tested from any thread.
class CStatusFrame : public CStatusFrameBase {
public:
    // The frame's size at 96 DPI.
    static constexpr int kWidth = 235;
    static constexpr int kHeight = 101;

    CStatusFrame(wxWindow* parent, bool showGauge, bool canAbort);
    ~CStatusFrame() override;

    // Shows the bar with the range and the value 0.
    void startProgress(int range);
    void setProgressValue(int value);
    // Shows the picture beside the text and lays the frame out again.
    void setPicture(const wxBitmap& picture);
    // A picture painted over the whole frame, scaled to it; an invalid bitmap removes it.
    void setBackgroundPicture(const wxBitmap& picture);

    // Set when the user clicked Abort; empty when the frame cannot be aborted.
    const vanto::P<vanto::ISignal>& getAbortSignal() const { return m_abortSignal; }

protected:
    void onAbort(wxCommandEvent& event) override;
    void onPaint(wxPaintEvent& event);

private:
    vanto::P<vanto::ISignal> m_abortSignal;
    std::unique_ptr<wxBitmap> m_backgroundPicture;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace common::dialog::wx
