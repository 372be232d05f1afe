/*
 * Paints a fixed picture of three cards that exercises image scaling, translucency and text
 * drawing. The constructor prepares the skin and the fonts once; paint() then lays out the cards
 * and gives each one its frame before its contents. All steps share the colour, font and opacity
 * of the one IDraw, so each sets what it needs, and those that lower the opacity have it raised
 * again before opaque drawing follows. The skin is computed pixel by pixel, so no image has to be
 * loaded.
 */
#include "vanto/gui/win32/tests/ShowcaseScene.h"

#include <algorithm>
#include <cmath>

#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {

namespace {

constexpr CColor kPage = CColor::fromRGB(0xEE, 0xF0, 0xF3);
constexpr CColor kCard = CColor::fromRGB(0xFF, 0xFF, 0xFF);
constexpr CColor kCardEdge = CColor::fromRGB(0xD5, 0xD9, 0xE0);
constexpr CColor kInk = CColor::fromRGB(0x22, 0x2A, 0x35);
constexpr CColor kMuted = CColor::fromRGB(0x6B, 0x74, 0x80);
constexpr CColor kAccent = CColor::fromRGB(0x2F, 0x6D, 0xB5);
constexpr std::int32_t kSkinSize = 48;
// The margin is larger than the skin's corner radius of 11, so the whole curve lies inside the
// corner patches and is not stretched with the edges. Raise it along with the radius.
constexpr std::int32_t kSkinMargin = 14;
constexpr std::int32_t kPadding = 20;

// A button skin: a rounded rectangle with a soft vertical gradient, a darker rim and
// antialiased corners on transparent pixels.
P<CRGBAImage> makeSkin() {
    P<CRGBAImage> skin =
        newObject<CRGBAImage>(CSize{kSkinSize, kSkinSize}, CRGBAPixelFormat::bgra32());
    const double radius = 11.0;
    for (std::int32_t y = 0; y < kSkinSize; ++y) {
        for (std::int32_t x = 0; x < kSkinSize; ++x) {
            // The nearest point of an inner rectangle from 11 to 37 is found by clamping, and the
            // distance to it shapes the corner. Pixel (0, 0) is about 14.8 away and gets no
            // coverage; pixel (3, 3) is about 10.6 away and gets 0.89, an alpha of 227. Points
            // inside the rectangle have distance 0 and full coverage.
            const double cx = std::clamp(x + 0.5, radius, kSkinSize - radius);
            const double cy = std::clamp(y + 0.5, radius, kSkinSize - radius);
            const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
            // Along a straight edge the outermost pixel has distance 10.5 and belongs to the rim,
            // while the next has exactly 9.5 and does not, so the rim is one pixel wide there.
            const bool rim = distance > radius - 1.5;
            // Dividing by 47 rather than 48 lets the last row reach the bottom colour exactly.
            const double t = double(y) / (kSkinSize - 1);
            const auto mix = [t](double top, double bottom) {
                return static_cast<std::uint8_t>(top + (bottom - top) * t);
            };
            std::uint8_t* p = skin->getFirstRow() + y * skin->getStride() + x * 4;
            // The bytes are blue, green, red and alpha. The colour is not multiplied by the
            // coverage, so edge pixels keep the full rim colour and only their alpha falls.
            p[0] = rim ? 0x8A : mix(0xEA, 0xC6);
            p[1] = rim ? 0x4C : mix(0xA6, 0x78);
            p[2] = rim ? 0x1E : mix(0x5C, 0x2E);
            p[3] = static_cast<std::uint8_t>(coverage * 255.0);
        }
    }
    // The alpha bytes were written straight into the buffer, so this call has to come after the
    // last of them.
    skin->updateOpacity();
    return skin;
}

// All fonts of the scene come from the test family; only size and style differ between them.
P<IFont> font(std::int32_t size, std::int32_t style) {
    return getFontFactory()->createFont(String(testing::kTestFontFamily), size, style, 1, 0, 0);
}

}  // namespace

CShowcaseScene::CShowcaseScene()
    : m_skin(makeSkin()),
      m_title(font(20, 1)),
      m_body(font(17, 0)),
      m_label(font(16, 1)),
      m_large(font(40, 1)) {}

void CShowcaseScene::paint(IDraw& draw) const {
    // The caller may hand over a surface with another opacity still set.
    draw.setOpacity(1.0);
    draw.setTextColor(kPage);
    draw.fillRect({0, 0, kWidth, kHeight});
    // Four gaps of 20 leave 880 pixels, so a card is 293 wide after truncation. The third card
    // ends at 939, and the lost pixel widens the right margin to 21.
    const std::int32_t cardWidth = (kWidth - 4 * kPadding) / 3;
    const std::int32_t cardHeight = kHeight - 2 * kPadding;
    const CRect cards[] = {{kPadding, kPadding, cardWidth, cardHeight},
                           {2 * kPadding + cardWidth, kPadding, cardWidth, cardHeight},
                           {3 * kPadding + 2 * cardWidth, kPadding, cardWidth, cardHeight}};
    paintCard(draw, cards[0], "Nine-patch skins");
    paintSkins(draw, cards[0]);
    paintCard(draw, cards[1], "Translucency");
    paintTranslucency(draw, cards[1]);
    paintCard(draw, cards[2], "Text");
    paintText(draw, cards[2]);
}

void CShowcaseScene::paintCard(IDraw& draw, const CRect& card, const char* title) const {
    draw.setOpacity(1.0);
    draw.setTextColor(kCard);
    draw.fillRect(card);
    draw.setTextColor(kCardEdge);
    draw.drawRect(card);
    draw.setTextColor(kAccent);
    // Drawn after the outline, so the strip covers the card's top edge.
    draw.fillRect({card.x, card.y, card.width, 4});
    draw.setFont(m_title.get());
    draw.setTextColor(kInk);
    draw.drawText({card.x + kPadding, card.y + kPadding}, String(title));
}

void CShowcaseScene::paintSkins(IDraw& draw, const CRect& area) const {
    const P<CImagePainter> painter = newObject<CImagePainter>();
    const CRect margins{kSkinMargin, kSkinMargin, kSkinMargin, kSkinMargin};
    struct Button {
        CSize size;
        const char* label;
    };
    const Button buttons[] = {{{120, 36}, "Small"}, {{190, 48}, "Medium"}, {{260, 64}, "Large"}};
    // The y coordinate runs down the card: the buttons start at 90, 144 and 210, and the caption
    // follows from 292.
    std::int32_t y = area.y + 70;
    draw.setFont(m_label.get());
    for (const Button& button : buttons) {
        const CRect target{area.x + kPadding, y, button.size.width, button.size.height};
        painter->drawNinePatch(draw, target, *m_skin, margins);
        draw.setTextColor(CColor::fromRGB(0xFF, 0xFF, 0xFF));
        draw.drawTextAligned(target, String(button.label), 0.5, 0.5, true);
        y += button.size.height + 18;
    }
    draw.setTextColor(kMuted);
    draw.setFont(m_body.get());
    draw.drawText({area.x + kPadding, y + 6}, String("The same skin at 144 DPI"));
    // The pinned DPI stays in force after the call, so it covers just the scaled skin and is set
    // back before the label is drawn.
    testing::pinTestDpi(144);
    const CRect target{area.x + kPadding, y + 34, 260, 72};
    painter->drawNinePatchForDpi(draw, target, *m_skin, margins);
    testing::pinTestDpi(testing::kTestDpi);
    draw.setTextColor(CColor::fromRGB(0xFF, 0xFF, 0xFF));
    draw.setFont(m_label.get());
    draw.drawTextAligned(target, String("144 DPI"), 0.5, 0.5, true);

    draw.setFont(m_body.get());
    draw.setTextColor(kMuted);
    // The note takes the space left in the card: the target ends at 398, so the note runs from 422
    // for 82 pixels and stops 16 above the card's bottom edge.
    const CRect note{area.x + kPadding, target.y + target.height + 24, area.width - 2 * kPadding,
                     area.y + area.height - target.y - target.height - 40};
    draw.drawTextBlock(note,
                       String("Corners keep their size, edges stretch along one axis and the "
                              "centre along both."),
                       0.0, 0.0, true, nullptr, 1.2);
}

void CShowcaseScene::paintTranslucency(IDraw& draw, const CRect& area) const {
    const CRect board{area.x + kPadding, area.y + 64, area.width - 2 * kPadding, 230};
    constexpr std::int32_t kCell = 10;
    for (std::int32_t y = 0; y < board.height; y += kCell) {
        for (std::int32_t x = 0; x < board.width; x += kCell) {
            // The cell at (10, 0) gives 1 and is dark, the one at (10, 10) gives 2 and is light.
            // With a board 253 wide, the last column is cut to 3 pixels so it does not spill over.
            const bool dark = ((x + y) / kCell) % 2 == 1;
            draw.setTextColor(dark ? CColor::fromRGB(0xDD, 0xE1, 0xE6) : kCard);
            draw.fillRect({board.x + x, board.y + y, std::min(kCell, board.width - x),
                           std::min(kCell, board.height - y)});
        }
    }
    draw.pushClipRect(board);
    // The centres are less than one diameter apart, so all three circles overlap around the middle
    // and each later one blends over the earlier ones.
    const std::int32_t d = 120;
    const std::int32_t cx = board.x + board.width / 2;
    const std::int32_t cy = board.y + board.height / 2;
    const struct {
        CColor colour;
        std::int32_t dx;
        std::int32_t dy;
    } circles[] = {{CColor::fromRGB(0xE5, 0x3E, 0x3E), -34, -26},
                   {CColor::fromRGB(0x2F, 0xA8, 0x4F), 34, -26},
                   {CColor::fromRGB(0x2F, 0x6D, 0xB5), 0, 30}};
    draw.setOpacity(0.55);
    for (const auto& circle : circles) {
        draw.setTextColor(circle.colour);
        draw.fillEllipse({cx + circle.dx - d / 2, cy + circle.dy - d / 2, d, d});
    }
    draw.popClipRect();
    // A translucent pass ends under the clip it began with.
    draw.flush();

    draw.setFont(m_body.get());
    std::int32_t y = board.y + board.height + 24;
    const double steps[] = {0.2, 0.4, 0.6, 0.8, 1.0};
    for (const double opacity : steps) {
        // Only the bar is translucent. The opacity returns to 1.0 before the label, which also
        // leaves it full after the last step.
        draw.setOpacity(opacity);
        draw.setTextColor(kAccent);
        draw.fillRect({board.x + 56, y, board.width - 56, 22});
        draw.setOpacity(1.0);
        draw.setTextColor(kMuted);
        // The cast truncates, so a new step has to give a whole number when multiplied: 0.6 gives
        // 60, but 0.29 would show as 28%.
        draw.drawTextAligned({board.x, y, 48, 22},
                             String::fromInt(static_cast<std::int32_t>(opacity * 100)) + "%", 1.0,
                             0.5, false);
        y += 30;
    }
}

void CShowcaseScene::paintText(IDraw& draw, const CRect& area) const {
    const std::int32_t left = area.x + kPadding;
    const std::int32_t width = area.width - 2 * kPadding;
    draw.setFont(m_body.get());
    draw.setTextColor(kInk);
    const String paragraph(
        "Text blocks wrap at word boundaries to the width they are given, line by line, and "
        "keep their alignment inside the block.");
    // Measuring must use the same font, width and line factor as the drawing below, because
    // everything further down is placed by this height.
    const CSize block = draw.measureTextBlock(paragraph, width, nullptr, nullptr, 1.2);
    draw.drawTextBlock({left, area.y + 64, width, block.height}, paragraph, 0.0, 0.0, true, nullptr,
                       1.2);
    std::int32_t y = area.y + 72 + block.height;

    draw.setTextColor(kCardEdge);
    draw.drawLine({left, y}, {left + width - 1, y});
    y += 14;
    draw.setTextColor(kMuted);
    const String longName("A_very_long_file_name_of_a_disc_image_2026.iso");
    // The text is shortened to fit the width in the current font, so the body font has to be set
    // by now.
    draw.drawText({left, y}, draw.ellipsizeText(longName, width));
    y += 34;
    draw.setTextColor(kInk);
    draw.drawTextAligned({left, y, width, 24}, String("Centred in its box"), 0.5, 0.5, true);
    draw.setTextColor(kCardEdge);
    draw.drawRect({left, y, width, 24});
    y += 44;

    draw.setFont(m_large.get());
    const double opacities[] = {1.0, 0.6, 0.3};
    for (const double opacity : opacities) {
        draw.setOpacity(opacity);
        draw.setTextColor(kAccent);
        draw.drawText({left, y}, String("Opacity"));
        draw.setOpacity(1.0);
        draw.setFont(m_body.get());
        draw.setTextColor(kMuted);
        draw.drawTextAligned({left, y, width, 48},
                             String::fromInt(static_cast<std::int32_t>(opacity * 100)) + "%", 1.0,
                             0.5, false);
        // The percentage switched to the body font; the next word needs the large one again.
        draw.setFont(m_large.get());
        y += 52;
    }
}

}  // namespace vanto::gui::win32
