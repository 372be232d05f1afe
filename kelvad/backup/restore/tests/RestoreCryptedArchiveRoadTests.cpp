// The restore road of an encrypted data disc's archive: the archive of a compilation written
// to a ".zubsec" file as the disc carries it, the file opened by the program as the command
// line opens it, then by clicks through the restore's pages: the file on the source page, its
// password, the whole archive ticked in the selection tree list, a folder of the user's choice
// as the target (the archive's names are relative to the disc) and the run; what it restored
// equals the compiled files byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/dialogs/CheckPasswordDlg.h"
#include "kelvad/backup/pages/tests/BackupRoadSupport.h"
#include "kelvad/backup/restore/RestoreBackupOptionsPage.h"
#include "kelvad/backup/restore/RestoreBackupSourcePage.h"
#include "kelvad/backup/restore/RestoreBackupTreeList.h"
#include "kelvad/backup/restore/RestorePages.h"
#include "kelvad/backup/restore/RestoreStatusPage.h"
#include "kelvad/backup/tests/CryptedDiscTestSupport.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace {

using namespace backuproad;

constexpr const char* kDiscPassword = "Vn4-disc-pw-Tq8";

// Bytes that no compression shrinks, the same on every run.
std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// The compiled files (disc path -> bytes): folders at two levels, an empty file, a file of
// several archive blocks and names with spaces and non-ASCII letters.
std::vector<std::pair<std::string, std::string>> compiledFiles() {
    return {{"notes.txt", "notes of the disc\n"},
            {"Docs/empty.txt", ""},
            {"Docs/2016/report.txt", "the report of 2016\n"},
            {"Docs/2016/Größe und Maß.txt", "Umlaute im Namen\n"},
            {"Media/scan 01.bin", noise(700 * 1024, 7)},
            {"Media/small.bin", noise(3000, 11)}};
}

// The disc's archive of the files below the source folder, as the encrypted disc's manager
// prepares it for the disc with the password, written to the file.
void writeDiscArchive(const stdfs::path& source, const stdfs::path& archiveFile) {
    cryptedtest::CCompilationBed bed;
    for (const auto& [discPath, bytes] : compiledFiles()) {
        bed.addSource(discPath, archivetest::utf16((source / discPath).string()), bytes.size());
    }
    bed.refreshVolume();
    CCryptedDiscManager manager(bed.host);
    manager.HandleEvent(kCryptedEventFilesChosen);
    manager.HandleEvent(kCryptedEventPasswordShown);
    manager.HandleEvent(kCryptedEventStartRun);
    manager.SetPassword(archivetest::utf16(kDiscPassword));
    manager.HandleEvent(kCryptedEventPrepareDisc);
    manager.HandleEvent(kCryptedEventPrepareStreams);
    ASSERT_EQ(manager.GetState(), kCryptedStreamsPrepared);
    bool written = false;
    for (int i = 0; i < manager.GetPartCount(); ++i) {
        if (manager.GetPartFolder(i) != u"/.data/") {
            continue;
        }
        const vorx::Ref<vorx::IWeakReadStream> stream = manager.GetPartStream(i);
        ASSERT_TRUE(stream);
        std::ofstream out(archiveFile, std::ios::binary);
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const std::uint32_t got =
                stream->Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
            if (got == 0) {
                break;
            }
            out.write(buffer.data(), got);
        }
        ASSERT_FALSE(stream->HasError());
        ASSERT_TRUE(manager.IsPartComplete(i));
        written = static_cast<bool>(out);
    }
    ASSERT_TRUE(written) << "the disc holds no archive";
    manager.OnWriteEnded();
    EXPECT_EQ(manager.GetState(), kCryptedSucceeded);
}

TEST(RestoreCryptedArchiveRoad, AnOpenedDiscArchiveIsRestoredByClicksEqualToTheCompiledFiles) {
    // The compiled files and their disc's archive, made before the program's engine starts.
    const stdfs::path base = roadRoot() / ("zubsec-" + std::to_string(::getpid()));
    std::error_code ignored;
    stdfs::remove_all(base, ignored);
    const stdfs::path source = base / "compiled";
    for (const auto& [discPath, bytes] : compiledFiles()) {
        stdfs::create_directories((source / discPath).parent_path());
        std::ofstream(source / discPath, std::ios::binary) << bytes;
    }
    const stdfs::path archive = base / "Image 21.12.2026 04-40.zubsec";
    writeDiscArchive(source, archive);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_GT(stdfs::file_size(archive), 700u * 1024u);

    CBackupRoadFlow flow;
    InstallRestorePages(*flow.app);
    ASSERT_TRUE(flow.app->OpenProjectFile(archive.string())) << flow.allMessages();
    yieldToEvents();
    ASSERT_EQ(flow.app->GetProjectType(), 16) << flow.allMessages();

    // The source page names the opened file as the backup to restore.
    auto* const sourcePage = flow.waitForPage<CRestoreBackupSourcePage>(5000);
    ASSERT_NE(sourcePage, nullptr) << flow.allMessages();
    yieldToEvents();
    flow.shoot("restore-zubsec-source");

    int asked = 0;
    pagetest::CDialogAnswer<CCheckPasswordDlg> password([&](CCheckPasswordDlg& dialog) {
        ++asked;
        dialog.GetPasswordEdit()->ChangeValue(kDiscPassword);
        insertpagestest::click(*dialog.GetOkButton());
    });
    ASSERT_TRUE(flow.next()) << flow.allMessages();
    auto* const selection = flow.waitForPage<CRestoreBackupTreeList>(10000);
    ASSERT_NE(selection, nullptr) << flow.allMessages();
    EXPECT_EQ(asked, 1);

    // The whole archive comes ticked: its totals count every compiled file.
    const std::string totals = selection->GetStatsLine().GetLabel().utf8_string();
    EXPECT_EQ(totals.rfind("Files: " + std::to_string(compiledFiles().size()) + " ", 0), 0u)
        << totals;
    flow.shoot("restore-zubsec-tree");

    ASSERT_TRUE(flow.next()) << flow.allMessages();
    auto* const options = flow.waitForPage<CRestoreBackupOptionsPage>(5000);
    ASSERT_NE(options, nullptr) << flow.allMessages();
    const stdfs::path target = flow.scratch / "from disc";
    stdfs::create_directories(target);
    CBackupRoadFlow::choose(options->GetCustomOption());
    options->GetFolderBox().SetValue(wxString::FromUTF8(target.string()));
    yieldToEvents();
    flow.shoot("restore-zubsec-options");

    ASSERT_TRUE(flow.next()) << flow.allMessages();
    auto* const status = flow.waitForPage<CRestoreBackupStatusPage>(5000);
    ASSERT_NE(status, nullptr) << flow.allMessages();
    ASSERT_TRUE(flow.waitUpTo(120000, [&] { return status->IsRunFinished() && status->IsIdle(); }))
        << flow.allMessages();
    flow.shoot("restore-zubsec-done");
    EXPECT_EQ(flow.app->GetRestoreBackupManager().GetState(),
              CRestoreBackupManager::kStateFinished);

    // The target holds the compiled tree and nothing else, every file with its bytes.
    const SCommandResult compared = runCommand("diff -r " + quoted(source) + " " + quoted(target));
    EXPECT_EQ(compared.status, 0) << compared.output;
    for (const auto& [discPath, bytes] : compiledFiles()) {
        const stdfs::path back = target / discPath;
        ASSERT_TRUE(stdfs::is_regular_file(back)) << back;
        EXPECT_EQ(readBytes(back), bytes) << discPath;
    }
    stdfs::remove_all(base, ignored);
}

}  // namespace
