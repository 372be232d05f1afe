#pragma once
// The write options remembered per project type and disc type: the six engine options that an
// insert-and-options page loads into the application's write options when a usable medium was
// evaluated, and writes back when the user changed them. The values live in the settings
// section "<project type>\<insert section>\<disc type>" ("Data Disc\WriteOptions\DVD+RW"); -1
// stands for the write-option filter's default. The disc type is named in English in the
// section, so that a change of the interface language keeps every choice; a section that an
// earlier version named in the current language is read once and moved. GUI thread.

#include <array>
#include <cstdint>

#include "vanto/core/String.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Project.h"
#include "vorx/Writer.h"

class CAppSettings;
class CKelvadApp;

namespace writeoptions {

// The write options by engine id.
inline constexpr std::int32_t kOptionSimulate = vorx::kOptionSimulate;
inline constexpr std::int32_t kOptionCache = vorx::kOptionCacheFirst;
inline constexpr std::int32_t kOptionVerify = vorx::kOptionVerify;
inline constexpr std::int32_t kOptionWriteMode = vorx::kOptionWriteMode;
inline constexpr std::int32_t kOptionWriteSpeed = vorx::kOptionWriteSpeed;
inline constexpr std::int32_t kOptionFormat = vorx::kOptionAlwaysFormat;

// The section the writing pages' disc evaluation uses.
inline constexpr const char* kWriteOptionsSection = "WriteOptions";

// One remembered option and its value name.
struct SOptionSetting {
    std::int32_t option;
    const char* valueName;
};
// In the order in which they are always loaded and saved.
inline constexpr std::array<SOptionSetting, 6> kOptionSettings{{
    {kOptionWriteSpeed, "Write-SpeedKBS"},
    {kOptionWriteMode, "WriteMode"},
    {kOptionSimulate, "Simulate"},
    {kOptionVerify, "Verify"},
    {kOptionCache, "Cache"},
    {kOptionFormat, "Format"},
}};
// Written beside them: -1 when the project decides finalizing itself, else 1 or 0.
inline constexpr const char* kFinalizeValueName = "Finalize";
// Saves every option rather than one.
inline constexpr std::int32_t kAllOptions = -1;

// A name that settings are keyed by: its English form, which keys them, and the form the
// current language gives, under which an earlier version may have stored them.
struct SSettingsName {
    vanto::String english;
    vanto::String translated;
};
// The names of a disc type (the display names of disc types 0-19).
SSettingsName discTypeSettingsName(std::int32_t discType);

// Moves the values of the project-type section "<parent>\<translated>" to
// "<parent>\<english>" and removes the translated section: values that the English section
// holds already stay, the translated ones are dropped. Nothing when both names are the same
// (without regard to case) or no translated section exists. Answers whether a section moved.
bool moveTranslatedSection(CAppSettings& settings, const vanto::String& parent,
                           const SSettingsName& name);

// The project-type section of a disc type's options below the insert section:
// "<insert section>\<English disc type name>".
vanto::String optionsSection(const vanto::String& insertSection, std::int32_t discType);

// The option settings of one insert section ("WriteOptions" for the writing pages).
class CWriteOptionSettings {
public:
    CWriteOptionSettings(CAppSettings& settings,
                         vanto::String insertSection = vanto::String(kWriteOptionsSection));

    // Loads the six options of the disc type into the options: each stored value that the
    // filter allows and that is not negative, else the filter's default (0 without one); then
    // option 14 is resolved against the allowed speeds of the list (none: 0). A section under
    // the disc type's translated name is moved first. Nothing without a filter.
    void Load(std::int32_t discType, vorx::IOptionsFilter* filter, vorx::IOptions& options,
              vorx::IEnum* speeds) const;

    // Writes option (kAllOptions or any value of 0 or below: all six) of the options into the
    // disc type's section, -1 for a value equal to the filter's default (0 without one), and
    // "Finalize" of the project (none: 0). Nothing without a filter.
    void Save(std::int32_t discType, vorx::IOptionsFilter* filter, vorx::IOptions& options,
              std::int32_t option, vorx::IProject* project) const;

    // The value "Finalize" takes for the project: -1 when it decides finalizing itself, else 1
    // when its finalize value is 1, else 0 (also without a project or a finalize setting).
    static std::int32_t FinalizeValue(vorx::IProject* project);

    const vanto::String& InsertSection() const { return m_insertSection; }

private:
    CAppSettings& m_settings;
    vanto::String m_insertSection;
};

// The same for the running application: its settings, its write options and its engine
// project.
void loadOptionSettings(CKelvadApp& app, const vanto::String& insertSection, std::int32_t discType,
                        vorx::IOptionsFilter* filter, vorx::IEnum* speeds);
void saveOptionSettings(CKelvadApp& app, const vanto::String& insertSection, std::int32_t discType,
                        vorx::IOptionsFilter* filter, std::int32_t option);

}  // namespace writeoptions
