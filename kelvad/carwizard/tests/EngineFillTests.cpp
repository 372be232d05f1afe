// The car wizard's volume tree written as a disc through the engine: ISO 9660 level 2 names
// (Joliet only when the player's medium asks for it), the label, the playlist, and in every
// folder its files before its sub-folders, as isoinfo reads the image.
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "kelvad/carwizard/EngineFill.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"
#include "kelvad/taskpages/ProjectEngine.h"
#include "vorx/DiscImage.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace carwizardtest {
namespace {

namespace cd = cwz::data;

// Returns what the command writes to its standard output. The exit status is not looked at, and a
// command that cannot be started gives an empty string, the same as one that prints nothing.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* const pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return out;
}

// The extents of the entries of isoinfo -l: "/PATH/NAME" -> first block.
std::map<std::string, long> extents(const std::string& listing) {
    std::map<std::string, long> result;
    std::string folder;
    std::istringstream lines(listing);
    const std::regex directory("^Directory listing of (.*)$");
    // Takes the first number in the brackets as the block and drops the version and trailing
    // blanks from the name: "[ 30 00]  INTRO.MP3;1 " gives 30 and INTRO.MP3.
    const std::regex entry(R"(\[\s*(\d+)\s+\d+\]\s+(.*?)(;1)?\s*$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, directory)) {
            folder = match[1];
        } else if (std::regex_search(line, match, entry) && match[2] != "." && match[2] != "..") {
            // The folder from the last heading ends with a slash, so the key for a file in LIVE is
            // "/LIVE/ENCORE.MP3". The entries "." and ".." are left out, as they name folders
            // listed elsewhere.
            result[folder + std::string(match[2])] = std::stol(match[1]);
        }
    }
    return result;
}

// One data project of the engine and one wizard tree with a playlist and a sub-folder. The tests
// fill the project from the tree, write it as an image file and let isoinfo read that file, so the
// check does not depend on the engine's own reader.
class CEngineFillTest : public ::testing::Test {
protected:
    CEngineFillTest() {
        engine = applicationProjectEngine(*app.app);
        vorx::IInterface* made = nullptr;
        EXPECT_TRUE(engine.createDataProject(vorx::kIdDataProject, &made));
        // The holder keeps the made object; the project, and later the image source, are other
        // interfaces asked from it.
        holder = vorx::Ref<vorx::IInterface>::adopt(made);
        project = vorx::query<vorx::IDataProject>(holder.get(), vorx::kIdDataProject);

        const auto cdDrive = medium(cd::kDriveCd, cd::kPlaylistM3u);
        data = vanto::newObject<cd::CWizardData>(cd::kPlayerTypeRadios);
        data->setPlayer(player({cdDrive}));
        data->setDrive(cdDrive, vanto::String(u"/dev/sr0/"), true, false);
        // The blank is there on purpose: the plain ISO 9660 volume id shows it as an underscore,
        // ROAD_MUSIC.
        data->setVolumeLabel(vanto::String(u"ROAD MUSIC"));
        const auto root = vanto::newObject<cd::CVolumeDirectory>();
        const auto live = vanto::newObject<cd::CVolumeDirectory>(vanto::String(u"LIVE"));
        // The folder comes first in the tree; on the disc it comes after the files.
        root->addChild(live);
        live->addChild(audio("ENCORE", 3000));
        root->addChild(audio("INTRO", 5000));
        root->addChild(audio("SONG", 7000));
        const auto list =
            vanto::newObject<cd::CVolumePlaylistFile>(vanto::String(u"ALL"), cd::kPlaylistM3u);
        // The entry is plain text and keeps its lower-case extension, also where the file's own
        // name on the disc becomes INTRO.MP3.
        list->addEntry(vanto::String(u"INTRO.mp3"));
        root->addChild(list);
        data->setVolume(root);
    }

    // None of the files is empty, so each takes blocks of its own: 3000, 5000 and 7000 bytes need
    // 2, 3 and 4 blocks of 2048. Their first blocks can therefore be compared to find the order on
    // the disc.
    vanto::P<cd::CVolumeAudioFile> audio(const char* name, std::size_t size) {
        const fs::path file = folder.path / (std::string(name) + ".mp3");
        std::ofstream(file) << std::string(size, 'a');
        return vanto::newObject<cd::CVolumeAudioFile>(vanto::String::fromUTF8Bytes(name), file);
    }
    void setJoliet(bool joliet) {
        const auto limits = data->getDrive()->getLimits();
        // A copy, written back below to take effect.
        auto settings = limits->getFilesystemSettings();
        settings.joliet = joliet;
        limits->setFilesystemSettings(settings);
    }
    // Fills the project from the tree, has the engine make an image and writes that to a file. It
    // may be called more than once on the same project, which is then filled again.
    fs::path write(const std::string& name) {
        const carwizard::TemporaryFiles temporary = [this](const std::string& prefix,
                                                           const std::string& extension) {
            // The counter gives each temporary file a new name, also across several calls of
            // write().
            return folder.path / (prefix + std::to_string(++files) + extension);
        };
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value; hence the test for a missing image before it is written.
        EXPECT_TRUE(carwizard::fillEngineProject(*engine.manager, *project, *data, temporary));
        const auto source =
            vorx::query<vorx::IDiscImageSource>(holder.get(), vorx::kIdDiscImageSource);
        EXPECT_TRUE(source);
        const auto image = vorx::Ref<vorx::ISessionedDiscImage>::adopt(source->CreateDiscImage({}));
        EXPECT_TRUE(image);
        const fs::path iso = folder.path / name;
        if (image) {
            projecttest::writeDisc(image.get(), iso);
        }
        return iso;
    }

    // Declared first, so the files the project was filled from are removed after the project has
    // been released.
    CTestFolder folder;
    insertpagestest::CInsertApp app;
    SProjectEngine engine;
    vorx::Ref<vorx::IInterface> holder;
    vorx::Ref<vorx::IDataProject> project;
    vanto::P<cd::CWizardData> data;
    int files = 0;
};

TEST_F(CEngineFillTest, Iso9660Level2WithFilesBeforeTheirSubFolders) {
    // The shell prints the tool's path if it is found, so an empty result means that it is
    // missing.
    if (run("command -v isoinfo").empty()) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    setJoliet(false);
    const fs::path iso = write("plain.iso");
    const std::string info = run("isoinfo -d -i '" + iso.string() + "'");
    // The label as an ISO 9660 volume id.
    EXPECT_NE(info.find("Volume id: ROAD_MUSIC"), std::string::npos) << info;
    EXPECT_NE(info.find("NO Joliet present"), std::string::npos) << info;
    const std::string listing = run("isoinfo -l -i '" + iso.string() + "'");
    const auto blocks = extents(listing);
    // Without Joliet the names are in capitals, extensions included. This is an ASSERT since at()
    // below would throw for a missing name.
    ASSERT_TRUE(blocks.count("/INTRO.MP3") && blocks.count("/SONG.MP3") &&
                blocks.count("/ALL.M3U") && blocks.count("/LIVE/ENCORE.MP3"))
        << listing;
    // The lower block comes first on the disc. LIVE was added to the tree before the files, so the
    // order must come from the filling and not from the tree.
    EXPECT_LT(blocks.at("/INTRO.MP3"), blocks.at("/LIVE/ENCORE.MP3"));
    EXPECT_LT(blocks.at("/SONG.MP3"), blocks.at("/LIVE/ENCORE.MP3"));
    EXPECT_LT(blocks.at("/ALL.M3U"), blocks.at("/LIVE/ENCORE.MP3"));
    EXPECT_EQ(run("isoinfo -x '/ALL.M3U;1' -i '" + iso.string() + "'"), "#EXTM3U\nINTRO.mp3\n");
}

TEST_F(CEngineFillTest, JolietOnRequestAndARefilledRootHoldsOnlyTheTree) {
    if (run("command -v isoinfo").empty()) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    setJoliet(true);
    // Fills the project once before the image that is checked. If the second filling added to the
    // first, the names below would not match the tree.
    write("first.iso");
    const fs::path iso = write("joliet.iso");
    const std::string info = run("isoinfo -d -i '" + iso.string() + "'");
    EXPECT_NE(info.find("Joliet with UCS level"), std::string::npos) << info;
    // The Joliet names, without their version numbers.
    const std::string names = run("isoinfo -f -J -i '" + iso.string() + "' | sed 's/;1$//'");
    // Joliet keeps the lower-case extensions. The whole list is compared, so an extra or doubled
    // entry would show as well as a missing one.
    EXPECT_EQ(names, "/ALL.m3u\n/INTRO.mp3\n/LIVE\n/SONG.mp3\n/LIVE/ENCORE.mp3\n") << names;
    carwizard::clearEngineRoot(*project);
    const auto component = vorx::Ref<vorx::IDataComponent>::adopt(project->GetDataComponent());
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(component->GetRootDirectory());
    // Clearing removes the files and the LIVE folder alike from the root.
    EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(CEngineFillTest, NoTreeOrNoMediumFillsNothing) {
    const carwizard::TemporaryFiles temporary = [this](const std::string&, const std::string& e) {
        return folder.path / ("x" + e);
    };
    // Fresh wizard data has neither a medium nor a tree; the second check has the medium and lacks
    // just the tree. Both must be refused with false.
    cd::CWizardData empty;
    EXPECT_FALSE(carwizard::fillEngineProject(*engine.manager, *project, empty, temporary));
    data->setVolume(nullptr);
    EXPECT_FALSE(carwizard::fillEngineProject(*engine.manager, *project, *data, temporary));
}

}  // namespace
}  // namespace carwizardtest
