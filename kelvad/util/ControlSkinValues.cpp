#include "kelvad/util/ControlSkinValues.h"

#include "vanto/core/Exception.h"

std::optional<std::uint32_t> controlSkinColour(vanto::gui::IBaseSkinProvider* skin, int index) {
    if (skin == nullptr || index < 0 || index >= vanto::gui::kSkinColorCount) {
        return std::nullopt;
    }
    try {
        return skin->getColor(static_cast<vanto::gui::EColor>(index));
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
}

std::optional<vanto::gui::SSkinFont> controlSkinFont(vanto::gui::IBaseSkinProvider* skin,
                                                     int index) {
    if (skin == nullptr || index < 0 || index >= vanto::gui::kSkinFontCount) {
        return std::nullopt;
    }
    try {
        const vanto::gui::SSkinFont font = skin->getFont(static_cast<vanto::gui::EFont>(index));
        return font.isEmpty() ? std::nullopt : std::optional(font);
    } catch (const vanto::CException&) {
        return std::nullopt;
    }
}
