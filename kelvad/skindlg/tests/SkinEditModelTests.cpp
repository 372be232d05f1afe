/*
 * Runs CSkinEditModel in its three variants against a fake view, without opening a window. A test
 * sets the path that the view returns as the user's choice, calls Load, ColourChanged, Reset or
 * Accept, and reads the outcome from the view's fields, from the messages and profile values of
 * the application object, and from the working file on disk. Models made in one test share the
 * same view, so its fields show the latest call from whichever model made it. The template and the
 * working folder are set by Make before a model is used.
 */
#include <gtest/gtest.h>

#include "kelvad/controls/HueTint.h"
#include "kelvad/skindlg/SkinEditModel.h"
#include "kelvad/skindlg/tests/SkinDialogTestSupport.h"
#include "kelvad/util/ImageConversion.h"

namespace {

using namespace skindlg_test;
using vanto::String;

// Keeps the last picture, strip and enabled state it was given. The strips counter is needed
// besides the strip itself, since a repeated call with the same picture would otherwise go unseen.
class FakeEditView : public ISkinEditView {
public:
    // An empty path stands for a cancelled file dialog.
    std::u16string ChooseImageFile() override { return chosen; }
    void ShowColourStrip(const vanto::P<vanto::gui::IImage>& shown,
                         const std::u16string&) override {
        strip = shown;
        ++strips;
    }
    void ShowBackground(const vanto::P<vanto::gui::IImage>& shown) override { picture = shown; }
    void EnablePictureControls(bool enable) override { enabled = enable; }
    void MonitorSize(std::int32_t& width, std::int32_t& height) override {
        // A small screen keeps the pictures of the fitting cases small.
        width = 480;
        height = 270;
    }

    std::u16string chosen;
    vanto::P<vanto::gui::IImage> strip;
    vanto::P<vanto::gui::IImage> picture;
    int strips = 0;
    bool enabled = false;
};

class SkinEditModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerImageLoaders();
        wxImage strip(40, 10);
        // One flat colour makes a single pixel enough to judge the tint of the whole strip.
        strip.SetRGB(wxRect(0, 0, 40, 10), 200, 60, 40);
        templateImage = fromWxImage(strip, rgba32Format());
    }

    std::unique_ptr<CSkinEditModel> Make(ESkinEditVariant variant) {
        auto model = std::make_unique<CSkinEditModel>(variant, view);
        model->SetTemplate(templateImage, String(u"/skins/overlay.svg"),
                           vanto::newObject<CUserSkinTemplate>());
        // The fixture does not create tmp/, and the size test even removes it between cases, so
        // the model has to make the folder when it stores a picture.
        model->SetWorkingFolder(u16(folder.path().string() + "/tmp/"));
        return model;
    }
    std::u16string Picture(const std::string& name, int width, int height) {
        writePng(folder.path() / name, width, height, 30, 140, 90);
        return u16((folder.path() / name).string());
    }
    // The default of -7 cannot be mistaken for a stored 0, which is a real choice: the untinted
    // strip.
    int StoredColour() { return app.GetProfileInt(u"Skin", u"LastSelectedUserColorId", -7); }

    DialogApp app;
    TemporaryFolder folder;
    FakeEditView view;
    vanto::P<vanto::gui::IImage> templateImage;
};

TEST_F(SkinEditModelTest, ColoursTintTheStripAndAreStoredAtOnce) {
    auto model = Make(ESkinEditVariant::ColourAndImage);
    EXPECT_EQ(model->InitialColour(), 0);
    model->ColourChanged(13, false);
    EXPECT_EQ(StoredColour(), 13);
    const wxImage tinted = toWxImage(*view.strip);
    // Colour 13 stands for a hue of 120, so the expected strip comes from the tint function
    // itself, not from fixed pixel values.
    const wxImage expected = toWxImage(*tintImageHue(templateImage, 120));
    EXPECT_EQ(tinted.GetRed(5, 5), expected.GetRed(5, 5));
    EXPECT_EQ(tinted.GetGreen(5, 5), expected.GetGreen(5, 5));
    EXPECT_NE(tinted.GetGreen(5, 5), 60) << "hue 120 turns red towards green";
    // The stored value again: nothing, unless forced.
    const int strips = view.strips;
    model->ColourChanged(13, false);
    EXPECT_EQ(view.strips, strips);
    model->ColourChanged(0, false);
    // The pointers are compared, so 0 has to hand back the template picture itself and not a copy
    // tinted by nothing.
    EXPECT_EQ(view.strip.get(), templateImage.get()) << "0 shows the untinted strip";
    EXPECT_EQ(StoredColour(), 0);
    EXPECT_EQ(model->InitialColour(), 0);
}

TEST_F(SkinEditModelTest, PicturesAreCheckedForSizeAndFittedToTheScreen) {
    struct Case {
        int width, height;
        bool accepted;
        int storedWidth, storedHeight;
    };
    // The screen is 480x270. 960x540 is halved to fit, and 700x540 is halved to 350x270 because of
    // its height. 960x250 keeps its size: it is wider than the screen but not higher, so width
    // alone does not shrink a picture. 100x100 is just large enough and is not enlarged, while
    // 99x200 fails on its width.
    for (const Case& c : std::vector<Case>{{100, 100, true, 100, 100},
                                           {99, 200, false, 0, 0},
                                           {960, 540, true, 480, 270},
                                           {960, 250, true, 960, 250},
                                           {700, 540, true, 350, 270}}) {
        auto model = Make(ESkinEditVariant::ColourAndImage);
        app.messages.clear();
        // Removes the working file of the case before, which could otherwise pass for the result
        // of this one.
        fs::remove_all(folder.path() / "tmp");
        view.chosen =
            Picture("picture-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png",
                    c.width, c.height);
        model->Load();
        EXPECT_EQ(model->HasNoImage(), !c.accepted) << c.width << "x" << c.height;
        if (!c.accepted) {
            EXPECT_EQ(app.LastMessage(), "The image size should have at least 100x100 pixels.");
            EXPECT_TRUE(model->GetImagePath().empty());
            continue;
        }
        EXPECT_TRUE(app.messages.empty());
        EXPECT_EQ(model->GetImagePath(), model->GetWorkingImagePath());
        // The size is read back from the file on disk, so it shows what was saved and not just
        // what the model holds.
        const wxImage stored(
            wxString::FromUTF8(textOf(model->GetWorkingImagePath()).toStdString()));
        EXPECT_EQ(stored.GetWidth(), c.storedWidth);
        EXPECT_EQ(stored.GetHeight(), c.storedHeight);
        EXPECT_TRUE(view.enabled);
        // No half-way file may stay beside the working picture once a load has finished.
        EXPECT_FALSE(fs::exists(folder.path() / "tmp/.skinimage-new.png"));
    }
}

TEST_F(SkinEditModelTest, AFileThatIsNoPictureIsRefusedAndLogged) {
    auto model = Make(ESkinEditVariant::ColourAndImage);
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // file.
    writeText(folder.path() / "broken.png", "not a picture");
    view.chosen = u16((folder.path() / "broken.png").string());
    model->Load();
    EXPECT_EQ(app.LastMessage(),
              "Could not load the image. It is possible that the file format is not supported.");
    EXPECT_TRUE(model->GetImagePath().empty());
    EXPECT_TRUE(model->HasNoImage());
}

TEST_F(SkinEditModelTest, ResetAndCancelFollowTheVariant) {
    // Colour and picture: Reset keeps the path, so the result carries both.
    auto both = Make(ESkinEditVariant::ColourAndImage);
    view.chosen = Picture("a.png", 300, 200);
    both->Load();
    both->Reset();
    // Having no image and having no path are separate states here: Reset brings back the first and
    // disables the controls, yet the path survives and reaches the result.
    EXPECT_TRUE(both->HasNoImage());
    EXPECT_FALSE(both->GetImagePath().empty());
    EXPECT_FALSE(view.enabled);
    ASSERT_TRUE(both->Accept(u"Mine", 4, nullptr, false));
    EXPECT_EQ(both->GetResult()->GetName().toStdString(), "Mine");
    EXPECT_EQ(both->GetResult()->GetColorIndex(), 4);
    EXPECT_TRUE(both->GetResult()->GetBackgroundChoice());
    EXPECT_FALSE(both->GetResult()->GetImagePath().isEmpty());
    // A cancelled file dialog empties the path and leaves the rest.
    view.chosen.clear();
    both->Load();
    EXPECT_TRUE(both->GetImagePath().empty());

    // Picture only: OK needs a picture; Reset empties the path again.
    auto image = Make(ESkinEditVariant::ImageOnly);
    // A refused Accept returns false and gives the message, and the model can still load a picture
    // and be accepted afterwards.
    EXPECT_FALSE(image->Accept(u"Mine", 0, nullptr, true));
    EXPECT_EQ(app.LastMessage(), "Please load your own background image.");
    view.chosen = Picture("b.png", 300, 200);
    image->Load();
    EXPECT_TRUE(image->Accept(u"Mine", 0, nullptr, true));
    // In this variant Reset also empties the path, so the Accept that worked a moment ago is
    // refused again.
    image->Reset();
    EXPECT_TRUE(image->GetImagePath().empty());
    EXPECT_FALSE(image->Accept(u"Mine", 0, nullptr, true));

    // Colour only: the own-skin name and no picture.
    auto colour = Make(ESkinEditVariant::ColourOnly);
    // The name passed in is dropped in favour of the fixed one, and a missing picture is no reason
    // to refuse.
    ASSERT_TRUE(colour->Accept(u"ignored", 9, nullptr, false));
    EXPECT_EQ(colour->GetResult()->GetName().toStdString(), "My Own Skin");
    EXPECT_EQ(colour->GetResult()->GetColorIndex(), 9);
    EXPECT_TRUE(colour->GetResult()->GetImagePath().isEmpty());
    EXPECT_TRUE(colour->GetResult()->GetShowLogo());
}

}  // namespace
