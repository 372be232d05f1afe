#pragma once
// The one conversion settings object of MP3/WMA discs: the output format with its rate,
// channels and bit rate (for MP3 as the format catalogue picks them for the stored bit rate),
// the normalisation, the conversion mode the converting streams read, the files they could not
// handle, and the add dialog's filter and texts. What it needs of the application (the
// per-project-type profile, texts, the message box, the decodable audio types, the WMA writer
// check and the MP3 catalogue) comes through IMultiFormatSettingsHost. No lock: the settings
// page uses it on the GUI thread, the conversion worker only while that page is not current.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/audio/Mp3Catalogue.h"
#include "vorx/MultiFormatSettings.h"

class IMultiFormatSettingsHost {
public:
    virtual ~IMultiFormatSettingsHost() = default;
    // Integers of the current project type's section "<type name>\MultiOutFormatEx".
    virtual std::int32_t GetProfileInt(const std::u16string& name, std::int32_t defaultValue) = 0;
    virtual void WriteProfileInt(const std::u16string& name, std::int32_t value) = 0;
    // The user's text of the key, else the English one.
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
    // The text with the program's placeholders (%APPNAME% ...) replaced.
    virtual std::u16string ExpandPlaceholders(const std::u16string& text) = 0;
    // An information message box with an OK button.
    virtual void ShowInformation(const std::u16string& text) = 0;
    // The file-dialog filter of every audio type the engine decodes ("FLAC Files|*.flac|...").
    virtual std::u16string DecodableAudioFilter() = 0;
    // Their extensions with the dot, "|"-separated, ending in "||" (".flac|.mp3||").
    virtual std::u16string DecodableAudioExtensions() = 0;
    virtual bool IsWmaWriterAvailable() = 0;
    // The MP3 output formats (empty without an MP3 codec).
    virtual const Mp3Catalogue& Mp3Formats() = 0;
};

class CMultiFormatSettings : public virtual vorx::IMultiFormatSettings {
public:
    explicit CMultiFormatSettings(std::shared_ptr<IMultiFormatSettingsHost> host);

    // The add dialog's filter and texts: every decodable type while conversion is enabled,
    // else only files of the output type.
    std::u16string GetFilterText() override;
    std::u16string GetExtensionFilter() override;
    std::u16string GetDialogTitle() override;
    std::u16string GetDialogDescription() override;

    std::int32_t GetFormatCount() override { return 2; }
    bool IsFormatAvailable(std::int32_t format) override;
    bool SetFileType(std::int32_t format) override;
    std::int32_t GetFileType() override { return m_fileType; }
    bool SetSampleRate(std::int32_t rate) override;
    std::int32_t GetSampleRate() override;
    bool SetChannels(std::int32_t channels) override;
    std::int32_t GetChannels() override { return 2; }
    bool SetBitrate(std::int32_t bitsPerSecond) override;
    std::int32_t GetBitrate() override;
    bool IsConversionEnabled() override { return m_conversionEnabled; }
    // True for a file of a decodable audio type whose extension is not the output's (any
    // case); a file of another kind (a text file) is put on the disc as it is.
    bool NeedsConversion(const std::u16string& path) override;
    void Save() override;
    void Load() override;
    void GetBitrates(std::vector<std::int32_t>& rates) override;
    std::int32_t GetSampleRates(std::vector<std::int32_t>& rates) override;
    std::u16string GetFormatName(std::int32_t format) override;
    std::u16string GetSampleRateText(std::int32_t rate) override;
    std::u16string GetChannelsText(std::int32_t channels) override;
    std::u16string GetBitrateText(std::int32_t bitsPerSecond) override;
    std::u16string GetExtension(std::int32_t format) override;
    // Clears the conversion flag when MP3 is chosen and no MP3 format exists, telling the user
    // once as the flag goes; answers true.
    bool CheckMP3Codecs() override;
    std::int32_t GetConversionMode() override { return m_conversionMode; }
    std::int32_t SetConversionMode(std::int32_t mode) override;
    bool TakeChanged() override;
    void AddProblemFile(const std::u16string& path, std::int32_t code) override;
    std::int32_t GetProblemFileCount() override;
    std::u16string GetProblemFile(std::int32_t index) override;
    void ClearProblemFiles() override { m_problemFiles.clear(); }

protected:
    IMultiFormatSettingsHost& Host() { return *m_host; }
    // The catalogue entry picked for the stored bit rate; null when there is none.
    const SMp3CatalogueEntry* ChosenMp3Format();
    void MarkChanged() { m_changed = true; }

    std::int32_t m_fileType = vorx::kMultiFormatMp3;
    std::int32_t m_sampleRate = 44100;
    std::int32_t m_channels = 2;
    std::int32_t m_bitrate = 192000;

private:
    template <typename T>
    bool Store(T& field, T value);

    const std::shared_ptr<IMultiFormatSettingsHost> m_host;
    const std::vector<std::int32_t> m_offeredSampleRates{11025, 16000, 22050, 32000, 44100};
    bool m_conversionEnabled = true;
    std::int32_t m_conversionMode = vorx::kConversionModeAdding;
    bool m_changed = true;
    std::vector<std::u16string> m_problemFiles;
};

class CMultiFormatSettingsEx final : public CMultiFormatSettings,
                                     public virtual vorx::IMultiFormatSettingsEx {
public:
    // The level automatic normalisation aims at.
    static constexpr double kAutomaticLevel = 89.0;

    explicit CMultiFormatSettingsEx(std::shared_ptr<IMultiFormatSettingsHost> host);

    // The registered handler's answer; false without one.
    bool OnProgress(double fraction) override;
    bool SetNormalizeValue(double dB) override;
    double GetNormalizeValue() override { return m_normalizeValue; }
    std::int32_t SetNormalizeMode(std::int32_t mode) override;
    std::int32_t GetNormalizeMode() override { return m_normalizeMode; }
    void SetProgressHandler(vorx::IProgressHandler* handler) override { m_progress = handler; }
    // The format values and the normalisation, the level in hundredths of a dB.
    void Save() override;
    void Load() override;

private:
    std::int32_t m_normalizeMode = 0;
    double m_normalizeValue = kAutomaticLevel;
    vorx::IProgressHandler* m_progress = nullptr;
};
