#pragma once
// The "Disc at once" toggle of the write-options strip, on write option 5. The write mode comes
// in two pairs, 0 and 1 (open disc) and 2 and 3 (finalized): the toggle switches between the
// two values of the current pair, pressed meaning disc at once (0 or 2). GUI thread.

#include "kelvad/taskpages/DiscWriterOptionsToggle.h"

class CWriteModeToggleCtrl : public CDiscWriterOptionsToggleButtonCtrl {
public:
    // The tooltip's text key depends on the project type (an audio disc explains more).
    CWriteModeToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                         std::int32_t backgroundKind, IOptionChangedListener* listener);

    // The filter allows both 0 and 1, or both 2 and 3.
    bool IsOptionAvailable() override;
    // The pair follows the write mode's finalize bit; enabled while the filter allows both.
    void OnOptionChanged(std::int32_t optionId, std::int32_t value) override;
    using CDiscWriterOptionsToggleButtonCtrl::OnOptionChanged;
};
