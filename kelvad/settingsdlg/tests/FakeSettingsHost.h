/*
 * Stands in for the application by keeping numbers and folders in two maps under case-folded
 * names, so that values seeded by a test and those set through the accessors meet in the same
 * entries. Number setters go through WriteProfileInt, which logs the key; the folder setters store
 * and log for themselves. Graphics and engine calls leave a line in a separate list. The feature
 * set decides what several accessors answer or store, so it has to be filled before the model
 * reads its offers.
 */
#pragma once
// An application for the general settings: its settings in memory (names without regard to
// case), the named accessors as the application defines them over those settings, and a record
// of every write, message and call.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelvad/settingsdlg/GeneralSettingsHost.h"
#include "kelvad/support/tests/SupportTestSupport.h"

namespace settings_test {

class FakeSettingsHost : public IGeneralSettingsHost {
public:
    struct Message {
        std::u16string text;
        unsigned style;
    };

    // Settings names as the application compares them: without regard to case.
    static std::u16string key(const std::u16string& section, const std::u16string& entry) {
        // Uses the folding of the support tests' fake, so both agree on names. A key looks like
        // "general/cachingfolderpath", and that is the form to expect in the write log.
        return support_test::FakeApp::settingKey(section, entry);
    }
    bool has(std::uint32_t bit) const { return features.count(bit) != 0; }

    bool IsFeatureEnabled(std::uint32_t bit) override { return has(bit); }
    int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                      int defaultValue) override {
        // A missing entry yields the caller's default and is not created. A test can therefore
        // pass -1 to tell a written 0 from an entry that was never written.
        const auto found = ints.find(key(section, entry));
        return found == ints.end() ? defaultValue : found->second;
    }
    bool WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                         int value) override {
        // The key is logged even when the value does not change, and the log does not hold the
        // value. Failure is never reported.
        ints[key(section, entry)] = value;
        writes.push_back(key(section, entry));
        return true;
    }

    std::u16string GetStoredTempFolder() override {
        const auto found = strings.find(key(u"General", u"CachingFolderPath"));
        return found == strings.end() ? defaultTempParent : found->second;
    }
    void ApplyTempFolder(const std::u16string& parent) override {
        std::u16string folder = parent;
        // One "/" is added if the parent lacks it, so "/a/temp" is stored as "/a/temp/"; an empty
        // parent becomes "/".
        if (folder.empty() || folder.back() != u'/') {
            folder += u'/';
        }
        strings[key(u"General", u"CachingFolderPath")] = folder;
        writes.push_back(key(u"General", u"CachingFolderPath"));
    }
    std::u16string GetSystemTempFolder() override { return systemTemp; }
    std::u16string GetInitialProjectFolder() override {
        const auto found = strings.find(key(u"General", u"InitialProjectDirectory"));
        return found == strings.end() ? desktop : found->second;
    }
    void SetInitialProjectFolder(const std::u16string& folder) override {
        // Unlike the temporary folder, this one is stored exactly as given, without an added
        // separator.
        strings[key(u"General", u"InitialProjectDirectory")] = folder;
        writes.push_back(key(u"General", u"InitialProjectDirectory"));
    }
    std::u16string GetDefaultProjectFolder() override { return desktop; }

    bool IsSoftwareRendererPresent() override { return softwareRenderer; }
    bool IsHardwareAccelerationOffered() override {
        // One of the four features is enough.
        return has(22) || has(23) || has(24) || has(54);
    }
    bool IsHardwareAccelerationEnabled() override {
        // Only 1 counts as on, and a missing entry counts as 1.
        return GetProfileInt(u"Graphics", u"HardwareAcceleration", 1) == 1;
    }
    void CheckGraphicsAdapter(bool quiet) override {
        calls.push_back(quiet ? "CheckGraphicsAdapter(quiet)" : "CheckGraphicsAdapter");
    }
    // Leaves a line in the calls and a key in the writes, since this call stores its own setting.
    // The quiet argument is not recorded.
    void ApplyHardwareAcceleration(bool enable, bool) override {
        calls.push_back(enable ? "ApplyHardwareAcceleration(1)" : "ApplyHardwareAcceleration(0)");
        WriteProfileInt(u"Graphics", u"HardwareAcceleration", enable ? 1 : 0);
    }
    // Only the call is recorded; the encoder entry itself is written by the model beforehand.
    void ApplyHardwareEncoderSetting(bool force) override {
        calls.push_back(force ? "ApplyHardwareEncoderSetting(force)"
                              : "ApplyHardwareEncoderSetting");
    }
    void SetEngineExtendedDriveSearch(bool on) override {
        calls.push_back(on ? "SetExtendedDriveSearch(1)" : "SetExtendedDriveSearch(0)");
    }

    // The same condition as the model's skinNotification offer; the two have to stay in step.
    bool skinNotificationOffered() const { return has(54) && (has(57) || has(58) || has(60)); }
    bool IsNewSkinNotificationEnabled() override {
        return skinNotificationOffered() && GetProfileInt(u"General", u"NewSkinNotification", 1);
    }
    void SetNewSkinNotification(bool on) override {
        // Without the offer the write is dropped, which lets the model call this setter
        // unconditionally.
        if (skinNotificationOffered()) {
            WriteProfileInt(u"General", u"NewSkinNotification", on ? 1 : 0);
        }
    }
    bool IsAutoSaveEnabled() override {
        // Tests the raw interval, not the clamped one: a stored 0 turns autosave off, although
        // GetAutoSaveInterval answers 1 for it.
        return has(61) && GetProfileInt(u"General", u"AutoSaveIntervall", 10) > 0 &&
               GetProfileInt(u"General", u"AutoSaveEnabled", 0) != 0;
    }
    int GetAutoSaveInterval() override {
        const int minutes = GetProfileInt(u"General", u"AutoSaveIntervall", 10);
        return minutes < 1 ? 1 : minutes > 30 ? 30 : minutes;
    }
    void SetAutoSave(bool enabled, int minutes) override {
        if (!has(61)) {
            return;
        }
        // Clamped before storing, so 45 is saved as 30. A call with feature 61 logs two keys, the
        // flag first.
        minutes = minutes < 1 ? 1 : minutes > 30 ? 30 : minutes;
        WriteProfileInt(u"General", u"AutoSaveEnabled", enabled && minutes > 0 ? 1 : 0);
        WriteProfileInt(u"General", u"AutoSaveIntervall", minutes);
    }
    int GetOpenFileDialogVersion() override {
        const int version = GetProfileInt(u"General", u"OpenFileDialogVersion", 2);
        // Negative numbers and those above 2 fall back to 2, while 0 is passed on; the model ticks
        // its box for 1 only.
        return version < 0 || version > 2 ? 2 : version;
    }
    void SetOpenFileDialogVersion(int version) override {
        WriteProfileInt(u"General", u"OpenFileDialogVersion", version);
    }
    bool ShouldEjectAfterWrite() override {
        // The section is spelt differently in the getter and the setter, but key() folds the case,
        // so both reach one entry.
        return GetProfileInt(u"Writeoptions", u"EjectCD", 1) == 1;
    }
    void SetEjectAfterWrite(bool eject) override {
        WriteProfileInt(u"WriteOptions", u"EjectCD", eject ? 1 : 0);
    }
    bool IsTrayCloseOnVerify() override {
        return GetProfileInt(u"General", u"TrayCloseOnVerify", 0) != 0;
    }
    void SetTrayCloseOnVerify(bool close) override {
        WriteProfileInt(u"General", u"TrayCloseOnVerify", close ? 1 : 0);
    }
    bool IsNotifyAfterShutdown() override {
        // Without feature 69 the answer is no, whatever is stored; the setter writes regardless of
        // the feature.
        return has(69) && GetProfileInt(u"Writeoptions", u"NotifyAfterShutdown", 1) != 0;
    }
    void SetNotifyAfterShutdown(bool notify) override {
        WriteProfileInt(u"WriteOptions", u"NotifyAfterShutdown", notify ? 1 : 0);
    }
    bool IsOldDvdModuleUsed() override {
        // Without feature 62 the old module counts as used. The model then loads the box as
        // ticked, and an untouched box shows no difference on OK, so no restart is advised.
        return !has(62) || GetProfileInt(u"General", u"UseOldDVDModule", 0) != 0;
    }
    void SetOldDvdModuleUsed(bool useOld) override {
        if (has(62)) {
            WriteProfileInt(u"General", u"UseOldDVDModule", useOld ? 1 : 0);
        }
    }

    int ShowMessageNoCaption(const std::u16string& text, unsigned style) override {
        messages.push_back({text, style});
        // Answers 1, the Win32 code of the OK button, as if the user had confirmed at once.
        return 1;
    }
    void ShowHelpTopic(const std::u16string& topic) override { helpTopics.push_back(topic); }
    void SkinDialog(wxWindow*, wxWindow*) override { calls.push_back("SkinDialog"); }

    std::set<std::uint32_t> features;
    bool softwareRenderer = false;
    std::map<std::u16string, int> ints;
    std::map<std::u16string, std::u16string> strings;
    // Folded keys in the order of the calls, repeats included. Values put straight into the maps
    // do not appear here.
    std::vector<std::u16string> writes;
    std::vector<std::string> calls;
    std::vector<Message> messages;
    std::vector<std::u16string> helpTopics;
    // These three end with "/", as the interface requires of folders it hands out.
    std::u16string defaultTempParent = u"/home/u/.cache/tarnwell/";
    std::u16string systemTemp = u"/tmp/";
    std::u16string desktop = u"/home/u/Desktop/";
};

// The folders the OK checks meet: "temp" and "projects" usable, "file.txt" a file.
inline void makeSettingsFolders(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "temp");
    std::filesystem::create_directories(root / "projects");
    // The unnamed stream is closed at the end of the statement, so the file is complete before a
    // test looks at it.
    std::ofstream(root / "file.txt") << "x";
}

}  // namespace settings_test
