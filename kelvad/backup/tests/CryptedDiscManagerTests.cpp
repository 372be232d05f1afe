// The encrypted disc manager: the run its events drive, the disc's files and the archive file
// read back with the archive library, names, sizes and the disc's reserved root names.
#include <gtest/gtest.h>

#include "kelvad/backup/ArchiveItemTree.h"
#include "kelvad/backup/BackupFilesystemModifier.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/backup/tests/CryptedArchiveReading.h"
#include "kelvad/backup/tests/CryptedDiscTestSupport.h"
#include "vorx/FilesystemModifier.h"
#include "vorx/engine/ImageFilesystem.h"
#include "vorx/engine/StreamRegistry.h"

namespace {

using archivetest::readFile;
using archivetest::utf16;
using archivetest::utf8;
using cryptedtest::CCompilationBed;
namespace fs = std::filesystem;

constexpr const char* kPassword = "Kq3-marker-pw";

// The bytes of a stream read to its end.
std::string readAll(vorx::IWeakReadStream& stream) {
    // Read() returning 0 ends the loop for a failed stream as well as a finished one, so a caller
    // that needs to tell them apart has to ask HasError().
    std::string bytes;
    std::vector<char> buffer(100000);
    for (;;) {
        const std::uint32_t got =
            stream.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (got == 0) {
            break;
        }
        bytes.append(buffer.data(), got);
    }
    return bytes;
}

struct SDisc {
    // The keys are absolute paths on the disc, such as /config.xml or /.data/ followed by the
    // image file name.
    std::map<std::string, std::string> files;  // folder + name -> bytes
    std::string archiveName;
};

// One disc prepared as the pages do and its files read as the engine would.
SDisc prepareAndRead(CCryptedDiscManager& manager, const std::string& password) {
    // The password goes in after the run is started and before the disc is prepared, the order
    // that every encrypted run in these tests follows.
    manager.HandleEvent(kCryptedEventFilesChosen);
    manager.HandleEvent(kCryptedEventPasswordShown);
    manager.HandleEvent(kCryptedEventStartRun);
    manager.SetPassword(utf16(password));
    manager.HandleEvent(kCryptedEventPrepareDisc);
    // The checks in this helper are EXPECT and not ASSERT because a fatal assertion can only be
    // used in a function that returns void.
    EXPECT_EQ(manager.GetState(), kCryptedDiscPrepared);
    manager.HandleEvent(kCryptedEventPrepareStreams);
    EXPECT_EQ(manager.GetState(), kCryptedStreamsPrepared);
    SDisc disc;
    for (int i = 0; i < manager.GetPartCount(); ++i) {
        const std::string path = utf8(manager.GetPartFolder(i) + manager.GetPartName(i));
        const vorx::Ref<vorx::IWeakReadStream> stream = manager.GetPartStream(i);
        // Reading each stream to its end stands in for the engine's write. Callers look at
        // IsAllWritten() and call OnWriteEnded() only after this has happened.
        disc.files[path] = readAll(*stream);
        EXPECT_TRUE(manager.IsPartComplete(i)) << path;
        if (manager.GetPartFolder(i) == u"/.data/") {
            disc.archiveName = path;
        }
    }
    return disc;
}

// Runs the same compilation with and without a password and follows it from the prepared disc to
// the end of the run. The archive is judged by reading it back with the library's own readers and
// not by comparing it with expected bytes.
TEST(CryptedDiscManager, ADiscHoldsItsConfigurationAndTheArchiveOfTheCompilation) {
    const std::string marker = "MARKER-7f3c-plain-text";
    for (const std::string& password : {std::string(kPassword), std::string()}) {
        SCOPED_TRACE(password.empty() ? "without a password" : "with a password");
        CCompilationBed bed;
        bed.file("notes.txt", "notes " + marker);
        bed.file("Docs/2016/report.txt", "report " + marker);
        bed.file("Docs/empty.txt", "");
        bed.refreshVolume();
        CCryptedDiscManager manager(bed.host);
        const SDisc disc = prepareAndRead(manager, password);
        EXPECT_FALSE(manager.HasPassword()) << "the password outlived the writer chain";
        // Exactly two files make up the disc when no viewer is installed: the configuration and
        // the archive. The check is fatal because the lookups with at() below depend on it.
        ASSERT_EQ(disc.files.size(), 2u);
        ASSERT_TRUE(disc.files.contains("/config.xml"));
        const std::string expectedName = "/.data/" + utf8(manager.GetImageFileName(false));
        EXPECT_EQ(disc.archiveName, expectedName);
        // The configuration points to the archive with a forward slash and no leading one, unlike
        // the absolute part path compared just above.
        EXPECT_NE(disc.files.at("/config.xml")
                      .find("<startupfile>.data/" + utf8(manager.GetImageFileName(false))),
                  std::string::npos);
        const std::string& archive = disc.files.at(disc.archiveName);
        EXPECT_EQ(archive.substr(0, 9), "ZUBSECURE");
        // Stored files are xor-masked even without a password: no text of them stands there.
        EXPECT_EQ(archive.find(marker), std::string::npos);
        const cryptedtest::SArchiveContent content =
            cryptedtest::readArchiveFile(archive, password);
        EXPECT_EQ(content.encrypted, !password.empty());
        // The names come back with a leading slash and their folders, and the empty file is kept
        // as an item with no data. The map sorts by name, so the order in the archive is not
        // tested.
        EXPECT_EQ(content.files, (std::map<std::string, std::string>{
                                     {"/notes.txt", "notes " + marker},
                                     {"/Docs/empty.txt", ""},
                                     {"/Docs/2016/report.txt", "report " + marker}}));
        // Only an encrypted archive can refuse a password. The reader does not look at the
        // password of one in the clear, so there would be nothing to throw.
        if (!password.empty()) {
            EXPECT_THROW(cryptedtest::readArchiveFile(archive, "wrong"), std::runtime_error);
        }
        // The write's end ends the run.
        EXPECT_TRUE(manager.IsAllWritten());
        manager.OnWriteEnded();
        EXPECT_EQ(manager.GetState(), kCryptedSucceeded);
        // One disc means one application of the write options and one volume name, the default
        // name. The skin folder stays unasked because this bed has no viewer installed.
        EXPECT_EQ(bed.host->writeOptionsApplied, 1);
        EXPECT_EQ(bed.host->volumeNames, std::vector<std::u16string>{manager.GetDefaultName()});
        EXPECT_EQ(bed.host->skinFolderAsked, 0);
    }
}

TEST(CryptedDiscManager, KeyMaterialDiffersBetweenRunsOfTheSameSecond) {
    CCompilationBed bed;
    bed.file("a.txt", "the same file");
    bed.refreshVolume();
    CCryptedDiscManager first(bed.host);
    CCryptedDiscManager second(bed.host);
    const SDisc one = prepareAndRead(first, kPassword);
    const SDisc two = prepareAndRead(second, kPassword);
    // Each archive is looked up under the name its own run gave it, since the two runs need not
    // share one.
    const std::string& a = one.files.at(one.archiveName);
    const std::string& b = two.files.at(two.archiveName);
    // Equal sizes are required first, so that the inequality below speaks for different bytes and
    // not merely for a different length.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b) << "two archives of the same files, password and second are equal";
}

TEST(CryptedDiscManager, AFileThatCannotBeReadFailsTheRunWithoutAPageToAsk) {
    CCompilationBed bed;
    bed.file("a.txt", "fine");
    // The source path names a file in the temporary tree that is never created, so the compilation
    // lists an entry whose data cannot be opened.
    bed.addSource("gone.txt", utf16((bed.tree.root() / "missing").string()), 4);
    bed.refreshVolume();
    CCryptedDiscManager manager(bed.host);
    const SDisc disc = prepareAndRead(manager, kPassword);
    // The archive is the last part of a disc, after the configuration.
    const int archive = manager.GetPartCount() - 1;
    // The helper has already expected IsPartComplete() to be true for this very part. A complete
    // part may therefore still have failed, and HasError() is what reveals it.
    EXPECT_TRUE(manager.GetPartStream(archive)->HasError());
    EXPECT_FALSE(manager.IsAllWritten());
    // The end of the write is what turns the stream's error into the failed state. With a clean
    // archive the same call leads to kCryptedSucceeded.
    manager.OnWriteEnded();
    EXPECT_EQ(manager.GetState(), kCryptedFailed);
    // A new run starts clean.
    manager.HandleEvent(kCryptedEventStartRun);
    EXPECT_EQ(manager.GetState(), kCryptedRunStarted);
    // Starting a run drops the parts of the failed one, so its broken stream cannot reach the new
    // disc.
    EXPECT_EQ(manager.GetPartCount(), 0);
}

// Walks one manager through its events in an order the pages can produce, including a repeated
// preparation, a failure and a new project, and checks the state and what is kept after each step.
TEST(CryptedDiscManager, EventsAndStates) {
    CCompilationBed bed;
    bed.file("a.txt", "a");
    bed.refreshVolume();
    CCryptedDiscManager manager(bed.host);
    EXPECT_EQ(manager.GetState(), kCryptedNoRun);
    manager.HandleEvent(kCryptedEventStartRun);
    manager.HandleEvent(kCryptedEventPrepareDisc);
    // This reference keeps the first project alive until the end of the test. Without it the
    // second project could be created at the freed address, and the pointer comparison below would
    // fail by chance.
    const vorx::Ref<vorx::IProject> project = manager.GetEngineProject();
    ASSERT_TRUE(project);
    // The insert page entered again before writing: a new project, the streams collected again.
    manager.HandleEvent(kCryptedEventPrepareStreams);
    EXPECT_EQ(manager.GetPartCount(), 2);
    manager.HandleEvent(kCryptedEventPrepareDisc);
    EXPECT_NE(manager.GetEngineProject().get(), project.get());
    // Preparing the disc again discards the collected parts, so the count stays at zero until the
    // streams are prepared once more.
    EXPECT_EQ(manager.GetPartCount(), 0);
    manager.HandleEvent(kCryptedEventPrepareStreams);
    EXPECT_EQ(manager.GetPartCount(), 2);
    // A second collection for the same disc (the image's modifier) adds nothing.
    manager.UpdateParts();
    EXPECT_EQ(manager.GetPartCount(), 2);
    // Event 3 and unknown events change nothing.
    for (const int ignored : {3, 9, -1}) {
        manager.HandleEvent(ignored);
        EXPECT_EQ(manager.GetState(), kCryptedStreamsPrepared);
    }
    manager.HandleEvent(kCryptedEventFailed);
    EXPECT_EQ(manager.GetState(), kCryptedFailed);
    // A failed run lets go of its engine project, so GetEngineProject() returns an empty reference
    // afterwards.
    EXPECT_FALSE(manager.GetEngineProject());
    // The password is set here just to show that a new project clears it.
    manager.SetPassword(u"secret");
    manager.HandleEvent(kCryptedEventNewProject);
    EXPECT_EQ(manager.GetState(), kCryptedNoRun);
    EXPECT_FALSE(manager.HasPassword());
    // Without a page items are accepted and errors abort.
    EXPECT_TRUE(manager.AcceptItem(u"/a.txt"));
    // Abort is the default answer when no page is attached, which is why an unreadable source
    // fails a run that has nobody to ask.
    EXPECT_EQ(manager.OnItemError(u"/a.txt"), ICryptedDiscCallback::kItemAbort);
}

TEST(CryptedDiscManager, NamesSizesAndTheReservedRootNames) {
    CCompilationBed bed;
    CCryptedDiscManager manager(bed.host);
    const std::u16string name = manager.GetDefaultName();
    EXPECT_TRUE(name.starts_with(u"Image ")) << utf8(name);
    // The file name is derived from the volume name through SanitizeFileName(), and the colon
    // check below makes sure that no drive or stream separator is left in it.
    EXPECT_EQ(manager.GetImageFileName(false),
              CCryptedDiscManager::SanitizeFileName(name) + u".zubsec");
    // With true the name gains its folder, joined by a backslash, whereas the part folders and the
    // configuration use forward slashes.
    EXPECT_EQ(manager.GetImageFileName(true), u".data\\" + manager.GetImageFileName(false));
    EXPECT_EQ(manager.GetImageFileName(false).find(u':'), std::u16string::npos);
    EXPECT_EQ(manager.GetFileTypes().front().extension, u".zubsec");

    // Without a compilation size, the reserve alone: a disc of exactly that fits.
    EXPECT_EQ(manager.GetDataSize(true), CCryptedDiscManager::kSizeReserve);
    // The comparison includes the limit: a capacity equal to the data size has room, and one byte
    // less does not.
    EXPECT_TRUE(manager.DiscTypeHasRoom(1, CCryptedDiscManager::kSizeReserve));
    EXPECT_FALSE(manager.DiscTypeHasRoom(1, CCryptedDiscManager::kSizeReserve - 1));
    // Unknown capacity, a rewriteable type and type 2 take the type's maximum.
    bed.host->maximumDiscCapacity = CCryptedDiscManager::kSizeReserve - 1;
    // The type's maximum is now one byte under the reserve, so all three calls have to answer no,
    // even the two that pass a capacity of 4700000000.
    EXPECT_FALSE(manager.DiscTypeHasRoom(1, -1));
    EXPECT_FALSE(manager.DiscTypeHasRoom(6, 4700000000));
    EXPECT_FALSE(manager.DiscTypeHasRoom(2, 4700000000));

    struct SName {
        std::u16string name;
        bool reserved;
    };
    // The table covers three rules: case does not matter, slashes around the name are ignored, and
    // the whole name has to match, so config.xml.bak and data stay free. autorun.inf is free only
    // as long as there is no viewer.
    const SName names[] = {
        {u"config.xml", true},      {u"CONFIG.XML", true}, {u".data", true},
        {u".Data", true},           {u"/.data/", true},    {u"autorun.inf", false},
        {u"config.xml.bak", false}, {u"data", false},      {u"notes.txt", false}};
    for (const SName& test : names) {
        EXPECT_EQ(manager.IsReservedRootName(test.name), test.reserved) << utf8(test.name);
    }
    // The viewer's skin folder (which need not exist) is not asked for the names, nor for a
    // disc without the viewer.
    EXPECT_EQ(bed.host->skinFolderAsked, 0);
    // With the viewer installed its names are the disc's too.
    bed.tree.file("program/zubsecexplorer.exe", "MZ");
    // The manager was built before this folder was set and has already called autorun.inf free.
    // Its new answers show that the viewer is looked for when the question is asked and not once
    // at construction.
    bed.host->appFolder = utf16((bed.tree.root() / "program").string() + "/");
    EXPECT_TRUE(manager.IsReservedRootName(u"AutoRun.inf"));
    EXPECT_TRUE(manager.IsReservedRootName(u"skins"));
    EXPECT_TRUE(manager.IsReservedRootName(u"zubsecexplorer.exe"));
}

// The index of the disc's archive file among its files.
int archivePart(CCryptedDiscManager& manager) {
    // Returns -1 when no part lies in /.data/, so callers have to check the index before using it.
    for (int i = 0; i < manager.GetPartCount(); ++i) {
        if (manager.GetPartFolder(i) == u"/.data/") {
            return i;
        }
    }
    return -1;
}

// The archive file's stream tells its exact length before a byte is produced and reads again
// with the same bytes from any position, so that the engine reads it in place: item data around
// the archive's and the encryption's package sizes, empty files and none at all.
TEST(CryptedDiscManager, TheArchiveFileKnowsItsLengthAndReadsAgainAlike) {
    // The sizes sit on both sides of 65536 bytes, go past 9 MiB by 17 bytes, and include 300 files
    // of 211 bytes, which together make 63300 bytes.
    const std::vector<std::pair<const char*, std::vector<std::size_t>>> compilations = {
        {"no files", {}},
        {"one empty file", {0}},
        {"around one package", {65535, 65536, 65537, 1}},
        {"a run and more", {9 * 1048576 + 17, 131072}},
        {"many small files", std::vector<std::size_t>(300, 211)},
    };
    for (const std::string& password : {std::string(kPassword), std::string()}) {
        for (const auto& [label, sizes] : compilations) {
            SCOPED_TRACE(std::string(label) +
                         (password.empty() ? ", in the clear" : ", encrypted"));
            CCompilationBed bed;
            std::map<std::string, std::string> files;
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const std::string path = "f/" + std::to_string(i) + ".bin";
                std::string bytes(sizes[i], '\0');
                for (std::size_t at = 0; at < bytes.size(); ++at) {
                    // The division by 4099 keeps the pattern from repeating every 256 bytes. In
                    // the first file byte 0 is 0 and byte 65536 is 15, since 65536 / 4099 is 15
                    // and the other term vanishes; without the division both would be 0 and
                    // swapped 64 KiB blocks would go unnoticed. The term with i sets the files
                    // apart.
                    bytes[at] = static_cast<char>((at * 31 + i * 7 + at / 4099) & 0xFF);
                }
                bed.file(path, bytes);
                files["/" + path] = bytes;
            }
            bed.refreshVolume();
            CCryptedDiscManager manager(bed.host);
            manager.HandleEvent(kCryptedEventStartRun);
            manager.SetPassword(utf16(password));
            manager.HandleEvent(kCryptedEventPrepareDisc);
            manager.HandleEvent(kCryptedEventPrepareStreams);
            const int part = archivePart(manager);
            ASSERT_GE(part, 0);
            const vorx::Ref<vorx::IWeakReadStream> stream = manager.GetPartStream(part);
            // Complete means here that the archive will end on this disc. That is already known
            // from the computed length, before anything is read.
            EXPECT_TRUE(manager.IsPartComplete(part)) << "complete before it is read";
            const std::int64_t length = stream->GetLength();
            // The marker alone takes 9 bytes, so even a compilation without files has to yield an
            // archive behind it.
            ASSERT_GT(length, 9);
            EXPECT_TRUE(stream->CanRestart(0));
            const std::string first = readAll(*stream);
            EXPECT_EQ(static_cast<std::int64_t>(first.size()), length);
            // The manager counts the archive's bytes without the 9 of the marker.
            EXPECT_EQ(manager.GetBytesWritten(), first.size() - 9);
            const auto size = static_cast<std::uint64_t>(length);
            // The positions cover the start, a place inside the 9-byte marker, the middle, the
            // last byte and the end, where the rest is empty. The closing 0 goes back to the start
            // after the end has been reached.
            for (const std::uint64_t from :
                 {std::uint64_t{0}, std::uint64_t{4}, size / 2, size - 1, size, std::uint64_t{0}}) {
                ASSERT_TRUE(stream->Restart(from, 0)) << from;
                EXPECT_EQ(stream->GetPosition(), from);
                // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of binary
                // data, which EXPECT_EQ would do.
                EXPECT_TRUE(readAll(*stream) == first.substr(from)) << "from " << from;
            }
            // The end itself is a valid position, but one byte beyond it is refused.
            EXPECT_FALSE(stream->Restart(size + 1, 0));
            // After several restarts the count still equals one full pass, so bytes that are
            // produced again do not add to the progress.
            EXPECT_EQ(manager.GetBytesWritten(), first.size() - 9) << "bytes counted twice";
            const cryptedtest::SArchiveContent content =
                cryptedtest::readArchiveFile(first, password);
            EXPECT_EQ(content.files, files);
            EXPECT_TRUE(manager.IsAllWritten());
            manager.OnWriteEnded();
            EXPECT_EQ(manager.GetState(), kCryptedSucceeded);
        }
    }
}

// The engine's stream registry takes the archive file in place (no spool in the working
// folder), and the image's file gives the archive's bytes each time it is opened.
TEST(CryptedDiscManager, TheEngineReadsTheArchiveFileWithoutASpool) {
    CCompilationBed bed;
    bed.file("notes.txt", "notes");
    bed.file("Docs/b.bin", std::string(200000, 'b'));
    bed.refreshVolume();
    CCryptedDiscManager manager(bed.host);
    manager.HandleEvent(kCryptedEventStartRun);
    manager.SetPassword(utf16(kPassword));
    manager.HandleEvent(kCryptedEventPrepareDisc);
    manager.HandleEvent(kCryptedEventPrepareStreams);
    vorx::engine::CDataProject_Impl* const project =
        vorx::engine::CDataProject_Impl::from(manager.GetEngineProject().get());
    ASSERT_TRUE(project);
    const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    const auto modifier =
        vorx::Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(&manager));
    const auto registry = vorx::Ref<vorx::engine::CStreamRegistry>::adopt(
        vorx::engine::CStreamRegistry::create(bed.host->manager.get()));
    const fs::path spools = bed.tree.root() / "spools";
    // The folder has to exist before the check below, because fs::is_empty() throws for a missing
    // path.
    fs::create_directories(spools);
    ASSERT_TRUE(vorx::engine::runFilesystemModifier(bed.host->manager.get(), modifier.get(),
                                                    root.get(), registry.get(), spools.string()));
    EXPECT_TRUE(fs::is_empty(spools)) << "the archive file was spooled";
    const std::string path = "/.data/" + utf8(manager.GetImageFileName(false));
    const auto node =
        vorx::Ref<vorx::IDataNode>::adopt(project->FindNode(bed.text(utf16(path)).get()));
    ASSERT_TRUE(node) << path;
    std::vector<std::string> reads;
    // Each pass opens a stream of its own from the node. Reading exactly GetSize() bytes and then
    // being at the end shows that the announced size is neither too small nor too large.
    for (int pass = 0; pass < 2; ++pass) {
        const auto content = vorx::Ref<vorx::IReadStream>::adopt(node->OpenReadStream());
        ASSERT_TRUE(content);
        std::string bytes(static_cast<std::size_t>(content->GetSize()), '\0');
        ASSERT_TRUE(content->ReadExact(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        EXPECT_TRUE(content->IsEnd());
        reads.push_back(std::move(bytes));
    }
    EXPECT_TRUE(reads[0] == reads[1]) << "the second read differs";
    const cryptedtest::SArchiveContent content = cryptedtest::readArchiveFile(reads[0], kPassword);
    EXPECT_EQ(content.files,
              (std::map<std::string, std::string>{{"/notes.txt", "notes"},
                                                  {"/Docs/b.bin", std::string(200000, 'b')}}));
}

// The disc's archive file opens in the suite's restore as a backup does: the password is checked
// and the index names the compiled files.
TEST(CryptedDiscManager, TheArchiveFileOpensInTheRestore) {
    // The smallest host the restore gets by with here: an engine of its own, no session report,
    // and the English text for every message.
    class CRestoreHost final : public IRestoreBackupManagerHost {
    public:
        vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
        CSessionReport* GetSessionReport() override { return nullptr; }
        std::u16string Localized(const std::u16string&, const std::u16string& english) override {
            return english;
        }
    };
    CCompilationBed bed;
    bed.file("notes.txt", "notes");
    bed.file("Docs/2016/report.txt", "report");
    bed.file("Docs/b.bin", std::string(70000, 'b'));
    bed.refreshVolume();
    CCryptedDiscManager manager(bed.host);
    const SDisc disc = prepareAndRead(manager, kPassword);
    // The archive's name begins with a slash, so the file lands in disc/.data/ below the temporary
    // tree, in the same place as on the disc.
    const fs::path file = bed.tree.file("disc" + disc.archiveName, disc.files.at(disc.archiveName));
    for (const auto& [password, answer] :
         {std::pair{"wrong", CRestoreBackupManager::kPasswordWrong},
          std::pair{kPassword, CRestoreBackupManager::kPasswordCorrect}}) {
        // Each password gets a fresh manager, so nothing left by the wrong attempt can influence
        // the right one.
        CRestoreBackupManager restore(std::make_shared<CRestoreHost>());
        restore.SetSourcePath(utf16(file.string()));
        ASSERT_TRUE(restore.Open());
        EXPECT_TRUE(restore.IsEncrypted());
        EXPECT_EQ(restore.SetPassword(utf16(password)), answer) << password;
        if (answer == CRestoreBackupManager::kPasswordCorrect) {
            // The index is read only after the right password and the step to 1. The count of 3
            // then matches the three files put into the bed.
            ASSERT_TRUE(restore.SetStep(1));
            ASSERT_EQ(restore.ReadIndex(), CRestoreBackupManager::kIndexComplete);
            EXPECT_EQ(restore.GetRootItem()->GetTickedFileCount(), 3u);
        }
    }
}

// An archive larger than the largest file of the target goes on in the next disc's archive file:
// each disc holds config.xml and the archive file under the same name, and the run ends with the
// disc that completes the archive.
TEST(CryptedDiscManager, AnArchiveTooLargeForOneDiscGoesOnOnTheNextDisc) {
    CCompilationBed bed;
    // 3 MiB of a single repeated byte would compress to very little. The run still needs two
    // discs, because the files go into the archive stored.
    bed.file("big.bin", std::string(3 * 1048576, 'x'));
    bed.file("small.txt", "small");
    bed.refreshVolume();
    bed.host->maximumFileSize = 2 * 1048576;
    CCryptedDiscManager manager(bed.host);
    const SDisc first = prepareAndRead(manager, kPassword);
    EXPECT_FALSE(manager.IsAllWritten());
    // The same call that ends a one-disc run leaves the state at streams prepared here, as the
    // archive is not finished. The loop below takes that state as the request for another disc.
    manager.OnWriteEnded();
    EXPECT_EQ(manager.GetState(), kCryptedStreamsPrepared) << "a further disc is due";
    std::vector<SDisc> discs{first};
    // Each further disc as the write job asks for it, until the run has ended.
    for (int disc = 0; disc < 4 && manager.GetState() == kCryptedStreamsPrepared; ++disc) {
        // No new run is started and the password is not set again. kCryptedEventStartRun would
        // drop the parts and begin anew, where this disc has to continue the archive.
        manager.HandleEvent(kCryptedEventPrepareDisc);
        manager.HandleEvent(kCryptedEventPrepareStreams);
        SDisc next;
        for (int i = 0; i < manager.GetPartCount(); ++i) {
            const std::string path = utf8(manager.GetPartFolder(i) + manager.GetPartName(i));
            const vorx::Ref<vorx::IWeakReadStream> stream = manager.GetPartStream(i);
            EXPECT_TRUE(manager.IsPartComplete(i)) << path;
            // The length is taken before the first read, so it has to be right for a continuation
            // as well, not just for the first part.
            const std::int64_t length = stream->GetLength();
            next.files[path] = readAll(*stream);
            EXPECT_EQ(static_cast<std::int64_t>(next.files[path].size()), length) << path;
            if (manager.GetPartFolder(i) == u"/.data/") {
                next.archiveName = path;
                // The continuation reads again alike: the first disc's part is produced again
                // and skipped before it.
                ASSERT_TRUE(stream->Restart(0, 0));
                EXPECT_TRUE(readAll(*stream) == next.files[path]) << "disc " << disc + 2;
            }
        }
        discs.push_back(next);
        const vorx::Ref<vorx::IWeakReadStream> archive =
            manager.GetPartStream(manager.GetPartCount() - 1);
        EXPECT_FALSE(archive->HasError()) << "disc " << disc + 2;
        manager.OnWriteEnded();
    }
    EXPECT_EQ(manager.GetState(), kCryptedSucceeded);
    // 3145728 bytes of data against a limit of 2097152 per file gives two discs, the second
    // holding the remainder.
    ASSERT_EQ(discs.size(), 2u);
    for (const SDisc& disc : discs) {
        EXPECT_EQ(disc.archiveName, first.archiveName);
        EXPECT_TRUE(disc.files.contains("/config.xml"));
        const std::string& archive = disc.files.at(disc.archiveName);
        // Every disc's archive file begins with its own marker, the continuation included.
        EXPECT_EQ(archive.substr(0, 9), "ZUBSECURE");
        // The limit applies to the whole file with its marker, not to the archive data alone.
        EXPECT_LE(archive.size(), 2u * 1048576);
    }
    // One volume name for the whole run.
    ASSERT_EQ(bed.host->volumeNames.size(), 2u);
    EXPECT_EQ(bed.host->volumeNames[0], bed.host->volumeNames[1]);
}

}  // namespace
