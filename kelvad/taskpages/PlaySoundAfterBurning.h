#pragma once
// The strip's "Sound after burning" toggle: whether a sound is played after the job, and
// which. Its check state and file are the application's after-write settings
// ("General"/"PlaySoundAfterBurn" and "SoundAfterBurn", which read as off where this build
// plays no sound or no audio device was found). Switching it on asks for the file
// (CPlaySoundAfterBurnDlg); a cancelled choice, or one without a file, leaves it off. Each
// click stores flag and file. GUI thread.

#include <string>

#include "kelvad/taskpages/AfterBurningToggle.h"

class CPlaySoundAfterBurningToggleCtrl : public CAfterBurningToggleCtrl {
public:
    // The application's options.
    CPlaySoundAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                     std::int32_t backgroundKind);
    // The options given (none: the toggle has none).
    CPlaySoundAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                     std::int32_t backgroundKind, IGlobalOptionsProvider* options);

    void OnClicked() override;

    bool GetPlay() const { return m_play; }
    const std::u16string& GetPath() const { return m_path; }

protected:
    void ReadState(IGlobalOptionsProvider& options) override;

private:
    bool m_play = false;
    std::u16string m_path;
};
