/*
 * Pins the texts, engine kinds, page flows and modules that follow from a numeric project type.
 * The main test walks a table of expected rows and puts each type through the name, display,
 * content and row lookups; the others vary single inputs such as the image flag, the medium form,
 * the category of the current medium or the answer of the module loader. Medium names come from
 * fake callbacks that echo the form number, so an expected text shows which callback was asked and
 * with what argument. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/ProjectTypes.h"

namespace {

// Converts to std::string so that a failed comparison prints both sides as readable text.
std::string text(const vanto::String& s) {
    return s.toStdString();
}

// Medium names that show which drive and which form they were asked for.
MediumNaming naming(int32_t category = 1) {
    MediumNaming n;
    // The form number goes into the name: form 2 gives "DVD2" here and "CD2" from the source
    // callback, so a mixed-up callback or a dropped form argument changes the text.
    n.currentMedium = [](int32_t form) {
        return vanto::String("DVD") + vanto::String::fromInt(form);
    };
    n.sourceMedium = [](int32_t form) {
        return vanto::String("CD") + vanto::String::fromInt(form);
    };
    // Captured by value because the callback is called after this function has returned, when a
    // reference to the parameter would dangle.
    n.currentCategory = [category] { return category; };
    return n;
}

TEST(ProjectTypes, TheTableOfTypes) {
    using K = EngineProjectKind;
    using F = ProjectFlow;
    // What is expected for one type. A null subType means the type has no data sub-type, and an
    // empty display marks a type without a row of its own; the last check of the loop relies on
    // that.
    struct Row {
        int32_t type;
        const char* typeName;
        const char* display;  // with medium names "DVD0" (current) and "CD0" (source)
        const char* content;
        K kind;
        const char* subType;
        F flow;
        int32_t module;
    };
    // Type 3 shows both medium names at work: its display text "Copy CD0" takes the source medium,
    // its content "DVD0 copy" the current one. Type 26 reads "Video DVD" because naming() reports
    // category 1 by default. The rows at the end cover gaps in the numbering and values outside
    // it, where the lookups have to fall back instead of failing.
    const Row rows[] = {
        {0, "Audio Disc Project", "Burn Audio CD", "Audio-CD", K::kAudio, nullptr, F::kAudioDisc,
         0},
        {1, "Data Disc Project", "Burn Files and Folders", "Data-DVD0", K::kData, nullptr,
         F::kDataDisc, 0},
        {2, "MP3 Disc Project", "Burn MP3-DVD0", "MP3-DVD0", K::kData, "project.subtype.mp3",
         F::kDataDisc, 0},
        {3, "Copy Disc Project", "Copy CD0", "DVD0 copy", K::kCopy, nullptr, F::kCopy, 0},
        {4, "Burn Image Project", "Burn Disc Image", "DVD0 image", K::kDiscImage, nullptr,
         F::kBurnImage, 0},
        {5, "Dump Image Project", "Save Disc Image", "DVD0", K::kDumpDiscImage, nullptr,
         F::kSaveImage, 0},
        {6, "VCD Project", "Burn Video CD", "VideoCD", K::kSimpleVideo, nullptr, F::kVideoCD, 0},
        {7, "SVCD Project", "Burn Super VCD", "SuperVCD", K::kSimpleVideo, nullptr, F::kVideoCD, 0},
        {8, "Music Disc Project", "Burn Music-DVD0", "Music-DVD0", K::kData,
         "project.subtype.pp.music", F::kDataDisc, 0},
        {10, "Erase Disc", "Erase DVD0", "DVD0", K::kNone, nullptr, F::kErase, 0},
        {13, "WMA Disc Project", "Burn WMA-DVD0", "WMA-DVD0", K::kData, "project.subtype.pp.wma",
         F::kDataDisc, 0},
        {14, "VIDEO_TS Disc Project", "Burn Video DVD", "Video DVD", K::kData,
         "project.subtype.pp.video_ts", F::kVideoTSFolder, 0},
        {15, "Backup Project", "Backup Files and Folders", "Backup archive", K::kNone, nullptr,
         F::kBackup, 0},
        {16, "Restore Backup", "Restore Files and Folders", "Backup archive", K::kNone, nullptr,
         F::kRestore, 0},
        {17, "Rip AudioCD", "Rip Audio CD", "DVD0", K::kNone, nullptr, F::kRip, 0},
        {18, "Expert Data Disc Project", "Burn Files and Folders with Expert Settings", "Data-DVD0",
         K::kData, "project.subtype.pp.expert.data", F::kDataDisc, 0},
        {19, "Modified Copy Project", "Create a Modified Copy", "Modified copy", K::kNone, nullptr,
         F::kModifiedCopy, 0},
        {20, "Cover Editor Project", "Design and Print %IMPORTANTDTCS%-Labels and Covers", "DVD0",
         K::kNone, nullptr, F::kCoverEditor, 1},
        {25, "Autostart Data Disc Project", "Burn Files and Folders", "Data-DVD0", K::kData,
         "project.subtype.pp.autostart.data", F::kDataDisc, 2},
        {26, "DVD-Video Disc Project", "Movie and Slideshow Authoring", "Video DVD", K::kData,
         "project.subtype.pp.authoring.data", F::kDataDisc, 5},
        {27, "BDMV Disc Project", "Burn Video Blu-ray", "Video Blu-ray", K::kData,
         "project.subtype.pp.bdmv.data", F::kBdmvFolder, 0},
        {29, "Finalize Disc", "Finalize a DVD0", "Data-DVD0", K::kData, nullptr, F::kFinalize, 0},
        {30, "Browse Image Project", "Browse Images", "DVD0", K::kData, nullptr, F::kImageBrowser,
         7},
        {31, "MP3 or WMA Disc Project", "Burn MP3- or WMA-DVD0", "MP3- or WMA-DVD0", K::kData,
         "project.subtype.pp.multiformatCD", F::kMultiformat, 0},
        {32, "Data Disc Project", "Burn Files and Folders", "Data-DVD0", K::kData,
         "project.subtype.pp.discspanning.data", F::kDiscSpanning, 0},
        {33, "Data Disc Project", "Backup Files and Folders", "Data-DVD0", K::kData,
         "project.subtype.pp.backupexternaldevices.data", F::kModulePages, 8},
        {34, "Data Disc Project", "Burn Files and Folders", "Data-DVD0", K::kData,
         "project.subtype.pp.crypted.data", F::kEncryptedDisc, 0},
        {35, "Carwizard Project", "Create Audio Medium", "Medium", K::kData,
         "project.subtype.pp.music.carwizard.data", F::kCarWizard, 9},
        // Without a row of their own.
        {-1, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {9, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {11, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {12, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {21, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {24, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {28, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {36, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
        {1000, "Unknown Project", "", "DVD0", K::kNone, nullptr, F::kNone, 0},
    };
    for (const Row& r : rows) {
        // Names the type in a failure message, since the expectations below are the same lines for
        // each row.
        SCOPED_TRACE(r.type);
        // Fetched for types without a row too: the lookup still returns a reference, and its
        // fields are then expected to read kNone, no sub-type and module 0.
        const ProjectTypeRow& row = GetProjectTypeRow(r.type);
        EXPECT_EQ(text(GetProjectTypeName(r.type)), r.typeName);
        EXPECT_EQ(text(GetProjectTypeDisplayName(r.type, false, 0, naming())), r.display);
        EXPECT_EQ(text(GetProjectContentText(r.type, 0, naming())), r.content);
        EXPECT_EQ(row.engineKind, r.kind);
        // Null is mapped to an empty string on both sides, because EXPECT_STREQ treats a null
        // pointer and "" as different. The check therefore accepts either form of "no sub-type".
        EXPECT_STREQ(row.dataSubType ? row.dataSubType : "", r.subType ? r.subType : "");
        EXPECT_EQ(row.flow, r.flow);
        EXPECT_EQ(row.module, r.module);
        // The expected value is derived from the table: type 28 has an empty display, so it must
        // report no row, while type 29 has "Finalize a DVD0" and must report one.
        EXPECT_EQ(HasProjectTypeRow(r.type), *r.display != '\0');
    }
}

TEST(ProjectTypes, DisplayNameAsImageAndMediumForms) {
    // The image flag replaces the burn text of type 1, which would otherwise be "Burn Files and
    // Folders".
    EXPECT_EQ(text(GetProjectTypeDisplayName(1, true, 0, naming())), "Create Disc Image");
    // Type 19 keeps its own text although the flag is set, so the replacement does not apply to
    // each type alike.
    EXPECT_EQ(text(GetProjectTypeDisplayName(19, true, 0, naming())), "Create a Modified Copy");
    // A type without a row stays empty even as an image: the image text is not empty, so the
    // row is not asked.
    EXPECT_EQ(text(GetProjectTypeDisplayName(28, true, 0, naming())), "Create Disc Image");
    // The form must reach the right callback: copying asks for the source medium in form 2,
    // erasing asks for the current medium in form 1.
    EXPECT_EQ(text(GetProjectTypeDisplayName(3, false, 2, naming())), "Copy CD2");
    EXPECT_EQ(text(GetProjectTypeDisplayName(10, false, 1, naming())), "Erase DVD1");
    // These pairs are compared with each other, not with a literal, so a reworded text may change
    // as long as both types change together.
    EXPECT_EQ(text(GetProjectTypeDisplayName(25, false, 0, naming())),
              text(GetProjectTypeDisplayName(1, false, 0, naming())));
    EXPECT_EQ(text(GetProjectTypeDisplayName(33, false, 0, naming())),
              text(GetProjectTypeDisplayName(15, false, 0, naming())));
    // Without medium names the placeholders become empty.
    EXPECT_EQ(text(GetProjectTypeDisplayName(2, false, 0, MediumNaming{})), "Burn MP3-");
}

TEST(ProjectTypes, AuthoringContentFollowsTheCurrentMedium) {
    // Category -1 gives the neutral name and 2 the Blu-ray name; 0 and 3 both give "Video DVD", as
    // does the default 1 in the table test. Without a category callback the result is the same as
    // for -1.
    EXPECT_EQ(text(GetProjectContentText(26, 0, naming(-1))), "Video Medium");
    EXPECT_EQ(text(GetProjectContentText(26, 0, naming(2))), "Video Blu-ray");
    EXPECT_EQ(text(GetProjectContentText(26, 0, naming(0))), "Video DVD");
    EXPECT_EQ(text(GetProjectContentText(26, 0, naming(3))), "Video DVD");
    EXPECT_EQ(text(GetProjectContentText(26, 0, MediumNaming{})), "Video Medium");
}

TEST(ProjectTypes, ReportTexts) {
    struct Case {
        int32_t type, param, info;
        bool asImage;
        const char* text;
    };
    // Report names are separate from the type names: type 10 is "Erase Disc Project" here but
    // "Erase Disc" in the table, and types 11 and 28 have a report name although they have no row.
    // Param 1 reads "Start Disc", 2 "Continue Disc", and both 0 and 7 read "None". The raw numbers
    // follow joined by hyphens, so an info of -3 shows as "12-1--3-false".
    const Case cases[] = {
        {1, 1, 0, false,
         "Data Disc Project - Param: Start Disc (Projecttype/Param/Info/Image: 1-1-0-false)"},
        {13, 2, 0, true,
         "WMA Disc project - Param: Continue Disc (Projecttype/Param/Info/Image: 13-2-0-true)"},
        {26, 0, 2, false,
         "DVD-Video Disc Project - Param: None (Projecttype/Param/Info/Image: 26-0-2-false)"},
        {35, 7, 8, false,
         "Carwizard Disc Project - Param: None (Projecttype/Param/Info/Image: 35-7-8-false)"},
        {10, 1, 0, false,
         "Erase Disc Project - Param: Start Disc (Projecttype/Param/Info/Image: 10-1-0-false)"},
        {11, 1, 0, false,
         "Open File - Param: Start Disc (Projecttype/Param/Info/Image: 11-1-0-false)"},
        {28, 1, 0, false,
         "Analyse Medium - Param: Start Disc (Projecttype/Param/Info/Image: 28-1-0-false)"},
        {32, 1, 0, false,
         "Data Disc Project With Disc Spanning - Param: Start Disc (Projecttype/Param/Info/Image: "
         "32-1-0-false)"},
        {12, 1, -3, false,
         "Unknown Project - Param: Start Disc (Projecttype/Param/Info/Image: 12-1--3-false)"},
        {36, 1, 0, false,
         "Unknown Project - Param: Start Disc (Projecttype/Param/Info/Image: 36-1-0-false)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(GetProjectReportText(c.type, c.param, c.info, c.asImage)), c.text);
    }
}

TEST(ProjectTypes, ModulesAreLoadedForTheTypesThatNeedThem) {
    // The pairs repeat the non-zero entries of the module column in the table test, so a new type
    // with a module has to be added in both places.
    for (const auto& [type, module] : std::initializer_list<std::pair<int32_t, int32_t>>{
             {20, 1}, {25, 2}, {26, 5}, {30, 7}, {33, 8}, {35, 9}}) {
        int32_t asked = 0;
        // The loader refuses, and its refusal must come back as the result; the captured number
        // shows which module was requested.
        EXPECT_FALSE(EnsureModuleForProjectType(type, [&](int32_t m) {
            asked = m;
            return false;
        }));
        EXPECT_EQ(asked, module);
        EXPECT_TRUE(EnsureModuleForProjectType(type, [](int32_t) { return true; }));
    }
    // Types with module 0, including -1 and 36 which have no row, must succeed without asking the
    // loader. The loader returns false so that a needless call would also spoil the result.
    for (const int32_t type : {-1, 0, 1, 14, 32, 34, 36}) {
        bool asked = false;
        EXPECT_TRUE(EnsureModuleForProjectType(type, [&](int32_t) {
            asked = true;
            return false;
        }));
        EXPECT_FALSE(asked) << type;
    }
    EXPECT_STREQ(GetEngineProjectKindName(EngineProjectKind::kData), "project.datadisc");
    EXPECT_STREQ(GetEngineProjectKindName(EngineProjectKind::kDumpDiscImage),
                 "project.dumpdiscimage");
    // The name of kNone has to be an empty string and not null, which EXPECT_STREQ would reject.
    EXPECT_STREQ(GetEngineProjectKindName(EngineProjectKind::kNone), "");
}

}  // namespace
