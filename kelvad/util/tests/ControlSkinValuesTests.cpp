/*
 * Checks that a missing skin, an index out of range, an exception from the skin and an empty font
 * all end as an empty optional. The stub skin answers with one real colour and one real font, so
 * that a found value can be told from an absent one.
 */
#include "kelvad/util/ControlSkinValues.h"

#include <gtest/gtest.h>

#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"

namespace {

// A control skin that defines colour 2 and font 1 only.
class CPartialSkin : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    std::uint32_t getColor(vanto::gui::EColor color) override {
        // Other colours throw, while other fonts below come back default-built, so the test meets
        // both ways in which a skin can lack a value.
        if (color != vanto::gui::EColor::FormBackground) {
            throw vanto::CException(vanto::String("no such colour"), vanto::String("skin"));
        }
        return 0x00F7F5F4;
    }
    vanto::gui::SSkinImage getImage(vanto::gui::EImage) override { return {}; }
    std::int32_t getSize(vanto::gui::ESize) override { return 0; }
    vanto::gui::SSkinFont getFont(vanto::gui::EFont font) override {
        if (font == vanto::gui::EFont::FormHeadline) {
            return {vanto::String("DejaVu Sans"), 12, true, false, false};
        }
        return {};
    }
    vanto::P<vanto::IURI> openResource(const vanto::String&, const vanto::String&) override {
        return {};
    }
};

TEST(ControlSkinValues, OnlyWhatTheSkinDefinesIsThere) {
    const auto skin = vanto::newObject<CPartialSkin>();
    EXPECT_EQ(controlSkinColour(skin.get(), 2), 0x00F7F5F4u);
    EXPECT_FALSE(controlSkinColour(skin.get(), 0));
    // This index and the next one lie just outside the valid range, one on each side.
    EXPECT_FALSE(controlSkinColour(skin.get(), -1));
    EXPECT_FALSE(controlSkinColour(skin.get(), vanto::gui::kSkinColorCount));
    EXPECT_FALSE(controlSkinColour(nullptr, 2));
    const std::optional<vanto::gui::SSkinFont> headline = controlSkinFont(skin.get(), 1);
    ASSERT_TRUE(headline);
    EXPECT_EQ(headline->size, 12);
    EXPECT_TRUE(headline->bold);
    EXPECT_FALSE(controlSkinFont(skin.get(), 0)) << "an empty font is none";
    EXPECT_FALSE(controlSkinFont(nullptr, 1));
}

}  // namespace
