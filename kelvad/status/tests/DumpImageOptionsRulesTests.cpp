// The image options page's window-free rules: paths split at "/" only, extensions replaced and
// found, the other file of a pair format, file names refused, the default path, the formats'
// own labels and the capacities per disc group that the size restriction offers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/status/DumpImageOptionsRules.h"

namespace {

using namespace dumpimage;

// Copies each UTF-16 unit into one char, which gives the right text for ASCII only. That is enough
// here, since the result only labels failing cases.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

TEST(DumpImageOptionsRules, SplitsPathsAtTheLastSlashOnly) {
    struct SCase {
        std::u16string path;
        std::u16string folder;
        std::u16string name;
        std::u16string extension;
    };
    // The folder keeps its closing slash, so folder and name joined give the path back:
    // "/srv/a.b/" and "image" make "/srv/a.b/image". The extension includes its dot. A name such
    // as ".iso" counts as both name and extension, so splitting alone does not refuse it.
    const SCase cases[] = {
        {u"/home/u/Documents/mydiscimage.iso", u"/home/u/Documents/", u"mydiscimage.iso", u".iso"},
        {u"/srv/a.b/image", u"/srv/a.b/", u"image", u""},
        {u"/srv/images/.iso", u"/srv/images/", u".iso", u".iso"},
        {u"image.cue", u"", u"image.cue", u".cue"},
        // A backslash is part of a file name here.
        {u"/tmp/x\\y.bin", u"/tmp/", u"x\\y.bin", u".bin"},
        {u"/tmp/dir/", u"/tmp/dir/", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const SCase& c : cases) {
        const SPathParts parts = splitImagePath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << narrow(c.path);
        EXPECT_EQ(parts.name, c.name) << narrow(c.path);
        // The extension is taken from the whole path, not from the split name, so the row with
        // "a.b" shows that a dot before the last slash does not count.
        EXPECT_EQ(imageExtension(c.path), c.extension) << narrow(c.path);
    }
}

TEST(DumpImageOptionsRules, ReplacesOrAppendsTheExtension) {
    struct SCase {
        std::u16string path;
        std::u16string extension;
        std::u16string result;
    };
    // Only the last extension gives way: "disc.tar.ISO" becomes "disc.tar.zubdisc". An empty path
    // yields the bare extension, a name that isValidImageName refuses.
    const SCase cases[] = {
        {u"/tmp/disc.iso", u".cue", u"/tmp/disc.cue"},
        {u"/tmp/disc", u".iso", u"/tmp/disc.iso"},
        {u"/tmp/my.folder/disc", u".iso", u"/tmp/my.folder/disc.iso"},
        {u"/tmp/disc.tar.ISO", u".zubdisc", u"/tmp/disc.tar.zubdisc"},
        {u"", u".iso", u".iso"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(withExtension(c.path, c.extension), c.result) << narrow(c.path);
    }
}

TEST(DumpImageOptionsRules, APairFormatWritesItsOtherFileBesideTheImage) {
    const std::vector<std::u16string> cueBin = {u".cue", u".bin"};
    struct SCase {
        std::u16string path;
        std::vector<std::u16string> extensions;
        std::vector<std::u16string> companions;
    };
    // The path's extension is matched without regard to case, and the other file takes the
    // spelling from the list: "/tmp/disc.BIN" matches ".bin" and gives "/tmp/disc.cue". A format
    // with a single extension has no other file.
    const SCase cases[] = {
        {u"/tmp/disc.cue", cueBin, {u"/tmp/disc.bin"}},
        {u"/tmp/disc.BIN", cueBin, {u"/tmp/disc.cue"}},
        // A path that ends in none of the format's extensions names no other file.
        {u"/tmp/disc.iso", cueBin, {}},
        {u"/tmp/disc", cueBin, {}},
        {u"/tmp/disc.iso", {u".iso"}, {}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(companionPaths(c.path, c.extensions), c.companions) << narrow(c.path);
    }
}

TEST(DumpImageOptionsRules, RefusesEmptyNamesAndNamesThatAreAnExtensionAlone) {
    // Something must stand before the dot: "a." passes, while "." and ".iso" do not. An extension
    // is not required, so "disc" passes too.
    const std::pair<std::u16string, bool> cases[] = {
        {u"", false},        {u".iso", false}, {u".", false},
        {u"disc.iso", true}, {u"disc", true},  {u"a.", true},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(isValidImageName(name), valid) << narrow(name);
    }
}

TEST(DumpImageOptionsRules, DefaultPathIsTheDocumentsFolderAndMydiscimage) {
    // The result carries no extension. The slash is added only when the folder lacks one, and an
    // empty folder still gets it, which puts the file directly under the root.
    EXPECT_EQ(defaultImagePath(u"/home/u/Documents"), u"/home/u/Documents/mydiscimage");
    EXPECT_EQ(defaultImagePath(u"/home/u/Documents/"), u"/home/u/Documents/mydiscimage");
    EXPECT_EQ(defaultImagePath(u""), u"/mydiscimage");
}

TEST(DumpImageOptionsRules, ThreeFormatsHaveTheProgramsOwnLabel) {
    EXPECT_EQ(std::u16string(ownFormatLabel(u"fileformat.discimage.iso")->english),
              u"ISO File Format");
    EXPECT_EQ(std::u16string(ownFormatLabel(u"fileformat.discimage.cuebin")->key),
              u"Global.Ext.discimage.cuebin");
    EXPECT_EQ(std::u16string(ownFormatLabel(u"fileformat.discimage.vorx")->english),
              u"Quilmont Disc-Image File Format");
    // An id without a label of its own gives a result that tests false, so a caller has to check
    // before dereferencing it.
    EXPECT_FALSE(ownFormatLabel(u"fileformat.discimage.nrg"));
    EXPECT_FALSE(ownFormatLabel(u""));
}

TEST(DumpImageOptionsRules, HelpTopicByProjectType) {
    // Types 5 and 26 have topics of their own; 1 and even the negative -1 get the same general
    // topic.
    EXPECT_STREQ(helpTopicFor(5), "#30650");
    EXPECT_STREQ(helpTopicFor(26), "#120800");
    EXPECT_STREQ(helpTopicFor(1), "#80650");
    EXPECT_STREQ(helpTopicFor(-1), "#80650");
}

// Capacities of a made-up engine: every writable type holds 1000 times its number, a hint
// answers the hint itself; types 0, 3 and 13 cannot be written.
std::int64_t madeUpCapacity(std::int32_t type, std::int64_t hint) {
    if (type == 0 || type == 3 || type == 13) {
        return 0;
    }
    // Without a hint, type 14 holds 14000; with the hint 43'008'000'000 it holds exactly that. The
    // two kinds of question can therefore be told apart in the results.
    return hint > 0 ? hint : 1000 * static_cast<std::int64_t>(type);
}

TEST(DumpImageOptionsRules, DisabledRestrictionAsksNoCapacity) {
    int asked = 0;
    // The accepts and fits filters stay unset here.
    SCapacitySources sources;
    sources.capacity = [&asked](std::int32_t type, std::int64_t hint) {
        ++asked;
        return madeUpCapacity(type, hint);
    };
    const GroupCapacities capacities = computeGroupCapacities(false, sources);
    // -1 marks a group that no type has fed, as distinct from a capacity of 0.
    for (const std::int64_t capacity : capacities) {
        EXPECT_EQ(capacity, -1);
    }
    EXPECT_EQ(asked, 0);
}

TEST(DumpImageOptionsRules, EachGroupTakesTheLargestCapacityOfItsTypes) {
    // A set keeps each pair of type and hint once, so the checks below show whether a question was
    // asked, not how often.
    std::set<std::pair<std::int32_t, std::int64_t>> asked;
    SCapacitySources sources;
    sources.capacity = [&asked](std::int32_t type, std::int64_t hint) {
        asked.insert({type, hint});
        return madeUpCapacity(type, hint);
    };
    const GroupCapacities capacities = computeGroupCapacities(true, sources);
    // With no filter set, each value names its winner: 2000 comes from type 2, 10000 from type 10.
    // Groups 4 to 6 hold the hinted capacities, and group 7 holds the largest unhinted Blu-ray
    // one, 16000 from type 16.
    const GroupCapacities expected = {2000,           10000,           4000,  12000, 43'008'000'000,
                                      86'016'000'000, 122'880'000'000, 16000, -1};
    EXPECT_EQ(capacities, expected);
    // The Blu-ray types are asked with the three hints in bytes; no other type is.
    for (const std::int64_t hint : {43'008'000'000LL, 86'016'000'000LL, 122'880'000'000LL}) {
        for (const std::int32_t type : {14, 15, 16}) {
            EXPECT_TRUE(asked.count({type, hint})) << type << " " << hint;
        }
        EXPECT_FALSE(asked.count({1, hint}));
    }
}

TEST(DumpImageOptionsRules, TypesTheProjectRejectsOrDoesNotFitFeedNoGroup) {
    SCapacitySources sources;
    sources.capacity = madeUpCapacity;
    // Accepted: CD-R, DVD types 5 and 6, Blu-ray 14; DVD 6 is too small for the project.
    sources.accepts = [](std::int32_t type) {
        return type == 1 || type == 5 || type == 6 || type == 14;
    };
    // Type 6 passes accepts but fails here, so both filters must agree before a type counts.
    sources.fits = [](std::int32_t type) { return type != 6; };
    const GroupCapacities capacities = computeGroupCapacities(true, sources);
    // No group shows 6000, as type 6 is dropped. Type 14 alone fills groups 4 to 6, because the
    // made-up engine answers each hint with the hint itself; unhinted it gives 14000.
    const GroupCapacities expected = {
        1000, 5000, -1, -1, 43'008'000'000, 86'016'000'000, 122'880'000'000, 14000, -1};
    EXPECT_EQ(capacities, expected);
}

TEST(DumpImageOptionsRules, AKeptCapacityIsReplacedOnlyByALargerOne) {
    GroupCapacities capacities;
    // Starting from -1 lets the first capacity offered, even 0, count as larger.
    capacities.fill(-1);
    // Group 1 goes from -1 to 500, stays there when 300 is offered, then rises to 700.
    keepLargerCapacity(capacities, 1, 500);
    keepLargerCapacity(capacities, 1, 300);
    keepLargerCapacity(capacities, 1, 700);
    keepLargerCapacity(capacities, 2, 0);
    // Valid groups run from 0 to 8, so 9 and -1 lie just outside either end and must be ignored
    // rather than written.
    keepLargerCapacity(capacities, 9, 100);
    keepLargerCapacity(capacities, -1, 100);
    EXPECT_EQ(capacities[1], 700);
    EXPECT_EQ(capacities[2], 0);
    EXPECT_EQ(capacities[0], -1);
}

}  // namespace
