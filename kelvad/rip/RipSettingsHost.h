#pragma once
// What the rip settings need of the application: the settings of the current project type
// (the rip flow's type is "Rip AudioCD"), texts, the error message box, the build's feature
// set, the encoders the system offers and the user's music folder. The application implements
// it; tests give a double.

#include <cstdint>
#include <string>

#include "kelvad/audio/Mp3Catalogue.h"

class IRipSettingsHost {
public:
    virtual ~IRipSettingsHost() = default;

    // Values of the section "<project type name>\<section>".
    virtual std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                                       std::int32_t defaultValue) = 0;
    virtual std::u16string GetProfileString(const std::u16string& section,
                                            const std::u16string& key,
                                            const std::u16string& defaultValue) = 0;
    virtual void WriteProfileInt(const std::u16string& section, const std::u16string& key,
                                 std::int32_t value) = 0;
    virtual void WriteProfileString(const std::u16string& section, const std::u16string& key,
                                    const std::u16string& value) = 0;
    // The user's text of the key, else the English one.
    virtual std::u16string Localized(const std::u16string& key, const std::u16string& english) = 0;
    // The text with the program's placeholders (%APPNAME% ...) replaced.
    virtual std::u16string ExpandPlaceholders(const std::u16string& text) = 0;
    // An error message box without caption.
    virtual void ShowError(const std::u16string& text) = 0;
    virtual bool IsFeatureEnabled(std::uint32_t feature) = 0;
    virtual bool IsWmaWriterAvailable() = 0;
    // The MP3 output formats (empty without an MP3 codec).
    virtual const Mp3Catalogue& Mp3Formats() = 0;
    // The folder ripped files go to when none is set (see xdgMusicFolder).
    virtual std::u16string MusicFolder() = 0;
};
