// The medium text of the insert windows wraps at blanks and after the folders of a file name,
// so a long path never widens the window.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/taskpages/MediumTextWrap.h"

namespace {

// Ten pixels per unit: the width of a text is its length.
int tenPerUnit(std::u16string_view text) {
    return static_cast<int>(text.size()) * 10;
}

TEST(MediumTextWrap, LinesEndAtBlanksAndAfterPathSeparators) {
    const struct {
        std::u16string text;
        int width;
        std::u16string wrapped;
    } cases[] = {
        // Fits: unchanged.
        {u"Insert part 2.", 200, u"Insert part 2."},
        // Blanks break as before; the blanks at a line's end go.
        {u"Insert the disc  with part 2.", 120, u"Insert the\ndisc  with\npart 2."},
        // A path without blanks wraps after its separators, each separator kept on the line
        // it ends.
        {u"/home/ann/Backups/Photos.zubbak", 120, u"/home/ann/\nBackups/\nPhotos.zubbak"},
        {u"C:\\Users\\ann\\Home.zubbak", 100, u"C:\\Users\\\nann\\\nHome.zubbak"},
        // Text, blanks and a path together.
        {u"Please insert /media/disc/Home.002.zubbak now.", 200,
         u"Please insert\n/media/disc/\nHome.002.zubbak now."},
        // A piece wider than the room gets a line of its own, the text goes on after it.
        {u"a averyveryverylongname b", 80, u"a\naveryveryverylongname\nb"},
        // The text's own line breaks stay; "\r\n" becomes "\n".
        {u"First line\r\n/a/b/c", 60, u"First\nline\n/a/b/c"},
        {u"one\n\ntwo", 200, u"one\n\ntwo"},
        // No room given: only the text's own line breaks.
        {u"/home/ann/Backups/Photos.zubbak  \nx", 0, u"/home/ann/Backups/Photos.zubbak\nx"},
        {u"", 100, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(WrapMediumText(c.text, c.width, tenPerUnit), c.wrapped);
    }
}

}  // namespace
