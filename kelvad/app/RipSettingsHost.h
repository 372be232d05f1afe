#pragma once
// The application's side of the rip settings: the profile sections of the current project type
// (the rip flow's "Rip AudioCD"), the user's texts and the program's placeholders, the program's
// message box, the build's features, the encoders of this system and the user's music folder.
// GUI thread, except the MP3 catalogue and the WMA check, which any thread may ask.

#include "kelvad/rip/RipSettingsHost.h"

class CKelvadApp;

class CAppRipSettingsHost final : public IRipSettingsHost {
public:
    explicit CAppRipSettingsHost(CKelvadApp& app) : m_app(app) {}

    std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                               std::int32_t defaultValue) override;
    std::u16string GetProfileString(const std::u16string& section, const std::u16string& key,
                                    const std::u16string& defaultValue) override;
    void WriteProfileInt(const std::u16string& section, const std::u16string& key,
                         std::int32_t value) override;
    void WriteProfileString(const std::u16string& section, const std::u16string& key,
                            const std::u16string& value) override;
    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;
    std::u16string ExpandPlaceholders(const std::u16string& text) override;
    void ShowError(const std::u16string& text) override;
    bool IsFeatureEnabled(std::uint32_t feature) override;
    bool IsWmaWriterAvailable() override;
    const Mp3Catalogue& Mp3Formats() override;
    std::u16string MusicFolder() override;

private:
    CKelvadApp& m_app;
};
