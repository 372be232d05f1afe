// File-type entries: their wildcards, extension matching and the lists the dialogs join.
#include <gtest/gtest.h>

#include "kelvad/taskpages/FileTypeEntries.h"

namespace {

using vanto::String;

// Checks how a file-type entry turns its list of extensions into texts, how an extension is
// matched against one entry or a whole list, and how one list is appended to another. The tests
// build their entries themselves and share no state. Results go through s, so expectations are
// plain literals and a failure prints readable text.
std::string s(const String& text) {
    return text.toStdString();
}

TEST(FileTypeEntries, TextsOfTheExtensions) {
    struct SCase {
        std::vector<String> extensions;
        const char* first;
        const char* firstWildcard;
        const char* wildcards;
    };
    // An entry without extensions answers empty texts, not a lone "*", and the tag is 0 when none
    // is given.
    const SCase cases[] = {
        {{String(u".cue"), String(u".bin")}, ".cue", "*.cue", "*.cue;*.bin"},
        {{String(u".iso")}, ".iso", "*.iso", "*.iso"},
        {{}, "", "", ""},
    };
    for (const SCase& c : cases) {
        const CFileTypeEntry entry(String(u"Disc Files"), c.extensions);
        EXPECT_EQ(s(entry.GetFirstExtension()), c.first);
        EXPECT_EQ(s(entry.GetFirstWildcard()), c.firstWildcard);
        EXPECT_EQ(s(entry.GetWildcards()), c.wildcards);
        EXPECT_EQ(entry.GetTag(), 0);
    }
    EXPECT_EQ(s(makeAllFilesEntry().GetWildcards()), "*.*");
    EXPECT_EQ(s(makeAllFilesEntry().GetName()), "All Files");
}

TEST(FileTypeEntries, ExtensionsMatchWithoutRegardToCase) {
    const CFileTypeEntry iso(String(u"Disc ISO Files"), String(u".iso"));
    const CFileTypeEntry cue(String(u"Disc CUE Files"), {String(u".cue"), String(u".bin")});
    struct SCase {
        const char16_t* extension;
        bool iso;
        bool list;
    };
    // ".Bin" belongs only to the second extension of cue, so it separates the two calls: false for
    // iso alone, true for the list.
    const FileTypeEntries list{cue, iso};
    // The whole extension is compared, dot included: "iso" lacks the dot, ".is" is a mere
    // beginning, and an empty text matches nothing.
    for (const SCase c :
         {SCase{u".ISO", true, true}, SCase{u".iso", true, true}, SCase{u".Bin", false, true},
          SCase{u"iso", false, false}, SCase{u".is", false, false}, SCase{u"", false, false}}) {
        EXPECT_EQ(iso.HasExtension(String(c.extension)), c.iso) << s(String(c.extension));
        EXPECT_EQ(anyFileTypeHasExtension(list, String(c.extension)), c.list)
            << s(String(c.extension));
    }
    EXPECT_FALSE(anyFileTypeHasExtension({}, String(u".iso")));
}

TEST(FileTypeEntries, ListsAreJoinedAsCopies) {
    FileTypeEntries list{CFileTypeEntry(String(u"Zubdisc Files"), String(u".zubdisc"))};
    FileTypeEntries other{CFileTypeEntry(String(u"Disc ISO Files"), String(u".iso"), 7)};
    appendFileTypes(list, other);
    appendFileTypes(list, {});
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(s(list[1].GetName()), "Disc ISO Files");
    EXPECT_EQ(list[1].GetTag(), 7);
    // Overwriting the source after the join must leave list[1] as it was, which a list of
    // references would not.
    other[0] = list[0];
    EXPECT_EQ(s(list[1].GetName()), "Disc ISO Files");
    EXPECT_EQ(s(other[0].GetWildcards()), "*.zubdisc");
    const kelvat::SFileType type = list[1].ToFileType();
    EXPECT_EQ(s(type.description), "Disc ISO Files");
    ASSERT_EQ(type.extensions.size(), 1U);
    EXPECT_EQ(s(type.extensions[0]), ".iso");
}

}  // namespace
