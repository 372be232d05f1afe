#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/String.h"

// What the actions at the end of a write ask of the program: its features and settings, the
// desktop's notification area, the sound player, the shut-down question and the machine's
// power-off. The application's own host reaches the desktop; tests record. GUI thread.
class IAfterWriteHost {
public:
    virtual ~IAfterWriteHost() = default;

    virtual bool IsFeatureEnabled(std::uint32_t feature) const = 0;
    // The after-write settings as the global options provider answers them.
    virtual bool GetSoundAfterBurn(vanto::String& file) = 0;
    virtual bool GetShutDownAfterBurn() const = 0;
    // "Writeoptions"/"NotifyAfterShutdown".
    virtual bool GetNotifyAfterShutdown() const = 0;
    virtual bool IsWritingToImage() const = 0;
    // True when one of the program's windows is the one the user works in.
    virtual bool IsProgramInForeground() const = 0;
    virtual void ShowNotification(const vanto::String& message) = 0;
    virtual void PlaySound(const vanto::String& file) = 0;
    // The shut-down question with its countdown; true when the machine is to go off.
    virtual bool AskShutDown() = 0;
    // Shows the message once the user is back after the power-off.
    virtual void NotifyAfterRestart(const vanto::String& message) = 0;
    // 0 when the system took the power-off request, else its error code.
    virtual int PowerOff() = 0;
    virtual void Log(const std::string& text) = 0;
    // Ends the main window's run with the result.
    virtual void EndMainWindow(int result) = 0;
};

// The features the actions ask.
inline constexpr std::uint32_t kFeatureAfterWriteNotification = 69;

// The main window's result after an accepted power-off (the Exit command).
inline constexpr int kPowerOffWindowResult = 1009;

// The actions at the end of a write, in order: the notification of the message when the
// program is in the background (and the caller allows it), the sound, and unless an image was
// written the shut-down question and the power-off. False when the shut-down question was
// shown, else true. A refused power-off is logged ("shutDown - error in exitwindowsex: %d")
// and the program goes on.
bool runAfterWriteActions(IAfterWriteHost& host, bool notifyWhenInBackground,
                          const vanto::String& message);
