#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/Icon.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/URI.h"
#include "vanto/win32/Icon.h"
#include "vanto/win32/IconFactory.h"
#include "vanto/win32/IconTheme.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/ProgramResources.h"
#include "vanto/win32/SystemImageList.h"
#include "vanto/win32/Win32IconHandleURI.h"

namespace vanto::win32 {
namespace {

P<IURI> uriOf(const char* text) {
    P<IURI> uri;
    return newURIFromString(uri, String(text));
}

TEST(IconURITest, BuildsAndReadsTheIconSchemes) {
    EXPECT_EQ(makeSystemIconUri(42)->toString(), String("winsysicon:42"));
    EXPECT_EQ(makeSystemIconUri(-1)->toString(), String("winsysicon:-1"));

    const P<IURI> iconFile = makeIconFileUri(String("/usr/share/a b.ico"), 3);
    EXPECT_TRUE(iconFile->isScheme(String("iconfile")));
    EXPECT_EQ(iconFile->getPath(), String("/usr/share/a b.ico"));
    EXPECT_EQ(iconFile->getFragment(), String("3"));
    const P<IURI> reparsed = uriOf(iconFile->toString().toStdString().c_str());
    EXPECT_EQ(reparsed->getPath(), String("/usr/share/a b.ico")) << iconFile->toString();
    EXPECT_EQ(reparsed->getFragment(), String("3"));

    const P<CURI> scheme = makeSchemeURI(String("registry"), String("/HKCU/Software"));
    EXPECT_EQ(scheme->getScheme(), String("registry"));
    EXPECT_EQ(scheme->getPath(), String("/HKCU/Software"));
    EXPECT_FALSE(scheme->hasHost());
    EXPECT_FALSE(scheme->hasFragment());

    struct HandleCase {
        const char* uri;
        std::uint64_t handle;
    };
    for (const HandleCase& c : {HandleCase{"winHandle:/12345", 12345},
                                HandleCase{"winHandle:/x", 0}, HandleCase{"winHandle:", 0}}) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(handleFromWinHandleUri(*uriOf(c.uri)), c.handle);
    }

    struct ResourceCase {
        const char* uri;
        std::int64_t module;
        const char* name;
    };
    const ResourceCase resources[] = {
        {"winModRes:///*101", 0, "#101"},
        {"winModRes://77/MAIN*ICON", 77, "MAIN#ICON"},
        {"winModRes://5/", 5, ""},
    };
    for (const ResourceCase& c : resources) {
        SCOPED_TRACE(c.uri);
        const P<IURI> uri = uriOf(c.uri);
        EXPECT_EQ(moduleFromWinModResUri(*uri), c.module);
        EXPECT_EQ(resourceNameFromWinModResUri(*uri), String(c.name));
    }
    EXPECT_TRUE(
        resourceNameFromWinModResUri(*makeSchemeURI(String("winModRes"), String(null))).isNull());
}

TEST(IconFactoryTest, StockIconsFollowTheTableAndDefaultOutsideIt) {
    CIconFactory factory;
    const char* const expected[] = {
        "winresicon:shell32.dll,-1",    "winresicon:imageres.dll,-2",
        "winresicon:imageres.dll,-15",  "winresicon:imageres.dll,-5",
        "winresicon:imageres.dll,-4",   "winresicon:imageres.dll,-25",
        "winresicon:imageres.dll,-113", "winresicon:imageres.dll,-1024",
        "winresicon:shell32.dll,-242",  "winresicon:shell32.dll,-299",
        "winresicon:imageres.dll,-61",  "winresicon:shell32.dll,-319",
        "winresicon:explorer.exe,-101",
    };
    for (std::int32_t kind = 0; kind < 13; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(factory.getStockIconUri(kind)->toString(), String(expected[kind]));
        const P<IURI> uri = factory.getStockIconUri(kind);
        const String path = uri->getSchemeSpecificPart();
        const auto comma = path.toStdString().find(',');
        ASSERT_NE(comma, std::string::npos);
        EXPECT_FALSE(
            themeIconOfStockResource(path.substring(0, static_cast<std::int32_t>(comma)),
                                     String::parseInt(path.substring(
                                         static_cast<std::int32_t>(comma) + 1, path.getLength())))
                .isNull())
            << "every stock icon has a picture";
    }
    for (const std::int32_t kind : {-1, 13, 100}) {
        EXPECT_EQ(factory.getStockIconUri(kind)->toString(), String("winresicon:shell32,-1"));
    }
}

TEST(IconFactoryTest, EmbeddedIconsKeepTheirPixels) {
    CIconFactory factory;
    std::vector<std::uint8_t> pixels(16 * 64);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    const P<IURI> uri = factory.createEmbeddedIconUri(pixels.data(), 64, 16);
    EXPECT_TRUE(uri->isScheme(String("embeddedresourceicon")));
    const P<IMemoryBlock> record =
        base64Decode(uri->getPath().toStdU16String().data(), uri->getPath().getLength());
    ASSERT_GE(record->getSize(), 8);
    EXPECT_EQ(record->getData()[0], 16);
    EXPECT_EQ(record->getData()[4], 16);

    const P<IIcon> icon = factory.tryLoadIcon(*uriOf(uri->toString().toStdString().c_str()), 0, 0);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getSize(), (std::pair<std::int32_t, std::int32_t>(16, 16)));
    const auto* loaded = dynamic_cast<CIcon*>(icon.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixels(), pixels);

    // A negative stride walks upwards from the last row.
    const P<IURI> upwards = factory.createEmbeddedIconUri(pixels.data() + 15 * 64, -64, 16);
    const P<IIcon> flipped = factory.tryLoadIcon(*upwards, 0, 0);
    ASSERT_TRUE(flipped);
    const auto& flippedPixels = dynamic_cast<CIcon*>(flipped.get())->getPixels();
    EXPECT_TRUE(std::equal(pixels.begin() + 15 * 64, pixels.end(), flippedPixels.begin()));
}

TEST(IconFactoryTest, MalformedEmbeddedRecordsGiveNoIcon) {
    CIconFactory factory;
    const std::vector<std::vector<std::uint8_t>> records = {
        {},
        {16, 0, 0, 0},
        {2, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3},                 // fewer pixels than declared
        {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 2, 3, 4},  // negative height
        {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 1, 2, 3, 4},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.size());
        const P<CURI> uri =
            makeSchemeURI(String("embeddedresourceicon"),
                          base64Encode(record.data(), static_cast<std::int32_t>(record.size())));
        EXPECT_FALSE(factory.tryLoadIcon(*uri, 16, 16));
        EXPECT_THROW(factory.loadIcon(*uri, 16, 16), CError);
    }
}

TEST(IconFactoryTest, SystemIconIndexesMustBeNumbers) {
    CIconFactory factory;
    EXPECT_THROW(factory.tryLoadIcon(*uriOf("winsysicon:abc"), 16, 16), CParseError);
    EXPECT_THROW(factory.loadIcon(*uriOf("winsysicon:abc"), 16, 16), CParseError);
    EXPECT_FALSE(factory.tryLoadIcon(*uriOf("winsysicon:999999"), 16, 16))
        << "an index never given out names no icon";
    try {
        factory.loadIcon(*uriOf("winsysicon:999999"), 16, 16);
        FAIL();
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), String("Error loading icon 'winsysicon:999999'."));
    }
}

TEST(IconFactoryTest, HandleURIsHandTheirIconOverOnce) {
    CIconFactory factory;
    const P<IIcon> icon = newObject<CIcon>(2, 3, std::vector<std::uint8_t>(24));
    const P<IURI> uri = makeIconHandleUri(icon);
    EXPECT_TRUE(uri->isScheme(String("winHandle")));
    CWin32IconHandleURI* handleUri = queryWin32IconHandleURI(uri.get());
    ASSERT_NE(handleUri, nullptr);
    EXPECT_EQ(handleFromWinHandleUri(*uri), handleUri->getHandle());

    EXPECT_EQ(factory.tryLoadIcon(*uri, 16, 16).get(), icon.get());
    EXPECT_FALSE(factory.tryLoadIcon(*uri, 16, 16)) << "the first load took the icon";
    EXPECT_FALSE(factory.tryLoadIcon(*uri->clone(), 16, 16)) << "a copy by text owns nothing";
    EXPECT_FALSE(factory.tryLoadIcon(*uriOf("winModRes:///*101"), 16, 16));
    EXPECT_FALSE(factory.tryLoadIcon(*uriOf("winModRes://3/"), 16, 16));
}

// A small icon theme in a temporary folder: Adwaita with 16 and 32 pixel folders and a
// scalable picture, so that loading picks by size without the system's themes.
class IconThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() /
                 ("vanto-icons-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        writePng("Adwaita/16x16/places/folder.png", 16);
        writePng("Adwaita/32x32/places/folder.png", 32);
        writePng("hicolor/48x48/mimetypes/text-x-generic.png", 48);
        write("Adwaita/scalable/devices/computer.svg", "<svg/>");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void write(const std::string& relative, const std::string& content) {
        const auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void writePng(const std::string& relative, unsigned char size) {
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        png += std::string("\0\0\0", 3) + static_cast<char>(size);
        png += std::string("\0\0\0", 3) + static_cast<char>(size);
        write(relative, png);
    }
    std::string find(const char* name, std::int32_t size) {
        return findThemeIconFile(name, size, {m_root.string()});
    }
    std::string at(const char* relative) { return (m_root / relative).string(); }

    std::filesystem::path m_root;
};

TEST_F(IconThemeTest, FindsTheSizeThenScalableThenTheNearestAndFallsBackByName) {
    EXPECT_EQ(find("folder", 16), at("Adwaita/16x16/places/folder.png"));
    EXPECT_EQ(find("folder", 32), at("Adwaita/32x32/places/folder.png"));
    EXPECT_EQ(find("folder", 30), at("Adwaita/32x32/places/folder.png"));
    EXPECT_EQ(find("computer", 16), at("Adwaita/scalable/devices/computer.svg"));
    EXPECT_EQ(find("text-x-generic", 16), at("hicolor/48x48/mimetypes/text-x-generic.png"));
    EXPECT_EQ(find("folder-music", 16), at("Adwaita/16x16/places/folder.png"));
    EXPECT_EQ(find("nothing-here", 16), "");
    EXPECT_EQ(find("../folder", 16), "");

    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(readPictureFileSize(at("Adwaita/32x32/places/folder.png"), width, height));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_FALSE(readPictureFileSize(at("Adwaita/scalable/devices/computer.svg"), width, height));
}

TEST_F(IconThemeTest, LoadsFileAndIconFileURIs) {
    CIconFactory factory;
    const std::string file = at("Adwaita/32x32/places/folder.png");
    const P<IIcon> icon = factory.tryLoadIcon(*makeIconFileUri(String(file.c_str()), -1), 16, 16);
    ASSERT_TRUE(icon);
    EXPECT_EQ(dynamic_cast<CIcon*>(icon.get())->getFile(), file);
    EXPECT_EQ(icon->getSize(), (std::pair<std::int32_t, std::int32_t>(32, 32)));
    EXPECT_FALSE(factory.tryLoadIcon(*makeIconFileUri(String(file.c_str()), 4), 16, 16));
    EXPECT_FALSE(
        factory.tryLoadIcon(*makeIconFileUri(String(at("missing.png").c_str()), -1), 16, 16));

    const P<IIcon> svg = factory.tryLoadIcon(
        *uriOfNativePath(String(at("Adwaita/scalable/devices/computer.svg").c_str())), 24, 24);
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->getSize(), (std::pair<std::int32_t, std::int32_t>(24, 24)));
}

TEST(SystemImageListTest, GivesEachNameOneIndex) {
    CSystemImageList list;
    EXPECT_EQ(list.indexOf(String("folder")), 0);
    EXPECT_EQ(list.indexOf(String("computer")), 1);
    EXPECT_EQ(list.indexOf(String("folder")), 0);
    EXPECT_EQ(list.nameAt(1), String("computer"));
    EXPECT_TRUE(list.nameAt(2).isNull());
    EXPECT_TRUE(list.nameAt(-1).isNull());
    EXPECT_EQ(list.indexOf(String()), -1);
}

TEST(IconFactoryTest, IsTheRegistrysIconFactory) {
    const P<IIconFactory> factory = globalObject<IIconFactory>();
    ASSERT_TRUE(factory);
    EXPECT_EQ(globalObject<IIconFactory>().get(), factory.get());
}

TEST_F(IconThemeTest, AProgramsFirstIconIsTheSuiteIconOfItsResources) {
    write("installed/bin/tarnwellapp", std::string("\x7f"
                                                   "ELF\x02\x01\x01",
                                                   7));
    writePng("installed/share/tarnwell/icons/tarnwell-16.png", 16);
    writePng("installed/share/tarnwell/icons/tarnwell-32.png", 32);
    write("build/bin/tool", "#!/bin/sh\n");
    writePng("build/resources/icons/tarnwell-16.png", 16);
    write("bare/bin/tarnwellapp", std::string("\x7f"
                                              "ELF\x02\x01\x01",
                                              7));
    writePng("pictures/logo.png", 48);

    EXPECT_EQ(programResourceFolder(at("installed/bin/tarnwellapp")),
              at("installed/share/tarnwell"));
    EXPECT_EQ(programResourceFolder(at("build/bin/tool")), at("build/resources"));
    EXPECT_EQ(programResourceFolder(at("bare/bin/tarnwellapp")), at("bare/share/tarnwell"));

    CIconFactory factory;
    struct Case {
        const char* module;
        std::int32_t index;
        std::int32_t size;
        const char* file;  // nullptr: no icon
    };
    const Case cases[] = {
        {"installed/bin/tarnwellapp", 0, 16, "installed/share/tarnwell/icons/tarnwell-16.png"},
        {"installed/bin/tarnwellapp", 0, 32, "installed/share/tarnwell/icons/tarnwell-32.png"},
        {"installed/bin/tarnwellapp", 1, 16, nullptr},
        {"build/bin/tool", 0, 16, "build/resources/icons/tarnwell-16.png"},
        {"build/bin/tool", 0, 32, nullptr},
        {"bare/bin/tarnwellapp", 0, 16, nullptr},
        {"pictures/logo.png", 0, 16, "pictures/logo.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.size));
        const std::string path = at(c.module) + "," + std::to_string(c.index);
        const P<IIcon> icon = factory.tryLoadIcon(
            *makeSchemeURI(String("winresicon"), String(path.c_str())), c.size, c.size);
        if (c.file == nullptr) {
            EXPECT_FALSE(icon);
            continue;
        }
        ASSERT_TRUE(icon);
        EXPECT_EQ(dynamic_cast<CIcon*>(icon.get())->getFile(), at(c.file));
    }
}

}  // namespace
}  // namespace vanto::win32
