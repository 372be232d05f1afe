#pragma once
// What the task menus ask of the program: the skin's menu looks and pictures, the main
// window, the map of animated items by menu id, the build's features and the facts the menu
// texts name. The application answers (CKelvadTaskMenuHost); tests give their own. GUI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelvad/skin/MenuSkinSettings.h"
#include "kelvad/startmenu/FontInfo.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class wxWindow;

namespace zub_manager2 {
class CZubInetManager;
}

class ITaskMenuHost {
public:
    virtual ~ITaskMenuHost() = default;

    // -- Skin --
    // The current skin's images folder and the default skin's, each with a trailing "/".
    virtual vanto::String GetSkinImagesFolder() = 0;
    // A margin set of a menu style (kinds 1-6 as the skin manager numbers them).
    virtual SSkinMargins GetMenuMargins(int style, int kind, const SSkinMargins& fallback) = 0;
    // The item image size of a menu style, pixels at 96 DPI.
    virtual std::int32_t GetMenuIconSize(int style) = 0;
    // A font of a menu style by text role and item state; empty when the skin has none.
    virtual vanto::P<diraredezu4::CFontInfo> GetMenuFont(int style, int role, int state) = 0;
    // The control skin's colours 2 and 33 (0x00BBGGRR); none without a control skin.
    virtual std::optional<std::uint32_t> GetControlSkinColour(int index) = 0;

    // -- Main window and the animated items --
    // The window that receives the menus' commands; null when there is none.
    virtual wxWindow* GetMainWindow() = 0;
    virtual void SetMenuItem(int menuId, const vanto::P<vanto::IBase>& item) = 0;
    virtual vanto::P<vanto::IBase> GetMenuItem(int menuId) = 0;
    // Whether the File command (Open, Save, Save As) can run now.
    virtual bool IsFileCommandAvailable(int command) = 0;

    // -- Menu content --
    virtual bool IsFeatureEnabled(std::uint32_t feature) = 0;
    // The singular name of medium 0 CD, 1 DVD, 2 Blu-ray.
    virtual vanto::String GetMediumTypeName(std::int32_t medium) = 0;
    // The disc types of the disc-writing engine and whether it can erase one.
    virtual std::vector<std::int32_t> GetSupportedDiscTypes() = 0;
    virtual bool IsDiscTypeEraseable(std::int32_t discType) = 0;
    // The text with the application's placeholders expanded.
    virtual vanto::String ExpandString(const vanto::String& text) = 0;
    // Whether the start found an audio output device (asked quietly).
    virtual bool HasAudioDevice() = 0;
    virtual bool HasHelpTopic(std::int32_t topic) = 0;
    // Integer settings of the program (the update check's flags).
    virtual std::int32_t GetProfileInt(const vanto::String& section, const vanto::String& name,
                                       std::int32_t defaultValue) = 0;
    virtual void WriteProfileInt(const vanto::String& section, const vanto::String& name,
                                 std::int32_t value) = 0;
    // The internet-services binding; null without one.
    virtual zub_manager2::CZubInetManager* GetInternetManager() = 0;
    // Errors while building menus go into the run report, never fatal.
    virtual void ReportException(const vanto::CException& exception) = 0;
    virtual void ReportError(const std::string& text) = 0;
};

// The host the task menus use: the installed one, else the application's while the running
// wx application is the program's; null otherwise.
ITaskMenuHost* getTaskMenuHost();
// Installs a host (null: back to the application's); the caller keeps it alive while installed.
void setTaskMenuHost(ITaskMenuHost* host);
