/*
 * Checks the search for a restore's next part and the texts its prompt shows, without opening a
 * window. Each search test fills a temporary folder with real files and sets the wanted part and
 * path on a fake source. CPartSearch then splits that path into folder and name, and CheckFile
 * matches the name against the folder and asks the source about the candidate it picked. The
 * source is set up before the search is built, because folder and file name are expected right
 * after construction. The last tests feed the result codes into the text functions.
 */
#include "kelvad/backup/restore/PartSearch.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kelvad/backup/restore/PartPromptTexts.h"
#include "kelvad/backup/restore/tests/FakePartSource.h"
#include "vanto/core/String.h"

namespace {

namespace fs = std::filesystem;
using partsearchtest::CFakePartSource;

std::u16string wide(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

std::string narrow(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

// A folder of the test's own with the files named.
class CFolder {
public:
    // The process id keeps test programs running at the same time apart. The name keeps folders
    // within one run apart, so two living folders must not share a name.
    explicit CFolder(const std::string& name)
        : path(fs::path(::testing::TempDir()) /
               ("partsearch-" + std::to_string(::getpid()) + "-" + name)) {
        // A leftover file from an earlier run with the same process id would be an extra candidate
        // and could change a result.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~CFolder() {
        // The overload with an error code does not throw when removal fails; an exception leaving
        // the destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // A copy would own the same directory, and whichever object died first would delete it under
    // the other.
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;

    // The content is irrelevant, since the fake source judges by path alone. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    void add(const std::string& name) const { std::ofstream(path / name) << "part"; }
    // Ends with a slash so that tests can append a file name directly.
    std::u16string folder() const { return wide(path.string() + "/"); }

    const fs::path path;
};

// A star stands for any run of characters, even an empty one, so "Home*.zubbak" takes both
// "Home.zubbak" and "Homework.zubbak". A question mark stands for exactly one: "Home.00?.zubbak"
// takes "004" but not "0004". The pattern must cover the whole name, which is why a trailing
// ".part" fails, and case is ignored for letters such as Ä too.
TEST(PartNamePattern, MatchesWithoutRegardToCase) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    const Case cases[] = {
        {u"Home.002.zubbak", u"HOME.002.ZUBBAK", true},
        {u"Home*.zubbak", u"Home.zubbak", true},
        {u"Home*.zubbak", u"home.003.ZubBak", true},
        {u"Home*.zubbak", u"Home.003.zubbak.part", false},
        {u"Home*.zubbak", u"Homework.zubbak", true},
        {u"Home*.zubbak", u"Hom.zubbak", false},
        {u"Home.00?.zubbak", u"Home.004.zubbak", true},
        {u"Home.00?.zubbak", u"Home.0004.zubbak", false},
        {u"*", u"anything", true},
        {u"Ärger*.zubbak", u"ÄRGER.001.ZUBBAK", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesNamePattern(c.pattern, c.name), c.matches)
            << narrow(c.pattern) << " / " << narrow(c.name);
    }
}

TEST(PartSearch, FindsTheWantedPartInAnyCaseAndAsksTheRestore) {
    CFolder disc("case");
    disc.add("HOME.002.ZUBBAK");
    disc.add("HOME.001.ZUBBAK");
    CFakePartSource source;
    // Part indexes count from zero, so 1 is the file numbered ".002.".
    source.requiredPart = 1;
    source.partPath = disc.folder() + u"Home.002.zubbak";
    CPartSearch search(source);
    EXPECT_EQ(search.GetFolder(), disc.folder());
    EXPECT_EQ(search.GetFileName(), u"Home.002.zubbak");
    ASSERT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundName(), u"HOME.002.ZUBBAK");
    EXPECT_EQ(search.GetFoundPath(), disc.folder() + u"HOME.002.ZUBBAK");
    // The other part in the folder never reaches the restore. The path passed on has the spelling
    // found on disk, which is the one that opens on a case-sensitive file system.
    ASSERT_EQ(source.asked.size(), 1u);
    EXPECT_EQ(source.asked[0], disc.folder() + u"HOME.002.ZUBBAK");
}

TEST(PartSearch, AMissingFileOrFolderIsNotFound) {
    CFolder folder("missing");
    folder.add("Other.001.zubbak");
    CFakePartSource source;
    source.requiredPart = 2;
    source.partPath = folder.folder() + u"Home.003.zubbak";
    CPartSearch search(source);
    EXPECT_EQ(search.CheckFile(), partsearch::kNotFound);
    // The searched path stays available after a failure, because the prompt's message has to name
    // the file.
    EXPECT_EQ(search.GetSearchedPath(), folder.folder() + u"Home.003.zubbak");
    EXPECT_TRUE(search.GetFoundPath().empty());
    // Given without a closing slash on purpose: the search adds it, so folder and name can still
    // be joined.
    search.SetFolder(folder.folder() + u"gone");
    EXPECT_EQ(search.GetFolder(), folder.folder() + u"gone/");
    EXPECT_EQ(search.CheckFile(), partsearch::kNotFound);
    EXPECT_TRUE(source.asked.empty());
}

// The star matches both files, which the fake source numbers -1 (no number in the name) and 2,
// while index 0 is wanted. The search reports the wrong part rather than choosing one.
TEST(PartSearch, APatternWithTwoCandidatesForANumberedPartIsTheWrongPart) {
    CFolder folder("pattern");
    folder.add("Home.zubbak");
    folder.add("Home.003.zubbak");
    CFakePartSource source;
    source.requiredPart = 0;
    source.partPath = folder.folder() + u"Home*.zubbak";
    CPartSearch search(source);
    EXPECT_EQ(search.CheckFile(), partsearch::kWrongPart);
    // The texts name the last candidate, and the restore is not asked.
    EXPECT_EQ(search.GetSearchedPath(), folder.folder() + u"Home.zubbak");
    EXPECT_TRUE(source.asked.empty());
    // With one candidate left the pattern finds it.
    fs::remove(folder.path / "Home.003.zubbak");
    // The same search object reads the folder afresh on each check. A lone candidate is accepted
    // although its name carries no number; the restore's own check then decides.
    EXPECT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundName(), u"Home.zubbak");
}

TEST(PartSearch, TheLastPartIsANumberBeyondTheKnownParts) {
    CFolder folder("last");
    folder.add("Home.001.zubbak");
    folder.add("Home.002.zubbak");
    CFakePartSource source;
    // -1 asks for the last part, whose number is not known beforehand. With a known count of 3,
    // index 2 (".003.") is the lowest one accepted here.
    source.requiredPart = -1;
    source.knownPartCount = 3;
    source.partPath = folder.folder() + u"Home*.zubbak";
    CPartSearch search(source);
    // Index 0 and 1 are parts known already.
    EXPECT_EQ(search.CheckFile(), partsearch::kWrongPart);
    folder.add("HOME.003.ZUBBAK");
    ASSERT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundName(), u"HOME.003.ZUBBAK");
    // Two names beyond the known parts: one candidate still, the highest number.
    folder.add("Home.004.zubbak");
    // Indexes 2 and 3 both qualify now. Unlike the search for a numbered part, this is no
    // conflict: the higher one wins.
    ASSERT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundName(), u"Home.004.zubbak");
}

TEST(PartSearch, ARefusalOfTheRestoreGivesItsCode) {
    CFolder folder("refused");
    folder.add("Home.002.zubbak");
    CFakePartSource source;
    source.requiredPart = 1;
    source.partPath = folder.folder() + u"Home.002.zubbak";
    CPartSearch search(source);
    // Maps the restore's reasons to the search's result codes. The last row passes a bare 1
    // instead of a named reason and also ends as unreadable.
    const struct {
        std::int32_t reason;
        std::int32_t code;
    } cases[] = {{partsearch::kReasonNoBackup, partsearch::kNotBackup},
                 {partsearch::kReasonWrongPart, partsearch::kWrongPart},
                 {partsearch::kReasonOtherArchive, partsearch::kOtherArchive},
                 {partsearch::kReasonUnreadable, partsearch::kUnreadable},
                 {1, partsearch::kUnreadable}};
    for (const auto& c : cases) {
        // Overwrites the previous round's entry for the same path, so the one search object has to
        // ask the source again each time.
        source.refusals[folder.folder() + u"Home.002.zubbak"] = c.reason;
        EXPECT_EQ(search.CheckFile(), c.code) << c.reason;
        EXPECT_TRUE(search.GetFoundPath().empty());
        EXPECT_EQ(search.GetSearchedPath(), folder.folder() + u"Home.002.zubbak");
    }
}

TEST(PartSearch, AVolumeThatComesWithThePartBelowItsRootTakesTheSearch) {
    CFolder first("disc1");
    first.add("Home.001.zubbak");
    CFolder other("stick");
    other.add("notes.txt");
    CFolder second("disc2");
    fs::create_directories(second.path / "set");
    std::ofstream(second.path / "set" / "home.002.zubbak") << "part";
    CFakePartSource source;
    source.requiredPart = 1;
    source.partPath = first.folder() + u"set/Home.002.zubbak";
    CPartSearch search(source);
    // The part lies in "set" below the medium's root, as the first medium showed it.
    SFolderPlace place;
    // Set by hand because the temporary folders are not mount points of their own. On arrival of a
    // volume the search joins its root with "set/": the stick has no such folder and is turned
    // down, the second disc has it and takes over.
    place.mountPoint = first.folder();
    place.below = u"set/";
    place.kind = PartDriveKind::kDisc;
    search.SetPlace(place);
    EXPECT_EQ(search.CheckFile(), partsearch::kNotFound);
    // A volume without the part leaves the search where it was.
    EXPECT_FALSE(search.OnVolumeArrived(other.folder()));
    EXPECT_EQ(search.GetFolder(), first.folder() + u"set/");
    // The next medium of the set mounts under its own name.
    EXPECT_TRUE(search.OnVolumeArrived(second.folder()));
    EXPECT_EQ(search.GetFolder(), second.folder() + u"set/");
    // The part below the root survives the change of medium, so a further disc can be searched in
    // the same way.
    EXPECT_EQ(search.GetPlace().below, u"set/");
    ASSERT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundPath(), second.folder() + u"set/home.002.zubbak");
    // A device node is no place to look at.
    EXPECT_FALSE(search.OnVolumeArrived(u"/dev/sr0"));
}

TEST(PartSearch, AFolderOnTheSystemDiskIsNoMedium) {
    CFolder folder("place");
    const SFolderPlace place = placeOfFolder(folder.folder());
    EXPECT_FALSE(place.mountPoint.empty());
    // The temporary directory may lie on the root file system or on a mount of its own, so only
    // the prefix is checked, not a fixed mount point.
    EXPECT_TRUE(folder.folder().starts_with(place.mountPoint));
    EXPECT_EQ(place.kind, PartDriveKind::kOther);
    // A folder that is gone: its medium left, another holds the parts at its root.
    const SFolderPlace gone = placeOfFolder(folder.folder() + u"nothing/");
    EXPECT_TRUE(gone.mountPoint.empty());
    EXPECT_TRUE(gone.below.empty());
}

// Titles turn the index into a number padded to three digits, so 3 becomes "004" and 11 becomes
// "012"; -1 and 0 read "last" and "first". Without a medium drive the heading names no drive and
// the message points to the Browse button alone.
TEST(PartPromptTexts, TitlesAndHeadingsByPartAndDrive) {
    struct Case {
        std::int32_t part;
        PartDriveKind kind;
        const char16_t* title;
        const char16_t* browse;
        const char16_t* heading;
        const char16_t* message;
    };
    // The table below keeps bare pointers into these two strings, so they must outlive it
    // unchanged.
    const std::u16string browseHint =
        u"You can also browse for the file, using the 'Browse' button.";
    const std::u16string clickHint = u"Click on the 'Browse' button to browse for the file.";
    const Case cases[] = {
        {-1, PartDriveKind::kDisc, u"Looking for the last file", u"Browse for the last file",
         u"Please insert the last [disc] of the backup into drive /dev/sr0", browseHint.c_str()},
        {0, PartDriveKind::kRemovable, u"Looking for the first file", u"Browse for the first file",
         u"Please insert a medium with 'Home.001.zubbak into drive /dev/sr0", browseHint.c_str()},
        {3, PartDriveKind::kDisc, u"Looking for part 004", u"Browse for part 004",
         u"Please insert a [disc] with 'Home.001.zubbak into drive /dev/sr0", browseHint.c_str()},
        {-1, PartDriveKind::kOther, u"Looking for the last file", u"Browse for the last file",
         u"Please browse for the file that is the last part of the backup.", clickHint.c_str()},
        {11, PartDriveKind::kOther, u"Looking for part 012", u"Browse for part 012",
         u"Cannot find 'Home.001.zubbak'", clickHint.c_str()},
    };
    // Stands in for the program's placeholder expansion. The brackets in "[disc]" show in the
    // expected headings which texts went through it; a text without the key comes back unchanged.
    const PromptTextExpander expand = [](const std::u16string& text) {
        std::u16string out = text;
        const std::u16string key = u"%MEDIUMTYPE%";
        if (const std::size_t at = out.find(key); at != std::u16string::npos) {
            out.replace(at, key.size(), u"[disc]");
        }
        return out;
    };
    for (const Case& c : cases) {
        const SPartPromptTexts texts =
            buildPartPromptTexts(c.part, u"Home.001.zubbak", c.kind, u"/dev/sr0", expand);
        EXPECT_EQ(texts.windowTitle, c.title) << c.part;
        EXPECT_EQ(texts.browseTitle, c.browse) << c.part;
        EXPECT_EQ(texts.heading, c.heading) << c.part;
        EXPECT_EQ(texts.message, c.message) << c.part;
    }
}

// Here index 3 reads "part 4", without the zeros the titles use, and -1 reads "the last part". A
// found file has no reason to report, so its text is empty.
TEST(PartPromptTexts, ReasonsNameTheFileAndThePartUnpadded) {
    const std::u16string path = u"/media/u/D2/Home.003.zubbak";
    struct Case {
        std::int32_t code;
        std::int32_t part;
        const char16_t* text;
    };
    const Case cases[] = {
        {partsearch::kNotBackup, 3, u"/media/u/D2/Home.003.zubbak is not an ZUBBAK file."},
        {partsearch::kWrongPart, 3, u"/media/u/D2/Home.003.zubbak is not part 4."},
        {partsearch::kWrongPart, -1, u"/media/u/D2/Home.003.zubbak is not the last part."},
        {partsearch::kOtherArchive, 3,
         u"/media/u/D2/Home.003.zubbak is not a part of the current archive."},
        {partsearch::kUnreadable, 3,
         u"An error occurred while reading /media/u/D2/Home.003.zubbak."},
        {partsearch::kNotFound, 3, u"Could not find file /media/u/D2/Home.003.zubbak."},
        {partsearch::kFound, 3, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(promptReasonText(c.code, path, c.part, true, {}), c.text) << c.code;
    }
    // The general prompt knows the missing file only.
    EXPECT_EQ(promptReasonText(partsearch::kWrongPart, path, 3, false, {}), u"");
    // The accepted state names just the file as spelled on disk, not the searched path.
    EXPECT_EQ(promptStateText(promptstate::kAccepted, 0, path, u"HOME.003.ZUBBAK", 3, true, {}),
              u"HOME.003.ZUBBAK is OK.");
    // A state that is not accepted takes its sentence from the result code, the same one as in the
    // table above.
    EXPECT_EQ(
        promptStateText(promptstate::kFileNotFound, partsearch::kNotFound, path, u"", 3, true, {}),
        u"Could not find file /media/u/D2/Home.003.zubbak.");
    // Found and not found keep states of their own, while a refusal such as another archive's part
    // becomes the failed state; the code is still needed to tell the reason.
    EXPECT_EQ(promptstate::ofCode(partsearch::kFound), promptstate::kAccepted);
    EXPECT_EQ(promptstate::ofCode(partsearch::kNotFound), promptstate::kFileNotFound);
    EXPECT_EQ(promptstate::ofCode(partsearch::kOtherArchive), promptstate::kFailed);
}

}  // namespace
