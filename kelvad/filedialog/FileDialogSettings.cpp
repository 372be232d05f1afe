/*
 * Keeps the placement and first folder of a dialog per module key and holds the arithmetic for its
 * rectangles. A record starts from ForModule with unknown numbers, Load fills it from the host
 * before the dialog is shown, and Save writes it back afterwards. Load only replaces unusable
 * numbers; whether the rectangle still lies on a display is checked separately by fitToDisplays.
 */
#include "kelvad/filedialog/FileDialogSettings.h"

namespace kelvat {

namespace {
// A dialog that fits no display gets this size, in the middle of the primary work area.
constexpr int kFallbackWidth = 800;
constexpr int kFallbackHeight = 600;
}  // namespace

std::u16string SFileDialogSettings::SectionOf(const std::u16string& moduleKey) {
    return moduleKey.empty() ? std::u16string(u"SaveDialog") : u"SaveDialog_" + moduleKey;
}

SFileDialogSettings SFileDialogSettings::ForModule(const std::u16string& moduleKey,
                                                   const std::u16string& initialPath) {
    SFileDialogSettings settings;
    settings.section = SectionOf(moduleKey);
    settings.initialDirectory = initialPath;
    return settings;
}

void SFileDialogSettings::Load(IFileDialogHost& host) {
    // A folder given by the caller wins over the remembered one, but Save later stores it as the
    // remembered one unless the dialog has put another in its place.
    if (initialDirectory.empty()) {
        initialDirectory = host.GetInitialDirectory(section, u"");
    }
    posx = host.GetProjectProfileInt(section, u"posx", posx);
    posy = host.GetProjectProfileInt(section, u"posy", posy);
    width = host.GetProjectProfileInt(section, u"width", width);
    height = host.GetProjectProfileInt(section, u"height", height);
    // One unusable number discards all four, so a stored size is not combined with a computed
    // position.
    if (posy < 0 || posx < 0 || width < 1 || height < 1) {
        const SDisplayRect first = firstPlacement(host.GetMainWindowContentRect());
        posx = first.x;
        posy = first.y;
        width = first.width;
        height = first.height;
    }
}

void SFileDialogSettings::Save(IFileDialogHost& host) const {
    host.SetInitialDirectory(section, initialDirectory);
    host.WriteProjectProfileInt(section, u"posx", posx);
    host.WriteProjectProfileInt(section, u"posy", posy);
    host.WriteProjectProfileInt(section, u"width", width);
    host.WriteProjectProfileInt(section, u"height", height);
}

SDisplayRect firstPlacement(const SRect& content) {
    const int w = content.right - content.left;
    const int h = content.bottom - content.top;
    // The margins are cut to whole pixels and the remainder stays in the size: a content width of
    // 1005 gives a margin of 100 and a dialog width of 805.
    const int mx = static_cast<int>(w * 0.1);
    const int my = static_cast<int>(h * 0.1);
    return {content.left + mx, content.top + my, w - 2 * mx, h - 2 * my};
}

SDisplayRect fitToDisplays(const SDisplayRect& placement, const std::vector<SDisplayRect>& displays,
                           const SDisplayRect& primaryWorkArea) {
    for (const SDisplayRect& display : displays) {
        // The last pixel counts as inside: on a display 1920 wide starting at 0, a dialog 720 wide
        // fits at x 1200 (last pixel 1919) but not at 1201. One that spans two displays fits
        // neither and gets the fallback.
        if (display.x <= placement.x && display.y <= placement.y &&
            placement.x + placement.width - 1 <= display.x + display.width - 1 &&
            placement.y + placement.height - 1 <= display.y + display.height - 1) {
            return placement;
        }
    }
    return {primaryWorkArea.width / 2 - kFallbackWidth / 2,
            primaryWorkArea.height / 2 - kFallbackHeight / 2, kFallbackWidth, kFallbackHeight};
}

SRect contentRectOf(const SRect& window, int clientWidth, int clientHeight) {
    // The division drops an odd pixel. A window from 100, 50 to 1116, 850 with a client area of
    // 1000 x 740 has a border of 16 and gives left 116, top 90, right 1100 and bottom 834.
    const int border = 2 * (((window.right - window.left) - clientWidth) / 2);
    return {window.left + border, window.bottom - clientHeight - 20, window.left + clientWidth,
            window.bottom - border};
}

}  // namespace kelvat
