// The encrypted data disc written by the application's engine: to an image file and to a blank
// DVD+R of the simulated drive layer, the disc read back with xorriso, config.xml checked by
// xmllint and the archive file opened with the password by the archive library's readers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/ShellWritingFixture.h"
#include "kelvad/backup/tests/CryptedArchiveReading.h"

namespace {

using shellwriting::run;
using shellwriting::ShellWriting;
namespace stdfs = std::filesystem;

// Only passed in when the disc is prepared and when the archive is read back; checkImage also
// searches the raw image for these bytes.
constexpr const char* kPassword = "Vw8-disc-pass";
// Stands in two of the three source files. Finding it anywhere in the raw image would mean that a
// source's text was stored in the clear.
constexpr const char* kMarker = "MARKER-91be-compiled-file";

// Binary mode and stream iterators keep zero bytes and line ends, which the archive needs. A file
// that cannot be opened gives an empty string, so a check that some text is absent proves
// something only beside a check that the file has content.
std::string readBytes(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `command -v` prints the tool's path, or nothing when the tool is missing, so empty output counts
// as not installed and the writing tests are skipped.
bool toolsPresent() {
    return !run("command -v xorriso").empty() && !run("command -v xmllint").empty();
}

// Each test calls prepare(), writes the disc in its own way and hands the resulting image to
// checkImage(), so both ways of writing must meet the same expectations.
class CryptedDiscWriting : public ShellWriting {
protected:
    // The compilation of the test and the manager's disc prepared as the pages do.
    CCryptedDiscManager* prepare() {
        // The compilation has its own config.xml on purpose: the disc carries a file of that name
        // in its root too, and the two must not be mixed up. The marker at the end of photo.raw
        // comes after 300000 other bytes, so the end of a longer file is checked as well.
        startDataProject(1, 1,
                         {{"notes.txt", std::string("notes ") + kMarker},
                          {"config.xml", "<user>the user's own config.xml</user>"},
                          {"photo.raw", std::string(300000, 'p') + kMarker}});
        m_app->CreateWriteVolume(0);
        CCryptedDiscManager* const manager = cryptedDiscManagerOf(*m_app);
        // GoogleTest's ASSERT macros need a function returning void, so the failure is recorded
        // with EXPECT and null is returned; the callers stop on it with their own ASSERT_NE.
        EXPECT_NE(manager, nullptr);
        if (manager == nullptr) {
            return nullptr;
        }
        // The events go in the order of the pages, and the password is set before the event that
        // prepares the disc. The state is checked after each of the two preparing events, so a
        // failure shows which step did not get through.
        manager->HandleEvent(kCryptedEventFilesChosen);
        manager->HandleEvent(kCryptedEventPasswordShown);
        manager->HandleEvent(kCryptedEventStartRun);
        manager->SetPassword(vanto::String::fromUTF8Bytes(kPassword).toStdU16String());
        manager->HandleEvent(kCryptedEventPrepareDisc);
        EXPECT_EQ(manager->GetState(), kCryptedDiscPrepared);
        manager->HandleEvent(kCryptedEventPrepareStreams);
        EXPECT_EQ(manager->GetState(), kCryptedStreamsPrepared);
        return manager;
    }

    // What the written image holds: its file list, config.xml well-formed, the archive file
    // beginning with the marker and opening with the password to the compiled files, and no
    // compiled file's text anywhere in the image.
    void checkImage(const stdfs::path& image, const std::string& archiveName) {
        // xorriso prints each path in single quotes. Searching with the quotes matches whole
        // paths: '/config.xml' is not found in '/sub/config.xml'.
        const std::string listing =
            run("xorriso -indev '" + image.string() + "' -find / -type f 2>/dev/null");
        EXPECT_NE(listing.find("'/config.xml'"), std::string::npos) << listing;
        EXPECT_NE(listing.find("'/.data/" + archiveName + "'"), std::string::npos) << listing;
        // The names of the compiled files must stay hidden too, not just their contents; they may
        // appear only inside the archive.
        EXPECT_EQ(listing.find("notes.txt"), std::string::npos) << listing;
        // The folder is named after the image, for example extracted-dvd.img. Extraction is an
        // ASSERT because all the checks on extracted files below depend on it; `-osirrox on` is
        // what permits xorriso to copy files out of an image.
        const stdfs::path out = m_folder / ("extracted-" + image.filename().string());
        ASSERT_EQ(std::system(("xorriso -osirrox on -indev '" + image.string() + "' -extract / '" +
                               out.string() + "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        EXPECT_EQ(std::system(("xmllint --noout '" + (out / "config.xml").string() + "'").c_str()),
                  0);
        // The config.xml in the root must be the disc's own, not the user's file of the same name,
        // which is expected as /config.xml inside the archive.
        EXPECT_EQ(readBytes(out / "config.xml").find("the user's own"), std::string::npos);
        const std::string archive = readBytes(out / ".data" / archiveName);
        // The marker is nine characters long, hence the length given to substr; an empty or
        // shorter file simply compares unequal.
        EXPECT_EQ(archive.substr(0, 9), "ZUBSECURE");
        const cryptedtest::SArchiveContent content =
            cryptedtest::readArchiveFile(archive, kPassword);
        EXPECT_TRUE(content.encrypted);
        // Comparing whole maps finds a missing file, an additional one and any changed byte. Names
        // inside the archive begin with a slash.
        EXPECT_EQ(content.files, (std::map<std::string, std::string>{
                                     {"/notes.txt", std::string("notes ") + kMarker},
                                     {"/config.xml", "<user>the user's own config.xml</user>"},
                                     {"/photo.raw", std::string(300000, 'p') + kMarker}}));
        // This searches the whole image rather than the extracted files, so text left in areas
        // that belong to no file would be found too.
        EXPECT_EQ(readBytes(image).find(kMarker), std::string::npos);
        EXPECT_EQ(readBytes(image).find(kPassword), std::string::npos);
    }
};

TEST_F(CryptedDiscWriting, AnImageFileGetsTheEncryptedLayout) {
    if (!toolsPresent()) {
        GTEST_SKIP() << "xorriso or xmllint is not installed";
    }
    attachBlankDiscs();
    runInGui([&] {
        CCryptedDiscManager* const manager = prepare();
        ASSERT_NE(manager, nullptr);
        // The name is taken before writing, and checkImage expects the archive under exactly this
        // name in /.data.
        const std::string archiveName =
            vanto::String::copyOf(manager->GetImageFileName(false).c_str()).toStdString();
        const stdfs::path target = m_folder / "crypted.iso";
        // The target is chosen before the tracks are analysed. A failed ASSERT in here leaves only
        // the lambda, so the image is not checked after a failed write.
        m_app->SetWritingToImage(true);
        m_app->SetImageTarget(vanto::String::fromUTF8Bytes(target.string()), vanto::String(u""));
        ASSERT_TRUE(m_app->AnalyzeTracks());
        ASSERT_TRUE(m_app->WriteDiscImage());
        // The write page's end calls the hook of the task's manager.
        m_app->FindProjectManager(CCryptedDiscManager::kProjectType)->AfterWriteHook();
        EXPECT_EQ(manager->GetState(), kCryptedSucceeded);
        checkImage(target, archiveName);
    });
}

TEST_F(CryptedDiscWriting, ABlankDvdPlusRGetsTheEncryptedLayout) {
    if (!toolsPresent()) {
        GTEST_SKIP() << "xorriso or xmllint is not installed";
    }
    attachBlankDiscs();
    runInGui([&] {
        CCryptedDiscManager* const manager = prepare();
        ASSERT_NE(manager, nullptr);
        const std::string archiveName =
            vanto::String::copyOf(manager->GetImageFileName(false).c_str()).toStdString();
        // The same device is set as recorder and as drive before the recording devices are
        // selected; the image test needs none of this, as it writes to a file.
        const auto dvd = recorder(0);
        m_app->SetCurrentRecorder(dvd);
        m_app->SetCurrentDrive(dvd);
        m_app->SelectRecordDevices();
        ASSERT_TRUE(m_app->AnalyzeTracks());
        ASSERT_TRUE(m_app->GetWriter()->Write());
        // The write page's end calls the hook of the task's manager.
        m_app->FindProjectManager(CCryptedDiscManager::kProjectType)->AfterWriteHook();
        EXPECT_EQ(manager->GetState(), kCryptedSucceeded);
        const platform::scsi::fake::FakeDisc disc = m_fake.disc();
        ASSERT_FALSE(disc.tracks.empty());
        const auto& last = disc.tracks.back();
        // Reading starts at block 0 and ends with the last track, so the file system's block
        // addresses fit the saved file. A last track starting at 0 with 1000 blocks gives blocks 0
        // to 999.
        const std::vector<std::uint8_t> blocks = m_fake.readBlocks(0, last.start + last.length);
        const stdfs::path image = m_folder / "dvd.img";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // checkImage opens the file with other tools.
        std::ofstream(image, std::ios::binary)
            .write(reinterpret_cast<const char*>(blocks.data()),
                   static_cast<std::streamsize>(blocks.size()));
        checkImage(image, archiveName);
    });
}

TEST(CryptedDiscApp, TheManagerStandsUnderType34WithItsFeature) {
    EXPECT_TRUE(CFeatureSet::ThisBuild().IsEnabled(50));
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    CCryptedDiscManager* const manager = cryptedDiscManagerOf(*app);
    ASSERT_NE(manager, nullptr);
    const std::shared_ptr<IProjectManager> registered = app->FindProjectManager(34);
    ASSERT_TRUE(registered);
    // The stage is set through the registered interface and read through the concrete manager,
    // which shows that both lead to the same state.
    registered->SetStage(kCryptedEventFilesChosen);
    EXPECT_EQ(manager->GetState(), kCryptedFilesChosen);
    const std::shared_ptr<IDocumentManager> document = app->FindDocumentManager(34);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetFileExtensions(), std::vector<std::string>{".zubsec"});
    // A disc type is offered only with room for the compilation and the reserve.
    const auto* const filter = dynamic_cast<const IDiscTypeFilter*>(registered.get());
    ASSERT_NE(filter, nullptr);
    // No compilation has been started here, so the reserve alone is the limit: a size equal to it
    // is accepted, one less is refused.
    EXPECT_TRUE(filter->IsDiscAccepted(1, CCryptedDiscManager::kSizeReserve, 0));
    EXPECT_FALSE(filter->IsDiscAccepted(1, CCryptedDiscManager::kSizeReserve - 1, 0));
}

}  // namespace
