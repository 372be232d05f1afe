// The lists of the file-system page and their interlocks, without a window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/taskpages/FilesystemOptionEntry.h"

namespace {

using fsoptions::CFilesystemChoices;
using fsoptions::EFsList;

// Checks the option lists of the file-system page and the rules that tie their selections
// together. The first tests look at the entries: their engine values, texts and the way a stored
// value finds its index. The later ones drive CFilesystemChoices, which works on indexes alone:
// SetCount gives a list its size, Select picks an entry, and OnChanged then applies the interlock
// and answers the other lists it moved. The order of these calls matters, because an interlock
// sees the lists as they are at that moment.
std::vector<std::u16string> valuesOf(const FilesystemOptionList& list) {
    std::vector<std::u16string> values;
    for (const CFilesystemOptionEntry& entry : list) {
        values.push_back(entry.value);
    }
    return values;
}

TEST(FilesystemOptionEntries, ListsHoldTheEngineValuesInOrderWithTheirJoinedExplanations) {
    const fsoptions::SExplanations parts = fsoptions::SExplanations::LookUp();
    const FilesystemOptionList iso = fsoptions::IsoVersions(parts);
    const FilesystemOptionList joliet = fsoptions::JolietOptions(parts);
    const FilesystemOptionList udf = fsoptions::UdfVersions(parts);
    const FilesystemOptionList boot = fsoptions::BootImageTypes();
    // In the three file-system lists, index 0 has an empty value and means "off"; the interlock
    // tests below rely on that. The boot list has no such entry, so each of its selections names
    // an image type.
    EXPECT_EQ(valuesOf(iso),
              (std::vector<std::u16string>{u"", u"ISO9660-Level 1", u"ISO9660-Level 2", u"Romeo"}));
    EXPECT_EQ(valuesOf(joliet), (std::vector<std::u16string>{u"", u"Joliet"}));
    EXPECT_EQ(valuesOf(udf), (std::vector<std::u16string>{u"", u"UDF 1.02", u"UDF 1.50",
                                                          u"UDF 2.50", u"UDF 2.60"}));
    EXPECT_EQ(valuesOf(boot),
              (std::vector<std::u16string>{
                  u"bootimage.raw:x86;noemulation;4;0", u"bootimage.raw:x86;288disk;1;0",
                  u"bootimage.raw:x86;144disk;1;0", u"bootimage.raw:x86;120disk;1;0",
                  u"bootimage.raw:x86;harddisk;1;0"}));

    // The entry is held by reference, so the four lists above must outlive the cases and must not
    // be resized while these are in use.
    struct Case {
        const CFilesystemOptionEntry& entry;
        std::u16string title;
        std::u16string description;
    };
    const Case cases[] = {
        {iso[1], u"ISO 9660 - Level 1",
         u"Filenames can only be up to 8 characters long.The extension can be 3 characters."
         u"Longer filenames will be shortened. "},
        {iso[2], u"ISO 9660 - Level 2",
         u"Filenames including extension can be up to 32 characters long. Longer filenames "
         u"will be shortened. "},
        {iso[3], u"ISO 9660 - Windows (Romeo)",
         u"Spaces are allowed in file names.Filenames including extension can be up to 128 "
         u"characters long. "},
        {joliet[1], u"Joliet",
         u"Filenames including extension can be up to 32 characters long. Longer filenames "
         u"will be shortened. Filenames can contain Unicode characters. "},
        {udf[0], u"No UDF", u"UDF is disabled."},
        {udf[4], u"UDF 2.60",
         u"Filenames including extension can be up to 127 characters long. Longer filenames "
         u"will be shortened. Filenames can contain Unicode characters. "},
        {boot[0], u"No Emulation Boot-Image",
         u"Use this setting if the boot-image is from a bootable Windows Installation CD/DVD."},
        {boot[1], u"2.88MB floppy disk Boot-Image",
         u"Use this setting if the boot-image is from a 2.88MB floppy disk."},
        {boot[3], u"1.20MB floppy disk Boot-Image",
         u"Use this setting if the boot-image is from a 1.20MB floppy disk."},
        {boot[4], u"Harddisk Boot-Image",
         u"Use this setting if the boot-image is from a harddisk."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry.title, c.title);
        // The title is narrowed unit by unit for the failure message, which works because these
        // titles are pure ASCII.
        EXPECT_EQ(c.entry.description, c.description)
            << std::string(c.title.begin(), c.title.end());
    }
    // The note texts: the limit keeps its trailing blank, the other has none.
    EXPECT_EQ(parts.limit4GB, u"The maximum allowed file size on disc is 4 GB. ");
    EXPECT_EQ(parts.unlimited, u"The maximum file size is not limited.");
}

TEST(FilesystemOptionEntries, FloppyTemplatesFillOnlyTheirTwoNumbers) {
    struct Case {
        std::u16string pattern;
        std::u16string expected;
    };
    // The numbers are always 1 and 20, filled in by position: "%02d/%d" gives "01/20", as the
    // padding belongs to the first place. With a single place the 20 is dropped, and a third "%d"
    // stays as text.
    const Case cases[] = {
        {u"%d.%02dMB floppy disk Boot-Image", u"1.20MB floppy disk Boot-Image"},
        // A translation's own "%" signs are never read as formats.
        {u"%s %d,%02d MB (100%)", u"%s 1,20 MB (100%)"},
        {u"Diskette %02d/%d", u"Diskette 01/20"},
        {u"%d MB", u"1 MB"},
        {u"%d.%d.%d", u"1.20.%d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fsoptions::FormatFloppyText(c.pattern, 1, 20), c.expected);
    }
}

TEST(FilesystemOptionEntries, AStoredValueSelectsItsEntryAndAnUnknownOneTheFirst) {
    const FilesystemOptionList udf = fsoptions::UdfVersions(fsoptions::SExplanations::LookUp());
    struct Case {
        std::u16string stored;
        int found;
        int selected;
    };
    // FindEntry reports an unknown value as -1, while StoredSelection falls back to index 0, so a
    // list with entries gets a selection whatever was stored.
    const Case cases[] = {
        {u"UDF 2.50", 3, 3},
        {u"", 0, 0},
        {u"udf 2.50", -1, 0},  // the case counts
        {u"UDF 2.01", -1, 0},  // a revision this page does not offer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fsoptions::FindEntry(udf, c.stored), c.found);
        EXPECT_EQ(fsoptions::StoredSelection(udf, c.stored), c.selected);
    }
    // With no entries there is nothing to fall back to, so the answer is -1 and not 0.
    EXPECT_EQ(fsoptions::StoredSelection({}, u"UDF 2.50"), -1);
}

// The lists filled in the page's order (ISO 9660, Joliet, UDF), each selection followed by its
// interlock, as the page does on activation.
CFilesystemChoices filled(int iso, int joliet, int udf) {
    // The result can differ from the arguments, since each step runs its interlock. With filled(0,
    // 0, 0) the last step finds ISO 9660 and UDF both off and sets ISO 9660 to 1.
    CFilesystemChoices choices;
    const std::pair<EFsList, int> order[] = {
        {EFsList::iso, iso}, {EFsList::joliet, joliet}, {EFsList::udf, udf}};
    // Indexed by the numeric value of EFsList, so the sizes must stand in the enum's order: iso,
    // joliet, udf.
    const int counts[] = {4, 2, 5};
    for (const auto& [list, index] : order) {
        choices.SetCount(list, counts[static_cast<int>(list)]);
        choices.Select(list, index);
        choices.OnChanged(list);
    }
    return choices;
}

TEST(FilesystemOptionEntries, InterlocksKeepIsoOrUdfOnAndJolietBesideIso) {
    // Both arrays hold the selections in the order ISO 9660, Joliet, UDF. The changed list names
    // only what the interlock moved, not the list the user chose in.
    struct Case {
        const char* what;
        std::array<int, 3> before;
        EFsList list;
        int chosen;
        std::array<int, 3> after;
        std::vector<EFsList> changed;
        bool limited;
    };
    // In the first case ISO 9660 goes from 1 to 0: Joliet cannot stay without it and drops to 0,
    // and UDF rises from 0 to 1 so that one file system remains. In these rows the size limit
    // holds exactly where ISO 9660 ends up on, with or without UDF beside it.
    const Case cases[] = {
        {"no ISO 9660 with Joliet on and UDF off",
         {1, 1, 0},
         EFsList::iso,
         0,
         {0, 0, 1},
         {EFsList::joliet, EFsList::udf},
         false},
        {"no ISO 9660 beside UDF 2.50", {2, 0, 3}, EFsList::iso, 0, {0, 0, 3}, {}, false},
        {"Joliet while ISO 9660 is off",
         {0, 0, 1},
         EFsList::joliet,
         1,
         {1, 1, 1},
         {EFsList::iso},
         true},
        {"no UDF while ISO 9660 is off",
         {0, 0, 2},
         EFsList::udf,
         0,
         {1, 0, 0},
         {EFsList::iso},
         true},
        {"no UDF beside Romeo", {3, 1, 2}, EFsList::udf, 0, {3, 1, 0}, {}, true},
        {"level 2 beside Joliet and UDF", {1, 1, 1}, EFsList::iso, 2, {2, 1, 1}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each starting state already satisfies the interlocks, so filled leaves it as given and
        // the change seen afterwards comes from the one choice made here.
        CFilesystemChoices choices = filled(c.before[0], c.before[1], c.before[2]);
        ASSERT_TRUE(choices.Select(c.list, c.chosen));
        // Select only records the choice; the other lists move in OnChanged, so the selections are
        // read after it.
        EXPECT_EQ(choices.OnChanged(c.list), c.changed);
        EXPECT_EQ(
            (std::array<int, 3>{choices.Selected(EFsList::iso), choices.Selected(EFsList::joliet),
                                choices.Selected(EFsList::udf)}),
            c.after);
        EXPECT_EQ(choices.IsFileSizeLimited(), c.limited);
    }
}

TEST(FilesystemOptionEntries, TheFillActsOnTheListsAsTheyStandAtThatMoment) {
    // First visit: the later lists are still empty while ISO 9660 is filled, so a stored "no
    // ISO 9660" cannot switch UDF on; the UDF list's own fill then brings ISO 9660 back.
    CFilesystemChoices first;
    first.SetCount(EFsList::iso, 4);
    first.Select(EFsList::iso, 0);
    EXPECT_TRUE(first.OnChanged(EFsList::iso).empty());
    EXPECT_EQ(first.Selected(EFsList::joliet), -1);
    // The UDF list has no count yet, so index 1 is out of range and refused.
    EXPECT_FALSE(first.Select(EFsList::udf, 1));
    const CFilesystemChoices stored = filled(0, 0, 0);
    EXPECT_EQ(stored.Selected(EFsList::iso), 1);
    EXPECT_EQ(stored.Selected(EFsList::udf), 0);
    // Without stored settings: ISO 9660 level 1 alone, and the 4 GB limit.
    const CFilesystemChoices fresh = filled(1, 0, 0);
    EXPECT_EQ(fresh.Selected(EFsList::iso), 1);
    EXPECT_EQ(fresh.Selected(EFsList::joliet), 0);
    EXPECT_EQ(fresh.Selected(EFsList::udf), 0);
    EXPECT_TRUE(fresh.IsFileSizeLimited());
    // A list refilled loses its selection until the fill selects again.
    CFilesystemChoices again = fresh;
    again.SetCount(EFsList::iso, 4);
    EXPECT_EQ(again.Selected(EFsList::iso), -1);
    // Four entries allow the indexes 0 to 3, so 4 is the first one refused.
    EXPECT_FALSE(again.Select(EFsList::iso, 4));
}

}  // namespace
