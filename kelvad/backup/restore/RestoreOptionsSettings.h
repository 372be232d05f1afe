#pragma once
// The restore's choices the options page remembers between runs, in the settings section
// "Options" of the current project type (the restore's while its flow runs): where the backup
// goes ("LocationSelection": 0 the items' original location, 1 a custom folder), the custom
// folder ("CustomLocation"), when existing files are overwritten ("OverwritePolicy": 0 never,
// 1 always, 2 only when older than their backup) and whether the user is asked before each
// overwrite ("AskBeforeOverwrite"). The status page reads the overwrite choices when it
// starts. Every call reads or writes the settings store at once; nothing is cached. GUI
// thread. Raises nothing (the store answers defaults when it cannot be read).

#include <cstdint>
#include <string>

class CAppSettings;

class CRestoreOptionsSettings {
public:
    static constexpr std::int32_t kOriginalLocation = 0;
    static constexpr std::int32_t kCustomLocation = 1;

    static constexpr std::int32_t kOverwriteNever = 0;
    static constexpr std::int32_t kOverwriteAlways = 1;
    static constexpr std::int32_t kOverwriteOlder = 2;

    explicit CRestoreOptionsSettings(CAppSettings& settings) : m_settings(settings) {}

    // The stored radio index; 0 by default.
    std::int32_t GetLocationSelection() const;
    void SetLocationSelection(std::int32_t selection);
    // The stored folder, or the fallback when none is stored.
    std::u16string GetCustomLocation(const std::u16string& fallback) const;
    void SetCustomLocation(const std::u16string& folder);
    // 0 (never) by default.
    std::int32_t GetOverwritePolicy() const;
    void SetOverwritePolicy(std::int32_t policy);
    // Not asked by default.
    bool GetAskBeforeOverwrite() const;
    void SetAskBeforeOverwrite(bool ask);

private:
    CAppSettings& m_settings;
};
