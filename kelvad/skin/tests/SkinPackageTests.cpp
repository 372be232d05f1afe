/*
 * Tests importing and exporting skin packages, which are zip archives with a skin folder inside.
 * SetUp has a Python script write good and bad packages into a temporary folder, and the tests
 * pass these to CSkinManager::ImportSkin. Refused packages must leave the user skins folder, the
 * skin list and the saved choice as they were. The export test goes the full circle: import,
 * export, check with outside zip tools, delete and import again. The tests need Python, unzip and
 * xmllint on the machine.
 */
#include <filesystem>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinPackageFiles.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/tests/SkinTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

// Writes two digits per byte, the high half first, so the byte 0x89 becomes "89". This lets binary
// image data travel as a command line argument, which cannot hold zero bytes.
std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Must be unsigned: a negative char would give a negative index into the digits.
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class SkinPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerImageLoaders();
        installed = folder.path() / "skins/default/";
        user = folder.path() / "userskins/";
        packages = folder.path() / "packages";
        fs::create_directories(user);
        fs::create_directories(packages);
        host.folders[{7, 4}] = installed.string();
        host.folders[{7, 18}] = user.string();
        // Everything is allowed at first. Tests that need a refusal take bits away.
        host.features = {kFeatureSkinSelection, kFeatureColorSkins,   kFeatureImageSkins,
                         kFeatureMakerSkins,    kFeatureForeignSkins, kFeatureSkinExport};
        writeText(installed / "default/skin.xml", readText(TW_DEFAULT_SKIN_DIR "/skin.xml"));
        // Only the description is copied from the real default skin, so its image is drawn here.
        // Parsing fails when a thumbnail is not found.
        writePng(installed / "default/images/thumbnail.png", 18, 11);
        // The default skin's guid, saved so that LoadSkins finds its choice and has no reason to
        // ask.
        app.WriteProfileString(u"Skin", u"Guid", u"42c94f7a-5d93-48b2-a884-adb435dee490");
        writePng(folder.path() / "thumb.png", 12, 8, 200, 40, 40);
        const auto made =
            runPythonWith(TW_SYSTEM_PYTHON, readText(TW_SKIN_TEST_DIR "/make_packages.py"),
                          {packages.string(), hexOf(readText(folder.path() / "thumb.png"))});
        // A fatal failure in SetUp keeps the test body from running, so no test works on missing
        // packages.
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }

    // Only builds the path; whether such a package exists depends on the names the script writes.
    String package(const std::string& name) {
        return String::fromUTF8Bytes((packages / (name + ".twskin")).string());
    }

    FakeApp app;
    FakeSkinHost host;
    TemporaryFolder folder;
    fs::path installed;
    fs::path user;
    fs::path packages;
};

TEST_F(SkinPackageTest, EntryNamesThatLeaveTheirFolderAreRefused) {
    // Covers parent steps, absolute paths, drive letters with and without a slash, empty and "."
    // parts, and the empty name. Backslashes count as separators, so "..\\a" is the same as
    // "../a".
    for (const char* name : {"../a", "a/../../b", "/etc/passwd", "C:/x", "c:x", "..\\a",
                             "a\\..\\..\\b", "a//b", "./a", ""}) {
        EXPECT_FALSE(isSafeSkinPackageName(name)) << name;
    }
    // Two dots are refused only as a whole path part, so "a..b/c" passes. A trailing slash, as
    // folder entries have, is fine too.
    for (const char* name : {"default/skin.xml", "default\\images\\a.png", "default/", "a..b/c"}) {
        EXPECT_TRUE(isSafeSkinPackageName(name)) << name;
    }
}

TEST_F(SkinPackageTest, BadPackagesImportNothingAndKeepTheChoice) {
    struct Case {
        const char* package;
        int code;
    };
    // The path and link packages expect the same code as the empty archive. The version15 package
    // gets further: its description can be read, but the skin is not accepted.
    const std::vector<Case> cases = {
        {"empty", kSkinImportBadArchive},         {"nodescription", kSkinImportNoDescription},
        {"brokenxml", kSkinImportBadDescription}, {"foreign", kSkinImportBadDescription},
        {"version15", kSkinImportNotLoaded},      {"dotdot", kSkinImportBadArchive},
        {"dotdotdeep", kSkinImportBadArchive},    {"absolute", kSkinImportBadArchive},
        {"drive", kSkinImportBadArchive},         {"backslashdotdot", kSkinImportBadArchive},
        {"link", kSkinImportBadArchive},
    };
    CSkinManager manager(host);
    manager.LoadSkins();
    // Taken after loading, so that each case can be compared with the state before it.
    const int count = manager.GetSkins()->GetCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        // The foreign vendor's package comes with its feature bits off.
        const bool foreign = std::string(c.package) == "foreign";
        if (foreign) {
            host.features.erase(kFeatureForeignSkins);
        }
        // Starts with text, so that the empty guid below proves ImportSkin cleared it on failure.
        String guid(u"before");
        EXPECT_EQ(manager.ImportSkin(package(c.package), guid), c.code);
        EXPECT_TRUE(guid.isEmpty());
        EXPECT_TRUE(fs::is_empty(user)) << "nothing stays in the user skins folder";
        EXPECT_FALSE(fs::exists(folder.path() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(folder.path() / "userskins/../escaped.txt"));
        // This path lies outside the temporary folder, so a file left there by something else
        // would fail the check too.
        EXPECT_FALSE(fs::exists("/tmp/tw-skin-absolute-escape.txt"));
        EXPECT_EQ(manager.GetSkins()->GetCount(), count);
        EXPECT_EQ(textOf(app.GetProfileString(u"Skin", u"Guid", u"")).toStdString(),
                  "42c94f7a-5d93-48b2-a884-adb435dee490");
        // Restores the bit for the next case. For cases that never removed it, inserting it again
        // changes nothing.
        host.features.insert(kFeatureForeignSkins);
    }
    EXPECT_NE(app.report.ToString().find("XML Parse Error"), std::string::npos);
    // Without the other bits even the good package is turned away, with a code of its own.
    host.features = {kFeatureSkinSelection};
    String guid;
    EXPECT_EQ(manager.ImportSkin(package("good"), guid), kSkinImportDisabled);
}

TEST_F(SkinPackageTest, PackagesImportOnceAndUpgradeToTheCurrentFormat) {
    CSkinManager manager(host);
    manager.LoadSkins();
    // The second package imports just like the first, and both must end up in the same folder
    // layout.
    for (const char* name : {"good", "backslashes"}) {
        SCOPED_TRACE(name);
        String guid;
        ASSERT_EQ(manager.ImportSkin(package(name), guid), kSkinImported);
        const vanto::P<CSkinInfo> skin = manager.GetSkins()->FindByGuid(guid);
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->GetKind(), kSkinUserOrForeign);
        // ".../userskins/userskin_XXXXXXXX/default/"
        const fs::path skinFolder = fs::path(skin->GetSkinFolder().toStdString()).parent_path();
        // The skin folder ends in a slash, so the first parent_path only drops that. The same
        // holds for user, which is why it needs parent_path here as well.
        EXPECT_EQ(skinFolder.parent_path().parent_path(), user.parent_path());
        // rfind with position 0 can match only at the start, so this tests the prefix. The rest of
        // the name is not fixed.
        EXPECT_EQ(skinFolder.parent_path().filename().string().rfind("userskin_", 0), 0u);
        const std::string xml = readText(skin->GetSkinXmlPath());
        // Read from the installed copy, since the import rewrites the description there.
        EXPECT_NE(xml.find("<version value=\"18\""), std::string::npos);
        const auto checked =
            vanto::testing::runProgram({"xmllint", "--noout", skin->GetSkinXmlPath()});
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
        String again;
        // The guid is in the list by now, so the same package is refused the second time.
        EXPECT_EQ(manager.ImportSkin(package(name), again), kSkinImportInstalled);
    }
    // Two folders after four imports: the refused repeats left none behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 2);
}

// One changed byte in a deflated entry, anywhere in its data, refuses the package: the entry's
// size and CRC-32 are checked as it is read, and nothing of the package stays.
TEST_F(SkinPackageTest, DamagedEntriesImportNothing) {
    CSkinManager manager(host);
    manager.LoadSkins();
    const int count = manager.GetSkins()->GetCount();
    int damaged = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(packages)) {
        // The folder also holds the packages of the other tests, so only names starting with
        // "damaged_" are taken.
        if (file.path().filename().string().rfind("damaged_", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(file.path().filename().string());
        ++damaged;
        String guid;
        // A different code from that of a bad archive, as the damage shows only while an entry's
        // data is being copied out.
        EXPECT_EQ(manager.ImportSkin(String::fromUTF8Bytes(file.path().string()), guid),
                  kSkinImportCannotCopy);
        EXPECT_TRUE(guid.isEmpty());
        EXPECT_TRUE(fs::is_empty(user)) << "nothing stays in the user skins folder";
    }
    // Without this the test would pass with no damaged package found at all.
    EXPECT_GT(damaged, 100);
    EXPECT_EQ(manager.GetSkins()->GetCount(), count);
    String guid;
    // An intact package still imports after all the refusals, and its text file arrives at full
    // length.
    ASSERT_EQ(manager.ImportSkin(package("notes"), guid), kSkinImported);
    const fs::path skinFolder =
        fs::path(manager.GetSkins()->FindByGuid(guid)->GetSkinFolder().toStdString());
    EXPECT_EQ(readText(skinFolder / "notes.txt").size(), 284u);
}

TEST_F(SkinPackageTest, ExportedPackagesPassTheZipToolsAndComeBackByteForByte) {
    CSkinManager manager(host);
    manager.LoadSkins();
    String guid;
    ASSERT_EQ(manager.ImportSkin(package("good"), guid), kSkinImported);
    const vanto::P<CSkinInfo> skin = manager.GetSkins()->FindByGuid(guid);
    const fs::path packageFolder =
        fs::path(skin->GetSkinFolder().toStdString()).parent_path().parent_path();
    // Kept in memory, because the folder itself is deleted before the comparison at the end.
    const std::map<std::string, std::string> before = filesBelow(packageFolder);
    const fs::path target = folder.path() / "out/mine.twskin";
    fs::create_directories(target.parent_path());
    // The export has to replace an existing file, not only create a new one.
    writeText(target, "an older export");
    ASSERT_TRUE(manager.ExportSkin(guid, String::fromUTF8Bytes(target.string())));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
              1)
        << "written beside the target and renamed";
    const auto unzip = vanto::testing::runProgram({"unzip", "-t", target.string()});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
    // testzip returns None when no entry is damaged. The sorted name list shows that the archive
    // holds the two files and no entries for folders.
    const auto python = runPythonWith(TW_SYSTEM_PYTHON,
                                      "import sys, zipfile\n"
                                      "z = zipfile.ZipFile(sys.argv[1])\n"
                                      "assert z.testzip() is None\n"
                                      "print('\\n'.join(sorted(z.namelist())))\n",
                                      {target.string()});
    EXPECT_EQ(python.exitCode, 0) << python.output;
    EXPECT_EQ(python.output, "default/images/thumbnail.png\ndefault/skin.xml\n");
    const auto tested =
        vanto::testing::runProgram({TW_SYSTEM_PYTHON, "-m", "zipfile", "-t", target.string()});
    EXPECT_EQ(tested.exitCode, 0) << tested.output;
    // Installed skins are not exported; a failed export keeps the earlier file.
    EXPECT_FALSE(manager.ExportSkin(String(u"42c94f7a-5d93-48b2-a884-adb435dee490"),
                                    String::fromUTF8Bytes(target.string())));
    // The target's folder does not exist, so there is nowhere to write.
    EXPECT_FALSE(manager.ExportSkin(
        guid, String::fromUTF8Bytes((folder.path() / "nofolder/x.twskin").string())));
    // Needed before the import below, which would otherwise find the guid installed and refuse.
    ASSERT_TRUE(manager.DeleteSkin(guid));
    EXPECT_FALSE(fs::exists(packageFolder));
    String back;
    // Also shows that the failed exports above left the earlier package usable.
    ASSERT_EQ(manager.ImportSkin(String::fromUTF8Bytes(target.string()), back), kSkinImported);
    EXPECT_EQ(back.toStdString(), guid.toStdString());
    const vanto::P<CSkinInfo> again = manager.GetSkins()->FindByGuid(back);
    EXPECT_EQ(
        filesBelow(fs::path(again->GetSkinFolder().toStdString()).parent_path().parent_path()),
        before);
}

}  // namespace
