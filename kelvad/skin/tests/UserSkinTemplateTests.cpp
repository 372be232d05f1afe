/*
 * Checks the file list that a user skin is built from and the choices a user makes for one. The
 * fixture writes userskin.info into a temporary folder and loads it through CUserSkinTemplate,
 * whose parse and file errors end up in app.report. The last test builds templates in memory
 * instead, to show when a CUserSkinInfo is valid.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "kelvad/skin/UserSkinTemplate.h"
#include "kelvad/skin/tests/SkinTestSupport.h"
#include "vanto/gui/RGBAImage.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

class UserSkinTemplateTest : public ::testing::Test {
protected:
    // Each call overwrites the same userskin.info and returns a new template, so one test can try
    // several contents in turn.
    vanto::P<CUserSkinTemplate> load(const std::string& content) {
        writeText(folder.path() / "userskin.info", content);
        auto loaded = vanto::newObject<CUserSkinTemplate>(
            String::fromUTF8Bytes(folder.path().string() + "/"), String(u"userskin.info"));
        loaded->Load();
        return loaded;
    }
    FakeApp app;
    TemporaryFolder folder;
};

TEST_F(UserSkinTemplateTest, ReadsTheFileListInDocumentOrder) {
    const auto entries = load(
        "<template><userskin><filelist>"
        "<file name=\"thumbnail\" location=\"%DEFAULT%images/\" usage=\"1\"/>"
        "<file name=\"skin\" location=\"%DEFAULT%\" usage=\"2\"/>"
        "<file name=\"thumbnail\" location=\"x/\"/>"
        "<file name=\"odd\" usage=\"abc\"/>"
        "</filelist></userskin></template>");
    ASSERT_EQ(entries->GetFileCount(), 4);
    EXPECT_EQ(entries->GetFile(0).name.toStdString(), "thumbnail");
    EXPECT_EQ(entries->GetFile(0).location.toStdString(), "%DEFAULT%images/");
    EXPECT_EQ(entries->GetFile(0).usage, 1);
    EXPECT_EQ(entries->GetFile(1).usage, 2);
    EXPECT_EQ(entries->GetFile(2).name.toStdString(), "thumbnail") << "duplicates stay";
    // A usage that is absent or not a number becomes -1, which keeps it apart from a real 0.
    EXPECT_EQ(entries->GetFile(2).usage, -1);
    EXPECT_EQ(entries->GetFile(3).usage, -1);
    EXPECT_TRUE(entries->GetFile(3).location.isEmpty());
    // Index 5 is outside the four entries, yet it gives entry 0 instead of failing.
    EXPECT_EQ(entries->GetFile(5).location.toStdString(), "%DEFAULT%images/")
        << "past the end gives the first";
    EXPECT_EQ(entries->GetColorCount(), 36);
    // Hues are 10 degrees apart, so the last of the 36 indexes, 35, gives 350.
    EXPECT_EQ(entries->GetHue(35), 350);
}

TEST_F(UserSkinTemplateTest, WrongShapesAndMissingFilesGiveNoEntries) {
    // Here userskin is the root itself, but it is looked for below the root, so its file is not
    // found.
    EXPECT_EQ(load("<userskin><filelist><file name=\"a\"/></filelist></userskin>")->GetFileCount(),
              0);
    EXPECT_EQ(load("<root><other/></root>")->GetFileCount(), 0);
    // The unclosed elements make the parse fail, which leaves the list empty and puts an error in
    // the report.
    EXPECT_EQ(load("<root><userskin><filelist>")->GetFileCount(), 0);
    EXPECT_NE(app.report.ToString().find("XML Parse Error"), std::string::npos);
    auto missing =
        vanto::newObject<CUserSkinTemplate>(String(u"/nonexistent/"), String(u"userskin.info"));
    missing->Load();
    EXPECT_FALSE(missing->HasFiles());
    EXPECT_NE(app.report.ToString().find("could not find file: userskin.info - "
                                         "/nonexistent/userskin.info"),
              std::string::npos);
}

TEST_F(UserSkinTemplateTest, InfoValidityAndColourValues) {
    auto withFiles = vanto::newObject<CUserSkinTemplate>();
    withFiles->AddFile(String(u"a"), String(u"%DEFAULT%"), 0);
    const auto image = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{2, 2}, vanto::gui::CRGBAPixelFormat::bgra32());
    const auto plain = vanto::newObject<CUserSkinInfo>(withFiles, String(u"Mine"), String(), 3,
                                                       nullptr, 0, true, true);
    EXPECT_TRUE(plain->IsValid());
    // Colour index 0 with no picture loaded is no choice, even with a path given; the next case
    // passes a picture and becomes valid.
    const auto noImage = vanto::newObject<CUserSkinInfo>(
        withFiles, String(u"Mine"), String(u"/a.png"), 0, nullptr, 0, true, true);
    EXPECT_FALSE(noImage->IsValid());
    const auto withImage = vanto::newObject<CUserSkinInfo>(
        withFiles, String(u"Mine"), String(u"/a.png"), 0, image, 40, false, false);
    EXPECT_TRUE(withImage->IsValid());
    // Taking the picture hands it over, so the info holds none afterwards.
    EXPECT_EQ(withImage->TakeBackgroundImage().get(), image.get());
    EXPECT_FALSE(withImage->GetBackgroundImage());
    // A colour index of 1 does not help when the template lists no files.
    const auto empty = vanto::newObject<CUserSkinInfo>(
        vanto::newObject<CUserSkinTemplate>(), String(u"x"), String(), 1, nullptr, 0, true, true);
    EXPECT_FALSE(empty->IsValid());
    // The value is divided by 10 and cut towards zero: 359 gives 35 and -25 gives -2. Plain
    // division would turn -1 into 0, so -1 has to be kept as it is.
    for (const auto& [value, index] : {std::pair{-1, -1}, std::pair{0, 0}, std::pair{10, 1},
                                       std::pair{359, 35}, std::pair{-25, -2}}) {
        EXPECT_EQ(colorValueToIndex(value), index) << value;
    }
}

}  // namespace
