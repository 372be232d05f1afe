#pragma once
// The status page of an audio conversion: the animation, the "Progress:" frame with its bar
// and the description below the animation, on the one-step status page's controls and layout.
// It converts nothing itself: a derived page runs the work, chooses the frames (converting,
// failed) and the texts. While the page is current it is the feedback sink's progress target
// (message 1226); leaving it takes that back, so nothing of the page stays registered. The
// build has no external progress window and no task-bar mirror: the "Minimize window" button
// shows only with its feature, which this build leaves off. GUI thread.

#include <cstdint>

#include <wx/string.h>

#include "kelvad/status/SimpleStatusPage.h"
#include "vanto/core/Ptr.h"

class CAnimationFrames;

class CConvertStatusPage : public CSimpleStatusPage {
public:
    // The feedback sink's progress message to the page (wParam kind, lParam percent).
    static constexpr std::uint32_t kMsgProgress = 1226;

    explicit CConvertStatusPage(CKelvadApp& app);
    ~CConvertStatusPage() override;

    // Registers the page as the progress target, shows the empty bar, the label and the
    // description "Converting input files...".
    bool OnActivatePage(bool forward) override;
    // The progress target goes.
    bool OnLeavePage(bool forward) override;

    // Stops the animation (before a final state is shown).
    void StopAnimation();
    const wxString& GetDescription() const { return GetStatusText(); }
    wxString GetProgressLabel() const;

protected:
    // Stores the description and shows it under the animation.
    void SetDescription(const wxString& text);
    void SetProgressLabel(const wxString& text);
    // Shows or hides the progress frame and its bar together.
    void ShowProgress(bool show);
    const vanto::P<CAnimationFrames>& ConversionFrames() const { return m_converting; }
    const vanto::P<CAnimationFrames>& FailureFrames() const { return m_failed; }

private:
    vanto::P<CAnimationFrames> m_converting;
    vanto::P<CAnimationFrames> m_failed;
};
