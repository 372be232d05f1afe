#pragma once
// The strip's "Shut down" toggle: whether the machine is switched off after the job. Its check
// state is the application's after-write setting ("General"/"ShutDownAfterBurn", which reads
// as off where this build cannot shut down); a click stores the new state. GUI thread.

#include "kelvad/taskpages/AfterBurningToggle.h"

class CShutDownAfterBurningToggleCtrl : public CAfterBurningToggleCtrl {
public:
    // The application's options.
    CShutDownAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                    std::int32_t backgroundKind);
    // The options given (none: the toggle has none).
    CShutDownAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                    std::int32_t backgroundKind, IGlobalOptionsProvider* options);

    void OnClicked() override;

protected:
    void ReadState(IGlobalOptionsProvider& options) override;
};
