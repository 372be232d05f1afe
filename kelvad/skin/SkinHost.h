#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the skins ask of the application beyond its settings and run report (which come
// through IAppServices): feature bits of the build, the path manager's folders, the start-up
// task, the wait window and the message box. Folders end with "/". GUI thread.
class ISkinHost {
public:
    virtual ~ISkinHost() = default;

    virtual bool IsFeatureEnabled(std::uint32_t bit) = 0;
    // The path manager's folder (module, folder number); a well-known file's full path where
    // the folder number names one.
    virtual std::u16string GetFolder(unsigned module, unsigned folder) = 0;
    // Waits for the application's start-up task (at most until it ends).
    virtual void WaitForStartupTask() = 0;
    // Prepares a module kind before its windows open (6: the image handlers of the dialogs).
    virtual void PrepareModule(int kind) = 0;
    // Runs the work on the GUI thread with the wait window shown at once with the text.
    virtual void RunWithWaitWindow(const std::u16string& text,
                                   const std::function<void()>& work) = 0;
    // Shows a framework error's message to the user (no caption).
    virtual void ShowError(const std::u16string& message) = 0;
};

// Feature bits the skins read.
inline constexpr std::uint32_t kFeatureSkinSelection = 54;
inline constexpr std::uint32_t kFeatureColorSkins = 55;
inline constexpr std::uint32_t kFeatureImageSkins = 56;
inline constexpr std::uint32_t kFeatureMakerSkins = 57;
inline constexpr std::uint32_t kFeatureForeignSkins = 58;
inline constexpr std::uint32_t kFeatureSkinExport = 59;
inline constexpr std::uint32_t kFeatureAnySkinVendor = 60;
