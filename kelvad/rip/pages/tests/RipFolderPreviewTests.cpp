// What the folder preview draws, measured with a font of 10 x 20 pixels per character: the
// folder with the first file on one line, the files below the folder's last separator, the
// overflow line, and the folder cut from its end when the names would not fit.
#include <gtest/gtest.h>

#include "kelvad/rip/pages/RipFolderPreview.h"

namespace {

using namespace ripfolderpreview;

SRipSize fixed(const std::u16string& text) {
    return {static_cast<std::int32_t>(text.size()) * 10, 20};
}

std::vector<std::u16string> texts(const std::vector<SDrawnText>& drawn) {
    std::vector<std::u16string> out;
    for (const SDrawnText& line : drawn) {
        out.push_back(line.text);
    }
    return out;
}

TEST(RipFolderPreview, TheFolderWithTheFirstFileThenTheFilesUnderItsLastSeparator) {
    const std::vector<STrackName> tracks = {
        {true, u"01 One"}, {false, u"02 Two"}, {true, u"03 Three"}, {true, u"04 Four"}};
    const auto drawn = planPreview(600, 400, u"Band/Album/", u".flac", tracks, fixed);
    EXPECT_EQ(texts(drawn),
              (std::vector<std::u16string>{u"Band \\ Album \\ ", u"01 One.flac",
                                           u" \\ 03 Three.flac", u" \\ 04 Four.flac"}));
    // "Band \ Album \ " is 15 characters; the separator " \ " 3.
    EXPECT_EQ(drawn[0].rect, (SRipRect{0, 0, 600, 400}));
    EXPECT_EQ(drawn[1].rect, (SRipRect{150, 0, 450, 400}));
    EXPECT_EQ(drawn[2].rect, (SRipRect{120, 20, 480, 380}));
    EXPECT_EQ(drawn[3].rect, (SRipRect{120, 40, 480, 360}));
}

TEST(RipFolderPreview, EdgeCasesOfTracksAndRoom) {
    // No selected track: only the folder.
    EXPECT_EQ(texts(planPreview(600, 400, u"Album/", u".mp3", {{false, u"01"}}, fixed)),
              (std::vector<std::u16string>{u"Album \\ "}));
    // One selected track, no folder: the file alone, and the next files without separator.
    EXPECT_EQ(texts(planPreview(600, 400, u"", u".mp3", {{true, u"01"}, {true, u"02"}}, fixed)),
              (std::vector<std::u16string>{u"01.mp3", u"02.mp3"}));
    // Room for fewer lines than tracks: the overflow line ends the list once no more than 2.2
    // line heights (44 pixels) are left.
    std::vector<STrackName> many;
    for (int i = 1; i <= 9; ++i) {
        many.push_back({true, u"Track " + std::u16string(1, static_cast<char16_t>(u'0' + i))});
    }
    const auto drawn = planPreview(600, 100, u"A/", u".ogg", many, fixed);
    EXPECT_EQ(texts(drawn),
              (std::vector<std::u16string>{u"A \\ ", u"Track 1.ogg", u" \\ Track 2.ogg",
                                           u" \\ Track 3.ogg", u" \\ ..."}));
    EXPECT_EQ(drawn.back().rect.y, 60);
}

TEST(RipFolderPreview, ATooWideFolderIsCutFromItsEnd) {
    // Widest name 10 characters, extension 4: 140 pixels, so the folder gets 600 - 145.
    const std::u16string folder = u"A very long artist name/An even longer album title here/";
    const auto drawn = planPreview(600, 400, folder, u".wav", {{true, u"0123456789"}}, fixed);
    ASSERT_EQ(drawn.size(), 2u);
    const std::u16string shown = drawn[0].text;
    EXPECT_EQ(shown.substr(shown.size() - 5), u".. \\ ");
    EXPECT_LE(fixed(shown).width, 455);
    EXPECT_GT(fixed(shown).width, 445);
    EXPECT_EQ(shown.substr(0, 10), u"A very lon");
    EXPECT_EQ(drawn[1].rect.x, fixed(shown).width);
    // Nothing left of the text but the mark when even that is too wide.
    EXPECT_EQ(shortenPath(u"abcdefgh", 10, fixed), u".. \\ ");
    EXPECT_EQ(shortenPath(u"abc", 1000, fixed), u".. \\ ");
    EXPECT_EQ(shortenPath(u"abcdefgh", 1000, fixed), u"abc.. \\ ");
}

}  // namespace
