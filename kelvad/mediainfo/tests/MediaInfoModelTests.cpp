// The medium panel's state and paint list from media as the engine describes them.

#include <gtest/gtest.h>

#include <algorithm>

#include "kelvad/mediainfo/MediaInfoModel.h"
#include "kelvad/mediainfo/tests/MediaInfoTestSupport.h"
#include "kelvad/mediainfo/tests/TestMedium.h"
#include "vanto/core/String.h"

namespace {

using kelvat::CMediaInfoModel;
using kelvat::SMediaInfoPaintItem;
using mediatest::SMediumFacts;

// Works on the null-terminated text, so anything after an embedded null would be lost.
std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

// The paint list as text: "[picture]" for the picture, lines joined by " | ".
std::string painted(const CMediaInfoModel& model) {
    std::string out;
    for (const SMediaInfoPaintItem& item : model.PaintItems()) {
        // The separator goes before every item but the first. The line with a single space
        // therefore shows up as three spaces between two bars in the expected texts.
        out += (out.empty() ? "" : " | ") + (item.picture ? "[picture]" : utf8(item.text));
    }
    return out;
}

vorx::IInterface* objectOf(const vorx::Ref<mediatest::CTestMedium>& medium) {
    return static_cast<vorx::IDisc*>(medium.get());
}

// A recordable CD with every line filled; tests take a copy and change single facts to see which
// line goes or changes.
SMediumFacts cdr() {
    SMediumFacts facts;
    facts.discType = 1;
    facts.manufacturerId = "97m26s66f";
    facts.manufacturerName = "Ritek Co.";
    facts.mediaId = "RITEK-CD";
    facts.speeds = {4, 8, 16};
    return facts;
}

class MediaInfoModel : public ::testing::Test {
protected:
    // Declared before model, so it is set up when the model is built and still there when the
    // model is destroyed.
    mediatest::SPanelWorld world;
    CMediaInfoModel model;

    // The local reference to the medium ends on return, so the checks that follow rely on what the
    // model itself has kept.
    void update(const SMediumFacts& facts, bool enabled = true) {
        const auto medium = mediatest::makeMedium(facts);
        model.UpdateFromMedium(objectOf(medium), enabled);
    }
};

// Compares the whole paint list as one text, so a missing, extra or misplaced line fails as well
// as a wrong one.
TEST_F(MediaInfoModel, LinesModeListsWhatTheMediumTells) {
    struct Case {
        const char* name;
        std::int32_t purpose;
        SMediumFacts facts;
        std::string painted;
    };
    SMediumFacts single = cdr();
    single.speeds = {8};
    SMediumFacts descending = cdr();
    descending.speeds = {24, 16, 8, 4};
    SMediumFacts reader = cdr();
    // Keeps the three speeds of cdr() but marks the drive as one that does not record, which alone
    // must make the speed line go.
    reader.recorder = false;
    SMediumFacts bare;
    bare.discType = 16;
    const std::string cdLines =
        "Medium information: |   | Disc type: CD-R | Manufacturer id: 97m26s66f | Manufacturer "
        "name: Ritek Co. | Media id: RITEK-CD";
    // One speed gives the singular text, several give lowest to highest whatever their order: 24,
    // 16, 8, 4 becomes 4.0x...24.0x. Purposes 5 and 12 drop the speed line, and empty manufacturer
    // lines are left out without a gap.
    const Case cases[] = {
        {"speeds", 0, cdr(), cdLines + " | Write speeds: 4.0x...16.0x"},
        {"one speed", 2, single, cdLines + " | Write speed: 8.0x"},
        {"descending speeds", 11, descending, cdLines + " | Write speeds: 4.0x...24.0x"},
        {"purpose 5", 5, cdr(), cdLines},
        {"purpose 12", 12, cdr(), cdLines},
        {"reading drive", 0, reader, cdLines},
        {"no manufacturer data", 0, bare, "Medium information: |   | Disc type: BD-RE"},
    };
    for (const Case& c : cases) {
        // A new model for each case, so no line of the case before can slip into the list.
        CMediaInfoModel lines;
        lines.SetMode(kelvat::kMediaInfoModeLines);
        lines.SetInsertPurpose(c.purpose);
        const auto medium = mediatest::makeMedium(c.facts);
        lines.UpdateFromMedium(objectOf(medium), true);
        EXPECT_EQ(painted(lines), c.painted) << c.name;
        EXPECT_EQ(lines.GetMediumState(), kelvat::kMedium) << c.name;
    }
    // No medium.
    model.SetMode(kelvat::kMediaInfoModeLines);
    // A null object means an empty drive: the list keeps its heading and blank line, and one text
    // replaces all the medium's lines.
    model.UpdateFromMedium(nullptr, true);
    EXPECT_EQ(painted(model), "Medium information: |   | Not available");
    // The heading mode shows the heading only.
    model.SetMode(kelvat::kMediaInfoModeHeading);
    update(cdr());
    EXPECT_EQ(painted(model), "Medium information:");
}

TEST_F(MediaInfoModel, PicturesFollowDiscTypeAndSizeClass) {
    struct Case {
        std::int32_t discType;
        std::int32_t sizeClass;
        std::u16string picture;
    };
    // Size classes 6 and 7 turn types 14 and 16 into medium_bd-xl, while 4 and 5 keep the plain
    // picture. Types 20 and -1 lie just outside the table's 0 to 19 and get no name.
    const Case cases[] = {
        {0, 0, u"medium_cd-r"},
        {1, 0, u"medium_cd-r"},
        {2, 0, u"medium_cd-rw"},
        {3, 1, u"medium_dvd+r"},
        {6, 3, u"medium_dvd+r"},
        {9, 3, u"medium_dvd+r"},
        {4, 1, u"medium_dvd-ram"},
        {5, 1, u"medium_dvd-r"},
        {11, 3, u"medium_dvd-r"},
        {12, 3, u"medium_dvd-r"},
        {7, 1, u"medium_dvd-rw"},
        {10, 3, u"medium_dvd-rw"},
        {8, 1, u"medium_dvd+rw"},
        {14, 7, u"medium_bd-xl"},
        {16, 6, u"medium_bd-xl"},
        {16, 4, u"medium_bd-re"},
        {13, 5, u"medium_bd-r"},
        {15, 4, u"medium_bd-r"},
        {17, -1, u"medium_hd-dvd"},
        {19, -1, u"medium_hd-dvd"},
        {20, -1, u""},
        {-1, -1, u""},
    };
    model.SetMode(kelvat::kMediaInfoModePicture);
    for (const Case& c : cases) {
        // Replaces the whole map, so a size class is known only for the type at hand and the
        // update has to look up exactly that type.
        world.media.sizeClasses = {{c.discType, c.sizeClass}};
        SMediumFacts facts;
        facts.discType = c.discType;
        update(facts);
        // The name is checked twice: straight from the mapping, and below as it comes out of a
        // full update.
        EXPECT_EQ(CMediaInfoModel::PictureNameOf(c.discType, c.sizeClass), c.picture)
            << c.discType << "/" << c.sizeClass;
        EXPECT_EQ(model.GetPictureName(), c.picture) << c.discType;
        EXPECT_EQ(bool(model.GetPicture()), !c.picture.empty()) << c.discType;
    }
    // Every picture is shown at half its file's size (128 pixels square at 96 DPI).
    SMediumFacts facts;
    // The map still holds only the last case's type. That does no harm here, since size classes
    // matter only for types 13 to 16.
    facts.discType = 1;
    update(facts);
    ASSERT_TRUE(model.GetPicture());
    EXPECT_EQ(model.GetPicture()->getSize().width, 64);
    EXPECT_EQ(model.GetPicture()->getSize().height, 64);
    EXPECT_EQ(painted(model), "Medium information: | [picture] | Disc type: CD-R");
    // A disabled panel shows no picture.
    update(cdr(), false);
    // The update before had loaded a picture, so this also shows that disabling the panel takes an
    // existing one away.
    EXPECT_FALSE(model.GetPicture());
    EXPECT_EQ(model.GetPictureKind(), kelvat::kNoPicture);
}

TEST_F(MediaInfoModel, PanelsSharingTheCachedPictureEachShowItAtHalfSize) {
    // With caching on, panels that ask for the same name get the same picture object, so scaling
    // that object in place would change it for all of them.
    world.skins.caching = true;
    model.SetMode(kelvat::kMediaInfoModePicture);
    CMediaInfoModel second;
    second.SetMode(kelvat::kMediaInfoModePicture);
    const auto medium = mediatest::makeMedium(cdr());
    // The first panel comes up again at the end. Halving the shared picture in place would give
    // 64, then 32, then 16, so the second step would already fail.
    for (CMediaInfoModel* const panel : {&model, &second, &model}) {
        panel->UpdateFromMedium(objectOf(medium), true);
        ASSERT_TRUE(panel->GetPicture());
        EXPECT_EQ(panel->GetPicture()->getSize().width, 64);
    }
    // The cache's own picture keeps its size.
    EXPECT_EQ(world.skins.cache.at(u"medium_cd-r")->getSize().width, 128);
}

// The second round is the real test: the medium is unchanged, and the update must neither clear
// what belongs to the M-Disc nor scale its logo again.
TEST_F(MediaInfoModel, TheSameMDiscTwiceKeepsItsLogoNoteAndLink) {
    model.SetMode(kelvat::kMediaInfoModePicture);
    model.SetHasBuddy(true);
    SMediumFacts mdisc;
    mdisc.discType = 14;
    mdisc.mDisc = true;
    mdisc.manufacturerId = "MILLENIA";
    mdisc.speeds = {2, 4};
    const auto medium = mediatest::makeMedium(mdisc);
    const std::string expectedNote =
        "Look for the M-Disc logo on this drive or check this drive model for M-Disc drive "
        "compatibility at https://www.mdisc.com/m-ready/";
    for (int round = 1; round <= 2; ++round) {
        model.UpdateFromMedium(objectOf(medium), true);
        // This state, not the mode, is what keeps the write speeds out of the paint list, since
        // they are added beside a picture only for kMedium.
        EXPECT_EQ(model.GetMediumState(), kelvat::kMDiscWithLogo) << round;
        EXPECT_EQ(model.GetPictureKind(), kelvat::kMDiscLogo) << round;
        ASSERT_TRUE(model.GetPicture()) << round;
        EXPECT_EQ(model.GetPicture()->getSize().width, 64) << "halved once only, round " << round;
        EXPECT_EQ(utf8(model.Link()), "https://www.mdisc.com/m-ready/") << round;
        EXPECT_EQ(utf8(model.Note().text), expectedNote) << round;
        // The note carries the link too, so that note control and panel lead to the same address.
        EXPECT_EQ(model.Note().link, model.Link()) << round;
        // The write speeds stay out of the picture.
        EXPECT_EQ(painted(model), "Medium information: | [picture] | Disc type: BD-R") << round;
    }
    // The logo was loaded once.
    EXPECT_EQ(std::count(world.skins.loaded.begin(), world.skins.loaded.end(), u"mdisc_logo"), 1);
    // Another medium takes note, link and logo away.
    update(cdr());
    // Back to kMedium, and the logo's name must give way to the picture of the new disc type.
    EXPECT_EQ(model.GetMediumState(), kelvat::kMedium);
    EXPECT_TRUE(model.Link().empty());
    EXPECT_TRUE(model.Note().text.empty());
    EXPECT_EQ(model.GetPictureName(), u"medium_cd-r");
    // Without a note control there is no link either.
    CMediaInfoModel alone;
    // SetHasBuddy is left out here. The logo must still appear, because only the note and its link
    // depend on the note control.
    alone.SetMode(kelvat::kMediaInfoModePicture);
    alone.UpdateFromMedium(objectOf(medium), true);
    EXPECT_EQ(alone.GetPictureKind(), kelvat::kMDiscLogo);
    EXPECT_TRUE(alone.Link().empty());
}

TEST_F(MediaInfoModel, AMissingLogoGoesToTheRunReport) {
    // Makes the skin source fail for this one name, while the disc itself is still reported as an
    // M-Disc.
    world.skins.missing = {u"mdisc_logo"};
    model.SetMode(kelvat::kMediaInfoModePicture);
    model.SetHasBuddy(true);
    SMediumFacts mdisc;
    mdisc.discType = 14;
    mdisc.mDisc = true;
    update(mdisc);
    EXPECT_FALSE(model.GetPicture());
    // The state must not become kMDiscWithLogo without a logo. With kMedium and no picture the
    // paint list falls back to plain lines, among them the disc type.
    EXPECT_EQ(model.GetMediumState(), kelvat::kMedium);
    EXPECT_TRUE(model.Link().empty());
    EXPECT_NE(world.report().find("could not load mdisc logo"), std::string::npos);
    // The lines stay as without a picture.
    EXPECT_EQ(painted(model), "Medium information: |   | Disc type: BD-R");
}

// The model is used without SetMode. The error goes to the report, and the update must still fill
// in the medium's data.
TEST_F(MediaInfoModel, AnUnsetModeIsReportedNotShown) {
    update(cdr());
    EXPECT_NE(world.report().find("internal development error - invalid mode for Media Info "
                                  "Control"),
              std::string::npos);
    // The update went on.
    EXPECT_EQ(model.GetDiscType(), 1);
    // The speeds are read from the medium even though no valid mode is there to show them.
    EXPECT_FALSE(model.GetWriteSpeedLine().empty());
}

}  // namespace
