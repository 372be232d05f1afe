// The encrypted disc as a user travels it, from the start page's "New Encrypted Disc": files
// and folders compiled, a root "config.xml" of the user's refused, the password page with its
// strength label and a refused short password, the insert page with a blank DVD+R in the fake
// drive, the write, and the written disc read back with outside tools: the archive file below
// ".data" begins with its marker, "config.xml" is well-formed XML, and no compiled file's
// content stands in the disc in the clear.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/crypted/CryptedAddFilesAndDirsDlg.h"
#include "kelvad/backup/crypted/CryptedPages.h"
#include "kelvad/backup/crypted/CryptedPasswordAndOptionsDlg.h"
#include "kelvad/backup/crypted/CryptedWriteStatusDlg.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/datadisc/tests/DataDiscSpanningRoadSupport.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace stdfs = std::filesystem;
using statusflowtest::quoted;
using statusflowtest::runCommand;
using vanto::gui::win32::testing::yieldToEvents;

// The password of the road: a text that shows wherever it is stored.
constexpr const char* kMarkerPassword = "Mq7rk-Zpw-4471";
// Contents that show in the disc image if a compiled file stands there in the clear.
constexpr const char* kLetterMarker = "CRYPTED-LETTER-MARKER-5120";
constexpr const char* kNotesMarker = "CRYPTED-NOTES-MARKER-9034";

std::string readBytes(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CCryptedRoadFlow : public roadtest::CRoadFlow {
public:
    CCryptedRoadFlow() {
        m_shotPrefix = "crypted-road";
        InstallCryptedPages(*app);
        scratch = folder / "scratch";
        stdfs::create_directories(scratch);
        source = folder / "src";
        statusflowtest::writeTree(
            source, {{"letters/to-ann.txt", std::string(kLetterMarker) + "\nthe boat is ready.\n"},
                     {"letters/old/1999.txt", "an old letter\n"},
                     {"notes.txt", std::string(kNotesMarker) + "\n"},
                     {"config.xml", "<mine/>\n"}});
        statusflowtest::writePatternFile(source / "photos" / "harbour.raw", 3 * 1024 * 1024, 5);
    }

    CCryptedDiscManager* manager() const { return cryptedDiscManagerOf(*app); }

    // The start page's "New Encrypted Disc" of the data group; the compilation page.
    CCryptedAddFilesAndDirsDlg* startEncrypted() {
        if (!clickStartEntry("Data", "New Encrypted Disc")) {
            return nullptr;
        }
        waitUpTo(5000, [&] { return current<CCryptedAddFilesAndDirsDlg>() != nullptr; });
        return current<CCryptedAddFilesAndDirsDlg>();
    }

    // Types the text into the edit as the keyboard does.
    static void type(wxTextCtrl& edit, const std::string& text) {
        edit.SetValue(wxString::FromUTF8(text));
        yieldToEvents();
    }

    // Waits until the write page's run has ended and the page is idle; the manager's state.
    int waitForEnd(int ms = 120000) {
        const bool ended = waitUpTo(ms, [&] {
            auto* const page = current<CCryptedWriteStatusDlg>();
            return page && page->IsRunFinished() && !page->IsWriting() && !page->IsPreparing() &&
                   isEnabled(wizard::kExit);
        });
        yieldToEvents();
        return ended && manager() ? manager()->GetState() : -1;
    }

    stdfs::path scratch;
    stdfs::path source;
};

// The road from the start page to the write page: the compilation with the user's
// "config.xml" refused and removed, the password page (a short password refused, then the
// marker), the insert page with the slot's blank; the write page, or null.
CCryptedWriteStatusDlg* travelToTheWrite(CCryptedRoadFlow& flow,
                                         pelk2::testsupport::FakeSlot slot) {
    CCryptedAddFilesAndDirsDlg* const files = flow.startEncrypted();
    if (!files) {
        ADD_FAILURE() << "no compilation page: " << flow.allMessages();
        return nullptr;
    }
    EXPECT_TRUE(flow.addAll(*files, {{flow.source / "letters", flow.source / "photos",
                                      flow.source / "notes.txt", flow.source / "config.xml"}}));
    EXPECT_EQ(roadtest::CRoadFlow::treeOf(*files).size(), 8u)
        << ::testing::PrintToString(roadtest::CRoadFlow::treeOf(*files));

    // The user's "config.xml" at the root takes the name of the disc's own file.
    std::size_t before = flow.app->shown.size();
    EXPECT_TRUE(flow.next());
    EXPECT_EQ(flow.current<CCryptedAddFilesAndDirsDlg>(), files) << "Next was not refused";
    if (flow.app->shown.size() <= before) {
        ADD_FAILURE() << "no refusal of config.xml";
        return nullptr;
    }
    EXPECT_NE(flow.app->shown[before].find("config.xml"), std::string::npos)
        << flow.app->shown[before];
    EXPECT_NE(flow.app->shown[before].find("the encrypted disc needs for itself"),
              std::string::npos)
        << flow.app->shown[before];
    roadtest::CRoadFlow::selectRows(*files, {"config.xml"});
    {
        pagetest::CDialogAnswer<CDontShowAgainDlgSmall> yes(
            [](CDontShowAgainDlgSmall& question) { question.OnYes(); });
        roadtest::CRoadFlow::press(*files, addfilesids::kRemove);
        EXPECT_EQ(yes.seen, 1) << "Remove asks first";
    }
    EXPECT_EQ(roadtest::CRoadFlow::rowNames(*files).size(), 3u)
        << ::testing::PrintToString(roadtest::CRoadFlow::rowNames(*files));
    flow.shoot("crypted-files");

    // The password page: four characters refused, then the marker.
    before = flow.app->shown.size();
    if (!flow.next()) {
        ADD_FAILURE() << "Next cannot be clicked on the compilation page";
        return nullptr;
    }
    auto* const password = flow.waitForPage<CCryptedPasswordAndOptionsDlg>(5000);
    if (!password) {
        ADD_FAILURE() << "no password page: " << flow.allMessages();
        return nullptr;
    }
    EXPECT_EQ(flow.app->shown.size(), before) << flow.allMessages();
    EXPECT_EQ(flow.manager()->GetState(), kCryptedPasswordShown);
    CCryptedRoadFlow::type(*password->GetPasswordEdit(), "abcd");
    CCryptedRoadFlow::type(*password->GetConfirmationEdit(), "abcd");
    EXPECT_EQ(password->GetStrengthLabel()->GetLabel().utf8_string(), "Too short");
    before = flow.app->shown.size();
    EXPECT_TRUE(flow.next());
    EXPECT_EQ(flow.current<CCryptedPasswordAndOptionsDlg>(), password);
    if (flow.app->shown.size() > before) {
        EXPECT_NE(flow.app->shown[before].find("The password that you entered is too short."),
                  std::string::npos)
            << flow.app->shown[before];
    } else {
        ADD_FAILURE() << "four characters were not refused";
    }
    CCryptedRoadFlow::type(*password->GetPasswordEdit(), kMarkerPassword);
    CCryptedRoadFlow::type(*password->GetConfirmationEdit(), kMarkerPassword);
    EXPECT_EQ(password->GetStrengthLabel()->GetLabel().utf8_string(), "Strong");
    flow.shoot("crypted-password");
    if (!flow.next()) {
        ADD_FAILURE() << "Next cannot be clicked on the password page";
        return nullptr;
    }

    auto* const insert = flow.waitForPage<CInsertAndOptionsPage>(5000);
    if (!insert) {
        ADD_FAILURE() << "no insert page: " << flow.allMessages();
        return nullptr;
    }
    EXPECT_EQ(flow.manager()->GetState(), kCryptedDiscPrepared);
    EXPECT_TRUE(password->GetPasswordEdit()->IsEmpty());
    EXPECT_EQ(flow.chooseDrive(slot), kStateAccepted) << flow.allMessages();
    flow.shoot("crypted-road-insert");
    if (!flow.next()) {
        ADD_FAILURE() << "Next cannot be clicked on the insert page";
        return nullptr;
    }
    return flow.waitForPage<CCryptedWriteStatusDlg>(5000);
}

TEST(CryptedRoad, FromTheStartPageToAnEncryptedFakeDvdPlusR) {
    if (!spanroad::discToolsPresent() || runCommand("command -v xmllint").status != 0) {
        GTEST_SKIP() << "xorriso and xmllint are needed to read the disc";
    }
    CCryptedRoadFlow flow;
    flow.drives.drive(pelk2::testsupport::kEmptyDrive)
        .insertDisc(statusflowtest::FakeDisc::blank(statusflowtest::Profile::dvdPlusR));
    flow.drives.drive(pelk2::testsupport::kEmptyDrive)
        .setRealWriteTime(std::chrono::milliseconds(20));
    CCryptedWriteStatusDlg* const write = travelToTheWrite(flow, pelk2::testsupport::kEmptyDrive);
    ASSERT_NE(write, nullptr) << flow.allMessages();
    // The page at work (the drive writes slowly enough to be seen).
    EXPECT_TRUE(flow.waitUpTo(60000, [&] { return write->IsWriting(); }));
    flow.shoot("crypted-writing");
    ASSERT_EQ(flow.waitForEnd(), kCryptedSucceeded) << flow.allMessages();
    EXPECT_TRUE(write->HasSucceeded()) << flow.allMessages();
    flow.shoot("crypted-road-done");

    // The disc: "config.xml" and the archive file below ".data" at its root, nothing else of
    // the compilation.
    const stdfs::path image = flow.scratch / "dvd.img";
    ASSERT_TRUE(flow.drives.saveMedium(pelk2::testsupport::kEmptyDrive, image));
    const std::set<std::string> listed = roadtest::xorrisoTree(image);
    std::string archive;
    for (const std::string& name : listed) {
        if (name.rfind(".data/", 0) == 0 && name.size() > 6 + 7 &&
            name.compare(name.size() - 7, 7, ".zubsec") == 0) {
            archive = name;
        }
    }
    ASSERT_FALSE(archive.empty()) << ::testing::PrintToString(listed);
    EXPECT_EQ(listed, (std::set<std::string>{".data/", archive, "config.xml"}));

    const stdfs::path extracted = flow.scratch / "disc";
    const statusflowtest::SCommandResult copied =
        runCommand("xorriso -osirrox on -indev " + quoted(image) + " -extract / " +
                   quoted(extracted) + " 2>&1");
    ASSERT_EQ(copied.status, 0) << copied.output;
    const std::string archiveBytes = readBytes(extracted / archive);
    EXPECT_EQ(archiveBytes.substr(0, 9), "ZUBSECURE");
    EXPECT_GT(archiveBytes.size(), 3u * 1024 * 1024) << "the compiled files are not all there";

    const stdfs::path config = extracted / "config.xml";
    const statusflowtest::SCommandResult linted =
        runCommand("xmllint --noout " + quoted(config) + " 2>&1");
    EXPECT_EQ(linted.status, 0) << linted.output << readBytes(config);
    const std::string configText = readBytes(config);
    const std::string name = archive.substr(std::string(".data/").size());
    EXPECT_NE(configText.find(name), std::string::npos) << configText;

    // Nothing of the compiled files, and not the password, stands in the image in the clear.
    const std::string imageBytes = readBytes(image);
    for (const char* marker : {kLetterMarker, kNotesMarker, kMarkerPassword}) {
        EXPECT_EQ(imageBytes.find(marker), std::string::npos) << marker;
    }
    const std::string pattern = readBytes(flow.source / "photos" / "harbour.raw").substr(4096, 64);
    EXPECT_EQ(imageBytes.find(pattern), std::string::npos) << "the photo stands in the clear";
    EXPECT_EQ(flow.manager()->HasPassword(), false) << "the password outlived the write";
}

}  // namespace

namespace {

TEST(CryptedRoad, TheCompilationPageRefusesWhatTheDiscCannotTake) {
    CCryptedRoadFlow flow;
    const stdfs::path other = flow.folder / "other";
    statusflowtest::writeTree(other, {{".Data/kept.txt", "kept\n"},
                                      {"sub/config.xml", "<mine/>\n"},
                                      {"sub/.data/inner.txt", "inner\n"}});
    stdfs::create_directories(other / "empty" / "deeper");
    CCryptedAddFilesAndDirsDlg* const files = flow.startEncrypted();
    ASSERT_NE(files, nullptr) << flow.allMessages();

    // Folders without a file: nothing to encrypt.
    ASSERT_TRUE(flow.addAll(*files, {{other / "empty"}}));
    std::size_t before = flow.app->shown.size();
    EXPECT_TRUE(flow.next());
    EXPECT_EQ(flow.current<CCryptedAddFilesAndDirsDlg>(), files);
    ASSERT_GT(flow.app->shown.size(), before);
    EXPECT_EQ(flow.app->shown[before], "Please add at least one file to the list.");

    // A top-level folder ".Data" takes the place of the archive's folder.
    ASSERT_TRUE(flow.addAll(*files, {{other / ".Data"}}));
    before = flow.app->shown.size();
    EXPECT_TRUE(flow.next());
    EXPECT_EQ(flow.current<CCryptedAddFilesAndDirsDlg>(), files);
    ASSERT_GT(flow.app->shown.size(), before);
    EXPECT_NE(flow.app->shown[before].find("Please remove the .data folder"), std::string::npos)
        << flow.app->shown[before];

    // The same names below the top level are the user's own.
    roadtest::CRoadFlow::selectRows(*files, {".Data"});
    {
        pagetest::CDialogAnswer<CDontShowAgainDlgSmall> yes(
            [](CDontShowAgainDlgSmall& question) { question.OnYes(); });
        roadtest::CRoadFlow::press(*files, addfilesids::kRemove);
    }
    ASSERT_TRUE(flow.addAll(*files, {{other / "sub"}}));
    before = flow.app->shown.size();
    EXPECT_TRUE(flow.next());
    EXPECT_NE(flow.waitForPage<CCryptedPasswordAndOptionsDlg>(5000), nullptr) << flow.allMessages();
    EXPECT_EQ(flow.app->shown.size(), before) << flow.allMessages();
}

}  // namespace

namespace {

// The same road into an image file (the flow of a disc image project): no disc is asked for,
// and the image holds the encrypted layout, not the compiled files.
TEST(CryptedRoad, AnImageFileGetsTheEncryptedLayout) {
    if (!spanroad::discToolsPresent() || runCommand("command -v xmllint").status != 0) {
        GTEST_SKIP() << "xorriso and xmllint are needed to read the image";
    }
    CCryptedRoadFlow flow;
    flow.pictures = false;
    flow.drives.drive(pelk2::testsupport::kEmptyDrive)
        .insertDisc(statusflowtest::FakeDisc::blank(statusflowtest::Profile::dvdPlusR));
    const stdfs::path target = flow.scratch / "encrypted.iso";
    CCryptedAddFilesAndDirsDlg* const files = flow.startEncrypted();
    ASSERT_NE(files, nullptr) << flow.allMessages();
    // The job writes an image file, as one started from the disc image page does.
    flow.app->SetWritingToImage(true);
    ASSERT_TRUE(flow.addAll(*files, {{flow.source / "letters", flow.source / "notes.txt"}}));
    ASSERT_TRUE(flow.next());
    auto* const password = flow.waitForPage<CCryptedPasswordAndOptionsDlg>(5000);
    ASSERT_NE(password, nullptr) << flow.allMessages();
    CCryptedRoadFlow::type(*password->GetPasswordEdit(), kMarkerPassword);
    CCryptedRoadFlow::type(*password->GetConfirmationEdit(), kMarkerPassword);
    flow.app->SetImageTarget(vanto::String::fromUTF8Bytes(target.string()), vanto::String(u""));
    ASSERT_TRUE(flow.next());
    ASSERT_NE(flow.waitForPage<CInsertAndOptionsPage>(5000), nullptr) << flow.allMessages();
    EXPECT_EQ(flow.manager()->GetState(), kCryptedDiscPrepared);
    // The page sizes the image by the blank of the chosen drive; nothing is written to it.
    EXPECT_EQ(flow.chooseDrive(pelk2::testsupport::kEmptyDrive), kStateAccepted)
        << flow.allMessages();
    ASSERT_TRUE(flow.next());
    CCryptedWriteStatusDlg* const write = flow.waitForPage<CCryptedWriteStatusDlg>(5000);
    ASSERT_NE(write, nullptr) << flow.allMessages();
    ASSERT_EQ(flow.waitForEnd(), kCryptedSucceeded) << flow.allMessages();
    EXPECT_EQ(write->GetStatusLine()->GetLabel().utf8_string(), "Data files successfully written!");

    ASSERT_TRUE(stdfs::exists(target)) << flow.allMessages();
    const std::set<std::string> listed = roadtest::xorrisoTree(target);
    EXPECT_EQ(listed.count("config.xml"), 1u) << ::testing::PrintToString(listed);
    EXPECT_EQ(listed.count("notes.txt"), 0u) << ::testing::PrintToString(listed);
    std::string archive;
    for (const std::string& name : listed) {
        if (name.rfind(".data/", 0) == 0 && name.size() > 13 &&
            name.compare(name.size() - 7, 7, ".zubsec") == 0) {
            archive = name;
        }
    }
    ASSERT_FALSE(archive.empty()) << ::testing::PrintToString(listed);
    const stdfs::path extracted = flow.scratch / "image";
    ASSERT_EQ(runCommand("xorriso -osirrox on -indev " + quoted(target) + " -extract / " +
                         quoted(extracted) + " 2>&1")
                  .status,
              0);
    EXPECT_EQ(readBytes(extracted / archive).substr(0, 9), "ZUBSECURE");
    EXPECT_EQ(runCommand("xmllint --noout " + quoted(extracted / "config.xml")).status, 0);
    const std::string imageBytes = readBytes(target);
    for (const char* marker : {kLetterMarker, kNotesMarker, kMarkerPassword}) {
        EXPECT_EQ(imageBytes.find(marker), std::string::npos) << marker;
    }
}

}  // namespace

namespace {

TEST(CryptedRoad, ACompilationLargerThanAnyDiscIsRefused) {
    CCryptedRoadFlow flow;
    // A sparse file larger than the largest disc any recorder writes; nothing is read of it.
    const stdfs::path huge = flow.folder / "huge" / "archive.bin";
    stdfs::create_directories(huge.parent_path());
    std::ofstream(huge, std::ios::binary).put('x');
    stdfs::resize_file(huge, std::uintmax_t{200} * 1000 * 1000 * 1000);
    CCryptedAddFilesAndDirsDlg* const files = flow.startEncrypted();
    ASSERT_NE(files, nullptr) << flow.allMessages();
    ASSERT_TRUE(flow.addAll(*files, {{huge}}));
    const std::size_t before = flow.app->shown.size();
    EXPECT_TRUE(flow.next());
    EXPECT_EQ(flow.current<CCryptedAddFilesAndDirsDlg>(), files);
    ASSERT_GT(flow.app->shown.size(), before);
    EXPECT_NE(flow.app->shown[before].find("The files and folders take too much space to fit on "
                                           "any supported disc types."),
              std::string::npos)
        << flow.app->shown[before];
    // The disc's reserve rides on the compilation's own size.
    EXPECT_EQ(files->GetCompilationSize() - files->CAddFilesAndDirsDlg::GetCompilationSize(),
              20'000'000);
    EXPECT_GT(files->GetCompilationSize(), std::int64_t{200} * 1000 * 1000 * 1000);
}

}  // namespace
