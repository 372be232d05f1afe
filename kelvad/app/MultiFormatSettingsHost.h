#pragma once
// What the MP3/WMA disc's conversion settings need of the application: the profile section
// "<type name>\MultiOutFormatEx" of the current project type, the user's texts and the program's
// placeholders, the program's message box, the audio types the engine decodes, the WMA writer
// check and the process-wide MP3 catalogue. GUI thread, except the catalogue and the WMA check,
// which any thread may ask.

#include "kelvad/audio/MultiFormatSettings.h"

class CKelvadApp;

class CAppMultiFormatSettingsHost final : public IMultiFormatSettingsHost {
public:
    explicit CAppMultiFormatSettingsHost(CKelvadApp& app) : m_app(app) {}

    std::int32_t GetProfileInt(const std::u16string& name, std::int32_t defaultValue) override;
    void WriteProfileInt(const std::u16string& name, std::int32_t value) override;
    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;
    std::u16string ExpandPlaceholders(const std::u16string& text) override;
    void ShowInformation(const std::u16string& text) override;
    // With the playlist types (feature 27) and the summary entries.
    std::u16string DecodableAudioFilter() override;
    // Without playlist types: a playlist file is never converted.
    std::u16string DecodableAudioExtensions() override;
    bool IsWmaWriterAvailable() override;
    const Mp3Catalogue& Mp3Formats() override;

private:
    CKelvadApp& m_app;
};
