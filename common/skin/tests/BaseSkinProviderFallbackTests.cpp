/*
 * Checks how a chain of skin folders settles a lookup: the last folder is asked first and earlier
 * ones fill in what it lacks. Each test writes small skins into a temporary folder, builds a chain
 * from their URIs and compares the answers, using file paths to tell which folder replied. The
 * last test covers chains with no usable folder, where lookups raise the chain's own errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/tests/SkinTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace common::skin {
namespace {

using testing::CLogCapture;
using testing::CTempFolder;
using testing::skinXml;
using vanto::P;
using vanto::gui::EColor;
using vanto::gui::EFont;
using vanto::gui::EImage;
using vanto::gui::ESize;

using Folders = std::vector<P<vanto::IURI>>;

// A base skin with one image file, its colour, size and font.
P<vanto::IURI> baseSkin(const CTempFolder& temp) {
    // The file only has to exist under this name; its content is not a real picture, since the
    // tests compare paths and margins and never decode it.
    temp.write("base/normal.png", "png");
    return temp.skin("base", skinXml(R"(<color name="FormBackground" value="#101010"/>
<color name="FormForeground" value="#202020"/>
<size name="ScrollbarWidthHeight" value="14"/>
<image name="Button_Normal" value="normal.png" scalemargins="1,1,1,1"/>
<font name="FormDefault" face="Base Face" size="9"/>)"));
}

// A null URI becomes an empty string, so a failed lookup shows up as a mismatch instead of a
// crash.
std::string pathOf(const P<vanto::IURI>& uri) {
    return uri ? uri->getPath().toStdString() : std::string();
}

TEST(BaseSkinProviderFallback, LaterFoldersOverrideEarlierOnes) {
    CTempFolder temp;
    temp.write("override/pressed.png", "png");
    // Order matters: the base comes first and the override last, with a folder that does not exist
    // between them.
    const Folders folders{
        baseSkin(temp), temp.uri("missing"),
        temp.skin("override", skinXml(R"(<color name="FormBackground" value="#FFFFFF"/>
<image name="Button_Normal" value="gone.png"/>
<image name="Button_Pressed" value="pressed.png"/>)"))};
    // Capture starts before the chain is built, so errors logged during construction count too.
    CLogCapture log;
    const auto chain = vanto::newObject<CBaseSkinProviderFallback>(folders);

    EXPECT_EQ(chain->getProviderCount(), 2u);  // the missing folder is skipped quietly
    EXPECT_TRUE(log.errors().empty());
    // These greys read the same in either channel order, so the colour checks show only which
    // folder answered.
    EXPECT_EQ(chain->getColor(EColor::FormBackground), 0x00FFFFFFu);
    EXPECT_EQ(chain->getColor(EColor::FormForeground), 0x00202020u);  // only the base has it
    EXPECT_EQ(chain->getSize(ESize::ScrollbarWidthHeight), 14);
    // The override's image file does not exist: the base's image answers.
    const vanto::gui::SSkinImage normal = chain->getImage(EImage::Button_Normal);
    EXPECT_EQ(pathOf(normal.uri), (temp.path() / "base/normal.png").string());
    // The override's entry has no margins, so these show that path and margins both come from the
    // base.
    EXPECT_EQ(normal.margins, (std::array<std::int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(pathOf(chain->getImage(EImage::Button_Pressed).uri),
              (temp.path() / "override/pressed.png").string());
    // Defining no fonts, the override answers every font itself with the empty font.
    EXPECT_TRUE(chain->getFont(EFont::FormDefault).isEmpty());
}

TEST(BaseSkinProviderFallback, OpenResourceAsksEveryFolder) {
    CTempFolder temp;
    temp.write("base/sounds/click.wav", "RIFF");
    temp.write("override/sounds/drop.wav", "RIFF");
    // The override's skin defines nothing, yet its folder still takes part in resource lookups.
    const auto chain = vanto::newObject<CBaseSkinProviderFallback>(
        Folders{baseSkin(temp), temp.skin("override", skinXml(""))});
    const vanto::String sounds(u"sounds");
    // Each sound exists in just one folder, so the two checks show that both folders are searched.
    EXPECT_EQ(pathOf(chain->openResource(sounds, vanto::String(u"click.wav"))),
              (temp.path() / "base/sounds/click.wav").string());
    EXPECT_EQ(pathOf(chain->openResource(sounds, vanto::String(u"drop.wav"))),
              (temp.path() / "override/sounds/drop.wav").string());
    // A resource found nowhere gives a null URI, not an exception.
    EXPECT_FALSE(chain->openResource(sounds, vanto::String(u"none.wav")));
}

TEST(BaseSkinProviderFallback, EmptyChainRaisesItsOwnErrors) {
    CTempFolder temp;
    // A chain given no folders and one given only nonexistent folders must behave alike.
    for (const Folders& folders : {Folders{}, Folders{temp.uri("a"), temp.uri("b")}}) {
        const auto chain = vanto::newObject<CBaseSkinProviderFallback>(folders);
        // The calls capture the chain by reference and run within the same loop pass, while it
        // still exists.
        struct Case {
            std::function<void()> call;
            const char* message;
        } const cases[] = {
            {[&] { chain->getColor(EColor::FormBackground); },
             "could not find color in base skin provider chain"},
            {[&] { chain->getImage(EImage::Button_Normal); },
             "could not find image in base skin provider chain"},
            {[&] { chain->getSize(ESize::UpDownButtonMargin); },
             "could not find size in base skin provider chain"},
            {[&] { chain->getFont(EFont::MenuDefault); },
             "could not find font in base skin provider chain"},
        };
        for (const Case& c : cases) {
            // Caught by hand because the message text is compared as well. A call that does not
            // throw is recorded as a failure, and the remaining cases still run.
            try {
                c.call();
                ADD_FAILURE() << "no error for " << c.message;
            } catch (const vanto::CException& error) {
                EXPECT_EQ(error.getMessage().toStdString(), c.message);
            }
        }
        // Even an empty chain answers a resource lookup with null, unlike the four lookups above.
        EXPECT_FALSE(chain->openResource(vanto::String(u"x"), vanto::String(u"y")));
    }
    // An identifier outside its set fails in every folder, so the chain's own error comes.
    const auto chain = vanto::newObject<CBaseSkinProviderFallback>(Folders{baseSkin(temp)});
    // The base skin is usable here, so the error comes from the identifier and not from a lack of
    // folders.
    EXPECT_THROW(chain->getColor(static_cast<EColor>(99)), vanto::CException);
}

}  // namespace
}  // namespace common::skin
