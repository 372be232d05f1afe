#pragma once
// What the skinned controls of the main program ask of the application: the values of the
// current skin that the skin manager serves (title-bar colours, wizard-step metrics, the menu
// fonts), the optional control skin's colours and fonts, and the skins folder. The
// application registers itself with setControlsHost while it lives; tests register a fake.
// Without a host the controls draw with the defaults each operation names. GUI thread.

#include <cstdint>
#include <optional>
#include <string>

#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// A font of the control skin: face, size in points and style.
struct SSkinFontDescription {
    vanto::String face;
    std::int32_t points = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class IControlsHost {
public:
    virtual ~IControlsHost() = default;

    // The main program's skins folder with a trailing "/" (the default skin lives in its
    // "default/").
    virtual std::u16string GetSkinsFolder() = 0;
    // The images folder of the current skin with a trailing "/".
    virtual std::u16string GetSkinImagesFolder() = 0;
    // The current skin's own folder (where its skin.xml lies) with a trailing "/"; by default
    // the folder above the images folder.
    virtual std::u16string GetSkinFolder();
    // Title-bar colour (0x00BBGGRR) of the current skin: 0 title, 1 title halo (magenta: no
    // halo), 2 wizard step label, 3 label of a reached step.
    virtual std::uint32_t GetTitlebarColor(int index) = 0;
    // Pixels by which neighbouring wizard step images overlap.
    virtual std::int32_t GetStepOverlap() = 0;
    // The nine-patch margins of the wizard step images.
    virtual diraredezu4::SImageMargins GetStepMargins() = 0;
    // The font entry of a menu style (3 the burger menu), text role and item state; null when
    // the skin has none.
    virtual vanto::P<diraredezu4::CFontInfo> GetMenuFontInfo(int menuStyle, int role,
                                                             int state) = 0;
    // The control skin's colour or font of the index; none without a control skin.
    virtual std::optional<std::uint32_t> GetControlSkinColour(int index) = 0;
    virtual std::optional<SSkinFontDescription> GetControlSkinFont(int index) = 0;
};

IControlsHost* getControlsHost();
void setControlsHost(IControlsHost* host);
