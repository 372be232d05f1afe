#pragma once
// The strip's "Shut down" toggle: whether the machine is switched off after the job. Its check
// state is the application's after-write setting ("General"/"ShutDownAfterBurn", which reads
// as off where this build cannot shut down); a click stores the new state. Without the
// application's options the toggle is unchecked and disabled, and Create fails. GUI thread.

#include "kelvad/taskpages/OptionsToggleButton.h"

class IGlobalOptionsProvider;

class CShutDownAfterBurningToggleCtrl : public COptionsToggleButtonCtrl {
public:
    // The application's options.
    CShutDownAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                    std::int32_t backgroundKind);
    // The options given (none: the toggle has none).
    CShutDownAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                    std::int32_t backgroundKind, IGlobalOptionsProvider* options);

    bool Create(const wxRect& rect, wxWindow* parent, wxWindowID id, std::int32_t discType,
                const TiXmlDocument* skin, const COptionsToggleButtonCtrl* first) override;
    void OnClicked() override;

private:
    IGlobalOptionsProvider* const m_source;
    IGlobalOptionsProvider* m_options = nullptr;
};
