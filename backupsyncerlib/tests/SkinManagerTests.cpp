// The wizard's colours and fonts: the defaults, the module's skin.xml, the host skin's copy of
// it and the host skin's base font.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/settings.h>

#include "backupsyncerlib/SkinManager.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace backupsyncerlib {
namespace {

namespace fs = std::filesystem;

// A host skin whose font 0 and form background the test names, with its own folder.
class CFakeProvider : public vanto::CObject, public vanto::gui::IBaseSkinProvider {
public:
    explicit CFakeProvider(fs::path folder) : m_folder(std::move(folder)) {}
    std::uint32_t getColor(vanto::gui::EColor color) override {
        // The lowest byte is red: 0x00F7F5F4 is expected back from the manager as red F4, green F5
        // and blue F7.
        return color == vanto::gui::EColor::FormBackground ? 0x00F7F5F4 : 0;
    }
    vanto::gui::SSkinImage getImage(vanto::gui::EImage) override { return {}; }
    std::int32_t getSize(vanto::gui::ESize) override { return 0; }
    vanto::gui::SSkinFont getFont(vanto::gui::EFont) override { return font; }
    vanto::P<vanto::IURI> openResource(const vanto::String& folder,
                                       const vanto::String& fileName) override {
        // The folder asked for lies under the provider's own: "backupsyncer" and "skin.xml" lead
        // to host/backupsyncer/skin.xml in these tests. A file that does not exist gives a null
        // pointer, not a URI to nothing.
        const fs::path file = m_folder / folder.toStdString() / fileName.toStdString();
        return fs::exists(file)
                   ? vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(file.string()))
                   : vanto::P<vanto::IURI>();
    }
    // Public so that a test can change the description after the manager has been given the
    // provider.
    vanto::gui::SSkinFont font;

private:
    fs::path m_folder;
};

// Writes a whole skin file around the given entries, replacing an earlier one. The <other/>
// element makes the reader pass over something foreign before it finds the colours. The stream is
// a temporary, so the file is closed before the caller reloads.
void writeSkin(const fs::path& file, const std::string& values) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wizard><other/><colors>"
                        << values << "</colors></wizard>\n";
}

class SkinManagerTest : public ::testing::Test {
protected:
    SkinManagerTest()
        : root(fs::temp_directory_path() / ("tw-wizard-skin-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "module");
        manager->setSkinFolder(wxString::FromUTF8((root / "module").string() + "/"));
    }
    ~SkinManagerTest() override {
        fs::remove_all(root);
        manager->setSkinFolder(wxString());
        manager->setSkinProvider(nullptr);
    }
    fs::path root;
    vanto::P<CSkinManager> manager = vanto::newObject<CSkinManager>();
};

TEST_F(SkinManagerTest, DefaultsAndFontsWithoutAHostSkin) {
    // The module folder exists but holds no skin.xml, and no provider is set, so what follows are
    // the built-in values.
    manager->reload();
    EXPECT_EQ(manager->getColour(0), wxColour(0, 0, 0));
    EXPECT_EQ(manager->getColour(1), wxColour(79, 79, 79));
    EXPECT_EQ(manager->getColour(7), wxColour(112, 123, 163));
    EXPECT_EQ(manager->getColour(15), wxColour(112, 112, 112));
    EXPECT_EQ(manager->getProviderColour(2), *wxBLACK);

    // Sizes are checked against the stock font, whatever the desktop makes it. With a stock font
    // of 10 points, fonts 2 to 4 have 14 points and fonts 5 and 6 have 12.
    const wxFont stock = *wxNORMAL_FONT;
    struct SCase {
        int id;
        int sizeIncrease;
        bool bold;
    };
    for (const SCase& c :
         {SCase{0, 0, false}, SCase{1, 0, true}, SCase{2, 4, false}, SCase{3, 4, false},
          SCase{4, 4, true}, SCase{5, 2, false}, SCase{6, 2, true}}) {
        SCOPED_TRACE(c.id);
        const wxFont font = manager->getFont(c.id);
        EXPECT_EQ(font.GetPointSize(), stock.GetPointSize() + c.sizeIncrease);
        EXPECT_EQ(font.GetWeight() == wxFONTWEIGHT_BOLD, c.bold);
    }
}

TEST_F(SkinManagerTest, SkinFilesOverwriteTheDefaultsInOrder) {
    // Names compare without case; an entry without a name is passed over.
    writeSkin(root / "module" / "skin.xml",
              "<value name=\"categorybutton_checked_normal\" value=\"#102030\"/>"
              "<value value=\"#FFFFFF\"/>"
              "<value name=\"SelectModeButton_Label_Hover\" value=\"red\"/>");
    manager->reload();
    // A value may be written as #RRGGBB or as a colour name such as red; both forms are checked
    // here.
    EXPECT_EQ(manager->getColour(6), wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(manager->getColour(1), wxColour(255, 0, 0));

    // The host skin's copy comes last.
    writeSkin(root / "host" / "backupsyncer" / "skin.xml",
              "<value name=\"SelectModeButton_Label_Hover\" value=\"#00FF00\"/>");
    const vanto::P<CFakeProvider> provider = vanto::newObject<CFakeProvider>(root / "host");
    // Setting the provider reads the skins again by itself: no reload() is called, yet colour 1
    // changes. Colour 6 keeps the module's value because the host's copy does not name it.
    manager->setSkinProvider(provider);
    EXPECT_EQ(manager->getColour(1), wxColour(0, 255, 0));
    EXPECT_EQ(manager->getColour(6), wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(manager->getProviderColour(2), wxColour(0xF4, 0xF5, 0xF7));
}

TEST_F(SkinManagerTest, AnUnknownColourNameStopsTheReading) {
    // The unknown name stands between two good entries, so the checks at the end can tell what was
    // read before it from what came after.
    writeSkin(root / "module" / "skin.xml",
              "<value name=\"CategoryButton_Checked_Normal\" value=\"#102030\"/>"
              "<value name=\"NoSuchColour\" value=\"#FFFFFF\"/>"
              "<value name=\"SelectModeButton_Label_Hover\" value=\"#00FF00\"/>");
    try {
        manager->reload();
        ADD_FAILURE() << "no error";
    } catch (const vanto::CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "unknown color string NoSuchColour");
    }
    // The error undoes nothing: the entry ahead of the unknown name stays in force, while the one
    // behind it is never reached and colour 1 keeps its default.
    EXPECT_EQ(manager->getColour(6), wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(manager->getColour(1), wxColour(79, 79, 79));
}

TEST_F(SkinManagerTest, TheHostSkinsFontZeroIsTheBaseWhenItHasOne) {
    const vanto::P<CFakeProvider> provider = vanto::newObject<CFakeProvider>(root / "host");
    // No description (empty face, size 0): the stock font stays.
    manager->setSkinProvider(provider);
    EXPECT_EQ(manager->getFont(0).GetPointSize(), wxNORMAL_FONT->GetPointSize());
    EXPECT_EQ(manager->getFont(0).GetFaceName(), wxNORMAL_FONT->GetFaceName());

    // The provider changes in place, so the manager is told to reload. Size, bold and italic of
    // this description must all arrive in font 0.
    provider->font = {vanto::String(u"DejaVu Serif"), 11, true, true, false};
    manager->reload();
    const wxFont base = manager->getFont(0);
    EXPECT_EQ(base.GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(base.GetPointSize(), 11);
    EXPECT_EQ(base.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(base.GetStyle(), wxFONTSTYLE_ITALIC);
    // The other fonts build on the host's base as they do on the stock font: 11 points plus 4
    // gives 15.
    EXPECT_EQ(manager->getFont(2).GetPointSize(), 15);
    EXPECT_EQ(manager->getFont(5).GetFaceName(), "DejaVu Serif");
}

}  // namespace
}  // namespace backupsyncerlib
