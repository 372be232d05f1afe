// Which locations an open dialog gets for the caller's flags and the build's features, and the
// smart file system's owner window and wait picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kelvad/filedialog/FileDialogLocations.h"
#include "kelvad/filedialog/tests/FileDialogTestSupport.h"
#include "portal/PortalSettings.h"
#include "portal/flickr/FlickrPortal.h"
#include "portalpp/PortalClient.h"
#include "vanto/data/Log.h"

namespace kelvat {
namespace {

using vanto::P;
using vanto::String;

// A dialog that writes down its categories and locations.
class CRecordingDialog : public vanto::CObject, public IFileOpenDialogEx {
public:
    void AddFilter(const std::vector<String>&, const String&) override {}
    void SetOkButtonText(const String&) override {}
    void SetCancelButtonText(const String&) override {}
    int ShowModal() override { return kDialogCancel; }
    bool Show(bool) override { return true; }
    bool Enable(bool) override { return true; }
    void SetFocus() override {}
    void AddFileSystem(const String& name, const P<vanto::IFileSystem>& fileSystem,
                       const P<vanto::IIconFactory>& icons, bool root,
                       std::int32_t category) override {
        EXPECT_TRUE(fileSystem);
        EXPECT_TRUE(icons);
        if (!log.empty()) {
            log += "; ";
        }
        log += name.toStdString() + (root ? " (roots)" : "") + " in " + std::to_string(category);
    }
    void AddFavorites(const String& name, const P<vanto::IValueStore>&) override {
        log += "; favourites " + name.toStdString();
    }
    P<vanto::IArray> GetSelection() override { return vanto::CArray::create(1); }
    std::int32_t AddCategory(const String& name) override {
        log += (log.empty() ? "" : "; ") + std::string("category ") + name.toStdString();
        return ++categories;
    }
    std::string log;
    std::int32_t categories = 0;
};

// A service portal that writes down its parameters and the file systems it made.
class CFakePortal : public vanto::CObject, public portalpp::IPortal {
public:
    String getName() override { return String(u"Flickr"); }
    P<vanto::IURI> getUri() override { return nullptr; }
    bool login(std::int32_t) override { return true; }
    void setParam(std::int32_t id, const String& value) override {
        params[id] = value.toStdString();
    }
    String getParam(std::int32_t, const String& fallback) override { return fallback; }
    P<vanto::IFileSystem> createFileSystem() override {
        made.push_back(vanto::newObject<vanto::win32::CFileSystem>());
        return made.back();
    }
    std::map<std::int32_t, std::string> params;
    std::vector<P<vanto::IFileSystem>> made;
};

// File systems of no use but their identity; the smart owner and the portal requests written
// down.
class CSource : public IFileDialogLocationSource {
public:
    P<vanto::IFileSystem> NewLocalFileSystem() override {
        return vanto::newObject<vanto::win32::CFileSystem>();
    }
    bool IsPortableDeviceApiAvailable() override { return portable; }
    P<vanto::IFileSystem> GetImagingFileSystem() override {
        return vanto::newObject<vanto::win32::CFileSystem>();
    }
    P<vanto::IFileSystem> GetSmartFileSystem() override {
        return vanto::newObject<vanto::win32::CFileSystem>();
    }
    void SetSmartOwner(std::uint64_t window, const P<vanto::gui::IImage>& image) override {
        owner = window;
        waitImage = image;
        ++ownerCalls;
    }
    void ReleaseSmartOwner(std::uint64_t) override {}
    P<vanto::IIconFactory> GetIconFactory() override {
        return vanto::globalObject<vanto::IIconFactory>();
    }
    P<portalpp::IPortal> CreatePortalByUri(const vanto::IURI& uri) override {
        portalRequests.push_back(uri.toString().toStdString());
        return portal;
    }
    bool portable = true;
    P<CFakePortal> portal;
    std::vector<std::string> portalRequests;
    std::uint64_t owner = 0;
    P<vanto::gui::IImage> waitImage;
    int ownerCalls = 0;
};

TEST(FileDialogLocations, FlagsAndFeatures) {
    testing::CScratchFolder folder("filedialog-locations");
    testing::CFakeApp app;
    testing::CTestHost host(folder.path());
    const struct {
        std::uint32_t flags;
        std::set<std::uint32_t> features;
        bool portable;
        const char* locations;
    } cases[] = {
        {0x4F, {}, true, "Computer (roots) in 0"},
        {0x01, {34, 35, 37, 38, 51}, true, "Computer (roots) in 0"},
        {0x0F, {34}, true, "Computer (roots) in 0; Portable/Imaging in 0"},
        {0x02, {34}, false, ""},
        {0x4F,
         {34, 51},
         true,
         "Computer (roots) in 0; Portable/Imaging in 0; category Smart; Smart in 1"},
        {0x40, {51}, true, "category Smart; Smart in 1"},
        // Without a Flickr portal no online location; Picasa is not offered.
        {0x0C, {37, 38}, true, ""},
        {0x00, {34, 51}, true, ""},
    };
    for (const auto& c : cases) {
        host.features = c.features;
        CSource source;
        source.portable = c.portable;
        CRecordingDialog dialog;
        addFileDialogLocations(dialog, c.flags, host, source, 0x1234);
        EXPECT_EQ(dialog.log, c.locations) << std::hex << c.flags;
        const bool smart = std::string(c.locations).find("Smart in") != std::string::npos;
        EXPECT_EQ(source.ownerCalls, smart ? 1 : 0);
        if (smart) {
            EXPECT_EQ(source.owner, 0x1234u);
        }
    }
    // The texts are the current language's.
    testing::setText(u"CKelvadApp.WindowsFilesystem", u"Dieser Rechner");
    host.features = {};
    CSource source;
    CRecordingDialog dialog;
    addFileDialogLocations(dialog, 0x01, host, source, 0);
    EXPECT_EQ(dialog.log, "Dieser Rechner (roots) in 0");
    testing::clearTexts();
}

// The Flickr location comes from the one kept portal, through the service's web address, with
// the application's access texts; a portal that cannot be made is asked for again.
TEST(FileDialogLocations, FlickrThroughTheKeptServicePortal) {
    testing::CScratchFolder folder("filedialog-flickr");
    testing::CFakeApp app;
    testing::CTestHost host(folder.path());
    host.flickrAccess = {u"client-id", u"client-secret"};
    portal::writePortalSetting(portal::flickr::kSettingWebHost, u"photos.example:8443");
    releaseServicePortals();
    CSource source;
    const auto dialogLog = [&](std::uint32_t flags) {
        CRecordingDialog dialog;
        addFileDialogLocations(dialog, flags, host, source, 0);
        return dialog.log;
    };

    host.features = {37};
    EXPECT_EQ(dialogLog(0x04), "") << "no portal handles the address";
    EXPECT_EQ(dialogLog(0x04), "");
    EXPECT_EQ(source.portalRequests, (std::vector<std::string>{"https://photos.example:8443/",
                                                               "https://photos.example:8443/"}));

    source.portal = vanto::newObject<CFakePortal>();
    EXPECT_EQ(dialogLog(0x4F), "Computer (roots) in 0; category Online; Flickr in 1");
    EXPECT_EQ(source.portal->params,
              (std::map<std::int32_t, std::string>{{100, "client-id"}, {101, "client-secret"}}));
    // The next dialog keeps the portal and gets a file system of its own.
    EXPECT_EQ(dialogLog(0x04), "category Online; Flickr in 1");
    EXPECT_EQ(source.portalRequests.size(), 3u);
    ASSERT_EQ(source.portal->made.size(), 2u);
    EXPECT_NE(source.portal->made[0], source.portal->made[1]);
    // Without the feature, or unasked, no online location.
    host.features = {};
    EXPECT_EQ(dialogLog(0x0C), "");
    host.features = {37};
    EXPECT_EQ(dialogLog(0x41), "Computer (roots) in 0");

    // The kept portal goes at the end; the next dialog asks the library again.
    releaseServicePortals();
    EXPECT_EQ(dialogLog(0x04), "category Online; Flickr in 1");
    EXPECT_EQ(source.portalRequests.size(), 4u);
    releaseServicePortals();
    portal::writePortalSetting(portal::flickr::kSettingWebHost, u"");
}

// A skin picture: a PNG of the given width, written by the picture saver's peer, Python.
void writePicture(const std::filesystem::path& path, int width) {
    std::filesystem::create_directories(path.parent_path());
    const auto result = vanto::testing::runPython(
        "import struct, zlib, sys\n"
        "w = int(sys.argv[2])\n"
        "raw = b''.join(b'\\x00' + b'\\x80\\x40\\x20\\xff' * w for _ in range(2))\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', "
        "zlib.crc32(t + d))\n"
        "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack("
        "'>IIBBBBB', w, 2, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + "
        "chunk(b'IEND', b''))\n",
        {path.string(), std::to_string(width)});
    ASSERT_EQ(result.exitCode, 0) << result.output;
}

TEST(FileDialogLocations, WaitPictureOfTheSmartFileSystem) {
    testing::CScratchFolder folder("filedialog-wait");
    common::components::wx::testing::defaultSkin();  // the picture loaders
    testing::CFakeApp app;
    app.skinFolder = (folder.path() / "current/images/").u16string();
    app.defaultSkinImagesFolder = (folder.path() / "default/images/").u16string();
    const auto widthOfWaitImage = [] {
        const P<vanto::gui::IImage> image = loadSmartWaitImage();
        return image ? image->getSize().width : 0;
    };
    EXPECT_EQ(widthOfWaitImage(), 0);  // no picture anywhere: none
    writePicture(folder.path() / "default/images/wait.png", 3);
    EXPECT_EQ(widthOfWaitImage(), 3);
    writePicture(folder.path() / "current/images/wait.png", 5);
    EXPECT_EQ(widthOfWaitImage(), 5);
    writePicture(folder.path() / "current/images/waitNoWindowBorder.png", 7);
    EXPECT_EQ(widthOfWaitImage(), 7);
    // A borderless picture of the default skin does not count.
    std::filesystem::remove(folder.path() / "current/images/waitNoWindowBorder.png");
    writePicture(folder.path() / "default/images/waitNoWindowBorder.png", 9);
    EXPECT_EQ(widthOfWaitImage(), 5);
    // A file that is no picture counts as missing.
    std::ofstream(folder.path() / "current/images/wait.png") << "not a picture";
    EXPECT_EQ(widthOfWaitImage(), 3);
    app.skinFolder.clear();
    app.defaultSkinImagesFolder.clear();
    EXPECT_EQ(widthOfWaitImage(), 0);
}

TEST(FileDialogLocations, TheLogIsRegisteredOnce) {
    testing::CFakeApp app;
    registerFileDialogLog();
    registerFileDialogLog();
    vanto::getLogManager()->info(String("common_wx_filedialog"), String("listing /music/"));
    const std::string report = app.report.ToString();
    std::size_t count = 0;
    for (std::size_t at = report.find("listing /music/"); at != std::string::npos;
         at = report.find("listing /music/", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u) << report;
}

}  // namespace
}  // namespace kelvat
