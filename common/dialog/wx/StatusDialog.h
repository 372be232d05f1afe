#pragma once

#include <memory>

#include <wx/utils.h>

#include "common/dialog/wx/StatusBases.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"

namespace common::dialog::wx {

// The small modeless waiting window of the wx modules: a line of status text, an optional bar
// and an optional cancel button, shown while long work runs. While it is shown every other
// top-level window is disabled; hiding or destroying it enables them again. Workers poll the
// cancel signal. Owned by wx (ended by Destroy). GUI thread only; the signal may be tested
// from any thread.
class CStatusDialog : public CStatusDialogBase {
public:
    // The dialog's size at 96 DPI.
    static constexpr int kWidth = 278;
    static constexpr int kHeight = 99;

    CStatusDialog(wxWindow* parent, bool showGauge, bool cancellable);
    ~CStatusDialog() override;

    // Empty when the dialog cannot be cancelled.
    vanto::P<vanto::ISignal> getCancelSignal() const { return m_cancelSignal; }
    void setText(const wxString& text);
    wxGauge* getGauge() const { return m_progressGauge; }

    // Showing disables the other windows and paints the dialog at once.
    bool Show(bool show = true) override;

protected:
    void onAbort(wxCommandEvent& event) override;

private:
    std::unique_ptr<wxWindowDisabler> m_disabler;
    vanto::P<vanto::ISignal> m_cancelSignal;
};

}  // namespace common::dialog::wx
