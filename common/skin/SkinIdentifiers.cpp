#include "common/skin/SkinIdentifiers.h"

#include <array>
#include <cstddef>

namespace vanto::gui {
namespace {

#define TW_SKIN_NAME(name) u## #name,

constexpr std::array kColorNames{TW_SKIN_COLORS(TW_SKIN_NAME)};
constexpr std::array kImageNames{TW_SKIN_IMAGES(TW_SKIN_NAME)};
constexpr std::array kSizeNames{TW_SKIN_SIZES(TW_SKIN_NAME)};
constexpr std::array kFontNames{TW_SKIN_FONTS(TW_SKIN_NAME)};

#undef TW_SKIN_NAME

static_assert(kColorNames.size() == kSkinColorCount);
static_assert(kImageNames.size() == kSkinImageCount);
static_assert(kSizeNames.size() == kSkinSizeCount);
static_assert(kFontNames.size() == kSkinFontCount);

template <class Names, class Identifier>
String nameOf(const Names& names, Identifier identifier) {
    const auto index = static_cast<std::int32_t>(identifier);
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        return String(null);
    }
    return String(names[static_cast<std::size_t>(index)]);
}

}  // namespace

String skinColorName(EColor color) {
    return nameOf(kColorNames, color);
}

String skinImageName(EImage image) {
    return nameOf(kImageNames, image);
}

String skinSizeName(ESize size) {
    return nameOf(kSizeNames, size);
}

String skinFontName(EFont font) {
    return nameOf(kFontNames, font);
}

}  // namespace vanto::gui
