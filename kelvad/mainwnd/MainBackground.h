#pragma once
// The main window's own background: the skin's control colour with the footer pictures along
// the bottom edge, composed for the client size. The task pages and the painted controls draw
// the part of it that lies under them.

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

// The footer pictures, each may be missing; "footer", "footer_layer3" and the start page's
// left-menu strip come from one skin.
struct SFooterImages {
    vanto::P<vanto::gui::IImage> pages;
    vanto::P<vanto::gui::IImage> footer;
    vanto::P<vanto::gui::IImage> layer3;
    vanto::P<vanto::gui::IImage> leftMenu;
};

// The footer pictures of the current skin (the pages' footer may come from the default skin).
SFooterImages loadFooterImages(const std::u16string& skinFolder,
                               const std::u16string& defaultSkinFolder);

struct SMainBackgroundState {
    // 0x00BBGGRR.
    std::uint32_t colour = 0;
    // Where the first page's client area ends, from the client's top; 0 without one.
    std::int32_t pageBottom = 0;
    // -1 without a page, 0 the start page.
    std::int32_t currentIndex = -1;
    std::int32_t dpi = 96;

    bool operator==(const SMainBackgroundState&) const = default;
};

// The footer's height of a picture: what the page leaves free below it, else the picture's own.
std::int32_t footerHeight(std::int32_t clientHeight, std::int32_t pageBottom,
                          std::int32_t imageHeight);

// Null for an empty client area.
vanto::P<vanto::gui::IImage> composeMainBackground(const SFooterImages& images, vanto::CSize client,
                                                   const SMainBackgroundState& state);
