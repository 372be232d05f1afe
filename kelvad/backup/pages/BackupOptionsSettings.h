#pragma once
// The backup options the page remembers between runs, in the settings section "BackupOptions"
// of the current project type: where the backup goes ("BackupLocationType": 0 discs, 1 a
// folder), the last target path ("CustomLocation"; only its folder is used again), the
// compression and password check boxes ("Compression", "Password") and the split size in KiB
// ("SplitSize", -1 automatic). The password itself is never stored: only whether one is asked
// for. Every call reads or writes the settings store at once; nothing is cached. GUI thread.
// Raises nothing (the store answers defaults when it cannot be read).

#include <cstdint>
#include <string>

class CAppSettings;

class CBackupOptionsSettings {
public:
    explicit CBackupOptionsSettings(CAppSettings& settings) : m_settings(settings) {}

    // True for the folder target: any stored type but 0 (discs, the default).
    bool IsFolderTarget() const;
    void SetFolderTarget(bool folder);
    // The stored location, or the fallback when none is stored.
    std::u16string GetCustomLocation(const std::u16string& fallback) const;
    void SetCustomLocation(const std::u16string& location);
    // Checked by default.
    bool GetCompression() const;
    void SetCompression(bool on);
    // Unchecked by default.
    bool GetUsePassword() const;
    void SetUsePassword(bool on);
    // KiB; -1 (automatic) by default.
    std::int32_t GetSplitSize() const;
    void SetSplitSize(std::int32_t kib);

private:
    CAppSettings& m_settings;
};
