#pragma once
// The "Finalize" toggle of the write-options strip: bit 1 of write option 5 (the disc is
// closed), leaving bit 0 (track at once) as it is. Its pair is (3, 1) while bit 0 is set and
// (2, 0) while it is clear. GUI thread.

#include "kelvad/taskpages/DiscWriterOptionsToggle.h"

class CFinalizeToggleCtrl : public CDiscWriterOptionsToggleButtonCtrl {
public:
    CFinalizeToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                        std::int32_t backgroundKind, IOptionChangedListener* listener);

    // The filter allows both 0 and 2, or both 1 and 3: finalizing can be switched for at least
    // one write mode.
    bool IsOptionAvailable() override;
    // The pair follows the track-at-once bit; enabled while the filter allows both.
    void OnOptionChanged(std::int32_t optionId, std::int32_t value) override;
    using CDiscWriterOptionsToggleButtonCtrl::OnOptionChanged;
};
