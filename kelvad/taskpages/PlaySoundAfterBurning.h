#pragma once
// The strip's "Sound after burning" toggle: whether a sound is played after the job, and
// which. Its check state and file are the application's after-write settings
// ("General"/"PlaySoundAfterBurn" and "SoundAfterBurn", which read as off where this build
// plays no sound or no audio device was found). Switching it on asks for the file
// (CPlaySoundAfterBurnDlg); a cancelled choice, or one without a file, leaves it off. Each
// click stores flag and file. Without the application's options the toggle is unchecked and
// disabled, and Create fails. GUI thread.

#include <string>

#include "kelvad/taskpages/OptionsToggleButton.h"

class CPlaySoundAfterBurnDlg;
class IGlobalOptionsProvider;

class CPlaySoundAfterBurningToggleCtrl : public COptionsToggleButtonCtrl {
public:
    // The application's options.
    CPlaySoundAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                     std::int32_t backgroundKind);
    // The options given (none: the toggle has none).
    CPlaySoundAfterBurningToggleCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                                     std::int32_t backgroundKind, IGlobalOptionsProvider* options);

    bool Create(const wxRect& rect, wxWindow* parent, wxWindowID id, std::int32_t discType,
                const TiXmlDocument* skin, const COptionsToggleButtonCtrl* first) override;
    void OnClicked() override;

    bool GetPlay() const { return m_play; }
    const std::u16string& GetPath() const { return m_path; }

private:
    IGlobalOptionsProvider* const m_source;
    IGlobalOptionsProvider* m_options = nullptr;
    bool m_play = false;
    std::u16string m_path;
};
