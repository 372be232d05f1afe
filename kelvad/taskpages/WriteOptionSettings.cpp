/*
 * Keeps the write options of each disc type in the project profile, in a section below the insert
 * section named after the type's English name. Load first moves a section stored under the
 * translated name, then reads each option and checks it against the filter; Save writes the values
 * back, with -1 in place of a default. The two must agree on that -1 and on the section name. The
 * free functions at the end run them on the application's own options and do nothing when it has
 * none.
 */
#include "kelvad/taskpages/WriteOptionSettings.h"

#include <exception>
#include <utility>

#include "kelvad/app/AppSettings.h"
#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/WriteSpeeds.h"
#include "vanto/win32/Registry.h"
#include "vanto/win32/RegistryValueStore.h"

namespace writeoptions {

namespace {

using vanto::String;

// The filter's default of the option, 0 when it has none.
std::int32_t defaultOf(vorx::IOptionsFilter& filter, std::int32_t option) {
    std::int32_t value = 0;
    return filter.GetDefaultValue(option, &value) ? value : 0;
}

// Registry key names ignore case. Were two names that differ only in case treated as different,
// the move would copy a section onto itself and then remove it.
bool sameName(const String& a, const String& b) {
    return a.toLowerCase() == b.toLowerCase();
}

}  // namespace

SSettingsName discTypeSettingsName(std::int32_t discType) {
    return {getDiscTypeEnglishName(discType), getDiscTypeName(discType)};
}

// Returns true only when a section was really moved; nothing to move and a registry failure both
// give false.
bool moveTranslatedSection(CAppSettings& settings, const String& parent,
                           const SSettingsName& name) {
    if (name.translated.isEmpty() || sameName(name.english, name.translated)) {
        return false;
    }
    const auto parentKey = settings.GetSectionKey(settings.ProjectSection(parent));
    if (!parentKey) {
        return false;
    }
    vanto::win32::RegistryPath from = parentKey->path;
    from.push_back(name.translated);
    vanto::win32::RegistryPath to = parentKey->path;
    to.push_back(name.english);
    vanto::win32::CRegistry& registry = *parentKey->registry;
    try {
        if (!registry.keyExists(parentKey->root, from)) {
            return false;
        }
        registry.createKey(parentKey->root, to);
        for (const String& valueName : registry.valueNames(parentKey->root, from)) {
            // A value already stored under the English name wins; the old one is dropped with its
            // section.
            if (registry.queryValue(parentKey->root, to, valueName)) {
                continue;
            }
            if (const auto value = registry.queryValue(parentKey->root, from, valueName)) {
                registry.setValue(parentKey->root, to, valueName, *value);
            }
        }
        // Removed last: if a copy throws, the old section is still there and the next Load tries
        // again, skipping the values already copied.
        registry.removeKey(parentKey->root, from);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

String optionsSection(const String& insertSection, std::int32_t discType) {
    return insertSection + "\\" + getDiscTypeEnglishName(discType);
}

CWriteOptionSettings::CWriteOptionSettings(CAppSettings& settings, String insertSection)
    : m_settings(settings), m_insertSection(std::move(insertSection)) {}

void CWriteOptionSettings::Load(std::int32_t discType, vorx::IOptionsFilter* filter,
                                vorx::IOptions& options, vorx::IEnum* speeds) const {
    // Without a filter there is neither a default nor a test of the stored value, so the options
    // stay untouched.
    if (!filter) {
        return;
    }
    // Must come before the reads below, which look only under the English name.
    moveTranslatedSection(m_settings, m_insertSection, discTypeSettingsName(discType));
    const String section = optionsSection(m_insertSection, discType);
    for (const SOptionSetting& setting : kOptionSettings) {
        const std::int32_t fallback = defaultOf(*filter, setting.option);
        const std::int32_t stored =
            m_settings.GetProjectProfileInt(section, setting.valueName, fallback);
        // The -1 that Save writes for a default fails the first test, so the option takes the
        // default of the present filter, even if that differs from the one at saving time. A
        // stored value this filter does not allow is replaced in the same way.
        const bool usable = stored >= 0 && filter->IsValueAllowed(setting.option, stored);
        options.SetInt(setting.option, usable ? stored : fallback);
    }
    // Runs after the loop so that it works on the options just loaded.
    applyResolvedWriteSpeed(options, speeds, filter);
}

void CWriteOptionSettings::Save(std::int32_t discType, vorx::IOptionsFilter* filter,
                                vorx::IOptions& options, std::int32_t option,
                                vorx::IProject* project) const {
    if (!filter) {
        return;
    }
    const String section = optionsSection(m_insertSection, discType);
    for (const SOptionSetting& setting : kOptionSettings) {
        // An option above 0 limits the save to that one; 0 or less saves the whole table.
        if (option > 0 && setting.option != option) {
            continue;
        }
        const std::int32_t value = options.GetInt(setting.option);
        m_settings.WriteProjectProfileInt(section, setting.valueName,
                                          value == defaultOf(*filter, setting.option) ? -1 : value);
    }
    // Written on each save, whichever option was asked for.
    m_settings.WriteProjectProfileInt(section, kFinalizeValueName, FinalizeValue(project));
}

std::int32_t CWriteOptionSettings::FinalizeValue(vorx::IProject* project) {
    if (!project) {
        return 0;
    }
    const auto finalize = vorx::Ref<vorx::IFinalizeSetting>::adopt(project->GetFinalizeSetting());
    if (!finalize) {
        return 0;
    }
    // Asked before the value, so a finalize setting the program requires is stored as -1 and not
    // as the user's choice of 1 or 0.
    if (finalize->IsRequiredByProgram()) {
        return -1;
    }
    return finalize->GetValue() == 1 ? 1 : 0;
}

void loadOptionSettings(CKelvadApp& app, const String& insertSection, std::int32_t discType,
                        vorx::IOptionsFilter* filter, vorx::IEnum* speeds) {
    if (const auto& options = app.GetWriteOptions()) {
        CWriteOptionSettings(app.GetSettings(), insertSection)
            .Load(discType, filter, *options, speeds);
    }
}

void saveOptionSettings(CKelvadApp& app, const String& insertSection, std::int32_t discType,
                        vorx::IOptionsFilter* filter, std::int32_t option) {
    // The project reference is a temporary that lives until Save returns, so the raw pointer stays
    // valid during the call. Without a project the finalize value is saved as 0.
    if (const auto& options = app.GetWriteOptions()) {
        CWriteOptionSettings(app.GetSettings(), insertSection)
            .Save(discType, filter, *options, option, app.GetEngineProject().get());
    }
}

}  // namespace writeoptions
