/*
 * Runs the record store against real files in a temporary folder: writing, reading, change
 * detection, broken files and concurrent use. Records enter with Add, reach the file with Save and
 * come back with Load or ReloadIfChanged. Many tests write through one store and read through
 * another on the same folder, so what they compare has passed through the file and not just
 * through memory. The two ways of reading differ on a broken file: Load fails and keeps the
 * records, while ReloadIfChanged has the file moved aside, the host told, and succeeds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupMetaInfoStore.h"

namespace fs = std::filesystem;

namespace {

// Keeps the reports in the order they arrive, so the length of the list shows how often the user
// was told.
class CRecordingHost final : public IBackupMetaInfoHost {
public:
    void OnBrokenMetaInfoFile(const std::u16string& path, const std::u16string& movedTo) override {
        told.push_back({path, movedTo});
    }
    std::vector<std::pair<std::u16string, std::u16string>> told;
};

// Gives each test its own root folder. The store's folder lies two levels below it and is not
// created here, so a test starts without it and the first Save has to make the whole path.
class BackupMetaInfoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the pattern must be a writable buffer, and it
        // names the real folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "bkmeta-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root / "data" / "tarnwell";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Ends in a slash because the store's file path is expected to be this text with the file name
    // put straight after it.
    std::u16string folderText() const { return bckprj::utf8ToWide(m_folder.string() + "/"); }
    fs::path file() const { return m_folder / "backupmetainfo.xml"; }
    void writeFile(const std::string& text) const {
        fs::create_directories(m_folder);
        std::ofstream(file(), std::ios::binary) << text;
    }
    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        // Copying the raw buffer keeps zero bytes and line breaks. For an empty file the insertion
        // sets the fail bit on the target stream, but str() still gives an empty text, which the
        // empty broken file needs.
        text << in.rdbuf();
        return text.str();
    }
    // The order of a directory iteration is unspecified, so comparing the result with a fixed list
    // is sound only when one file is expected.
    std::vector<fs::path> filesInFolder() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            files.push_back(entry.path().filename());
        }
        return files;
    }

    static CBackupMetaInfo record(const std::u16string& name, const std::u16string& comment = {}) {
        CBackupMetaInfo info;
        info.SetName(name);
        info.SetBackupPath(u"/media/usb/Backups/" + name + u".zubbak");
        // Has to follow SetBackupPath, which leaves the relative path as it was; called earlier,
        // it would work from an empty path.
        info.UpdateRelativePath();
        info.SetProjectPath(u"/home/user/Projects/" + name + u".zbkprj");
        info.SetMedium(u"medium.removable");
        info.SetComment(comment);
        // The time has whole seconds, the precision of the stored text, so it compares equal after
        // a round trip.
        BackupFileTime time = 0;
        CBackupMetaInfo::ParseBackupTime(u"2024-05-06 07:08:09", time);
        info.SetBackupTime(time);
        return info;
    }

    fs::path m_root;
    fs::path m_folder;
};

// Uses the non-fatal checks so that one run shows all the fields that differ. The relative path is
// compared too, although Save writes no attribute for it.
void expectSameRecord(const CBackupMetaInfo& actual, const CBackupMetaInfo& expected) {
    EXPECT_EQ(actual.GetName(), expected.GetName());
    EXPECT_EQ(actual.GetBackupPath(), expected.GetBackupPath());
    EXPECT_EQ(actual.GetRelativePath(), expected.GetRelativePath());
    EXPECT_EQ(actual.GetProjectPath(), expected.GetProjectPath());
    EXPECT_EQ(actual.GetMedium(), expected.GetMedium());
    EXPECT_EQ(actual.GetComment(), expected.GetComment());
    EXPECT_EQ(actual.GetBackupTime(), expected.GetBackupTime());
}

TEST_F(BackupMetaInfoStoreTest, FirstBackupCreatesTheFileAndRecordsComeBack) {
    CBackupMetaInfoStore store(folderText());
    EXPECT_EQ(store.GetFilePath(), folderText() + u"backupmetainfo.xml");
    // A missing file counts as a successful read of an empty store, not as an error.
    EXPECT_TRUE(store.ReloadIfChanged()) << "no file yet";
    EXPECT_EQ(store.GetCount(), 0);

    // The name mixes letters outside ASCII with the five characters XML escapes, and the comment
    // holds a line break and runs of spaces, so lost escaping or collapsed white space would show
    // in the comparison below.
    const CBackupMetaInfo first = record(u"Fotos \u00e4\u00f6 <&\"'>", u"line one\n  line  two");
    CBackupMetaInfo second = record(u"Mail");
    // An empty project path must still be written as an empty attribute, because loading skips an
    // element that lacks it.
    second.SetProjectPath(u"");
    second.SetComment(u"");
    second.SetMedium(u"medium.disc");
    store.Add(first);
    store.Add(second);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(fs::exists(file()));
    const std::string text = readText(file());
    // A search backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the root element.
    EXPECT_EQ(text.rfind("<backupmetainfostore>", 0), 0u) << "no declaration: " << text;
    // The relative path is left out of the file, so the reader has to derive it again from the
    // backup path for the records to compare equal below.
    EXPECT_EQ(text.find("backuprelpath"), std::string::npos);
    EXPECT_NE(text.find("backuptime=\"2024-05-06 07:08:09\""), std::string::npos);
    EXPECT_NE(text.find("projectpath=\"\""), std::string::npos);
    // The attributes in their written order.
    const auto at = [&](const char* name) { return text.find(name); };
    // The leading space in the searched text keeps a name from matching the tail of a longer
    // attribute name.
    EXPECT_LT(at(" name="), at(" backuppath="));
    EXPECT_LT(at(" backuppath="), at(" projectpath="));
    EXPECT_LT(at(" projectpath="), at(" backupmedium="));
    EXPECT_LT(at(" backupmedium="), at(" backuptime="));

    CBackupMetaInfoStore reader(folderText());
    ASSERT_TRUE(reader.ReloadIfChanged());
    ASSERT_EQ(reader.GetCount(), 2);
    expectSameRecord(reader.GetAt(0), first);
    expectSameRecord(reader.GetAt(1), second);

    reader.Remove(0);
    ASSERT_EQ(reader.GetCount(), 1);
    EXPECT_EQ(reader.GetAt(0).GetName(), u"Mail");
    // One record is left, so index 1 is just past the end and must throw instead of being ignored.
    EXPECT_THROW(reader.Remove(1), std::out_of_range);
    ASSERT_TRUE(reader.Save());
    ASSERT_TRUE(store.ReloadIfChanged());
    ASSERT_EQ(store.GetCount(), 1) << "the other store's save is read";
    EXPECT_EQ(store.GetAt(0).GetName(), u"Mail");
}

// Two of the six elements load. The others fall out for a missing project path, the date 30
// February, a missing name and a different element name. The root element's name plays no part.
TEST_F(BackupMetaInfoStoreTest, LoadTakesOnlyCompleteElements) {
    writeFile(
        "<anyroot>"
        "<backupmetainfo name=\"Complete\" backuppath=\"/media/usb/Backups/Photos.zubbak\" "
        "projectpath=\"\" backupmedium=\"medium.removable\" backuptime=\"2016-02-29T10:00:00\">"
        "<comment>kept</comment></backupmetainfo>"
        "<backupmetainfo name=\"OwnRel\" backuppath=\"/x/y.zubbak\" backuprelpath=\"given\" "
        "projectpath=\"/p.zbkprj\" backupmedium=\"medium.disc\" backuptime=\"2020-01-01 00:00:00\">"
        "<comment><b>not text</b></comment></backupmetainfo>"
        "<backupmetainfo name=\"NoProject\" backuppath=\"/a\" backupmedium=\"m\" "
        "backuptime=\"2020-01-01 00:00:00\"/>"
        "<backupmetainfo name=\"BadTime\" backuppath=\"/a\" projectpath=\"\" backupmedium=\"m\" "
        "backuptime=\"2016-02-30 10:00:00\"/>"
        "<backupmetainfo backuppath=\"/a\" projectpath=\"\" backupmedium=\"m\" "
        "backuptime=\"2020-01-01 00:00:00\"/>"
        "<other name=\"Other\" backuppath=\"/a\" projectpath=\"\" backupmedium=\"m\" "
        "backuptime=\"2020-01-01 00:00:00\"/>"
        "</anyroot>");
    CBackupMetaInfoStore store(folderText());
    // Shows that Load replaces the records in memory: appending would give three, not two.
    store.Add(record(u"replaced"));
    ASSERT_TRUE(store.Load());
    ASSERT_EQ(store.GetCount(), 2);
    const CBackupMetaInfo& complete = store.GetAt(0);
    EXPECT_EQ(complete.GetName(), u"Complete");
    EXPECT_EQ(complete.GetProjectPath(), u"");
    EXPECT_EQ(complete.GetComment(), u"kept");
    // The expected relative path is computed the same way instead of being spelled out, because
    // the volume root depends on what is mounted on the machine.
    CBackupMetaInfo expected;
    expected.SetBackupPath(u"/media/usb/Backups/Photos.zubbak");
    expected.UpdateRelativePath();
    EXPECT_EQ(complete.GetRelativePath(), expected.GetRelativePath());
    const CBackupMetaInfo& ownRel = store.GetAt(1);
    // A relative path given in the file wins over one derived from the backup path.
    EXPECT_EQ(ownRel.GetRelativePath(), u"given");
    EXPECT_EQ(ownRel.GetComment(), u"") << "the comment's first child is no text";
    EXPECT_EQ(ownRel.GetProjectPath(), u"/p.zbkprj");
}

TEST_F(BackupMetaInfoStoreTest, ReloadReadsOnlyAFileThatChanged) {
    CBackupMetaInfoStore store(folderText());
    store.Add(record(u"One"));
    ASSERT_TRUE(store.Save());
    // A record in memory only: a reload that read the file would drop it.
    store.Add(record(u"Unsaved"));
    EXPECT_TRUE(store.ReloadIfChanged());
    EXPECT_EQ(store.GetCount(), 2) << "its own save is not read again";

    CBackupMetaInfoStore other(folderText());
    ASSERT_TRUE(other.Load());
    other.Add(record(u"Two"));
    ASSERT_TRUE(other.Save());
    EXPECT_TRUE(store.ReloadIfChanged());
    // The count is 2 before and after, so only the name tells them apart: the store held One and
    // Unsaved, while the file now holds One and Two.
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetAt(1).GetName(), u"Two");
}

TEST_F(BackupMetaInfoStoreTest, BrokenFileIsMovedAsideTheUserToldOnceAndANewStoreBegins) {
    // An empty file, one cut off inside a tag, plain text, and a document with a zero byte in the
    // middle. The last needs the explicit length 9 (4 + 1 + 4), since the string would otherwise
    // end at the zero byte.
    const std::string broken[] = {"", "<backupmetainfostore><backupmetainfo name=\"x\"",
                                  "not xml at all", std::string("<a/>\0<b/>", 9)};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // The round before leaves both a file put aside and a newly saved store, which would blur
        // the checks of this one.
        fs::remove_all(m_folder);
        writeFile(text);
        // Declared before the store, which is handed its address, so it is destroyed after the
        // store.
        CRecordingHost host;
        CBackupMetaInfoStore store(folderText());
        store.SetHost(&host);
        store.Add(record(u"Earlier"));
        EXPECT_FALSE(store.Load());
        EXPECT_EQ(store.GetCount(), 1) << "a failed load keeps the records";

        // The same file that made Load fail gives true here, because the file is moved out of the
        // way and the records in memory stay, ready for the next Save.
        EXPECT_TRUE(store.ReloadIfChanged()) << "recording goes on";
        ASSERT_EQ(host.told.size(), 1u);
        EXPECT_EQ(host.told[0].first, store.GetFilePath());
        const fs::path aside(bckprj::wideToUtf8(host.told[0].second));
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(aside.parent_path(), m_folder);
        EXPECT_EQ(readText(aside), text) << "the broken file is kept as it was";
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(store.GetCount(), 1);

        EXPECT_TRUE(store.ReloadIfChanged());
        EXPECT_EQ(host.told.size(), 1u) << "told once";
        store.Add(record(u"Next"));
        ASSERT_TRUE(store.Save());
        // Earlier and Next are both read back, so the record from before the broken file reaches
        // the new one.
        CBackupMetaInfoStore reader(folderText());
        ASSERT_TRUE(reader.ReloadIfChanged());
        EXPECT_EQ(reader.GetCount(), 2);
    }
}

TEST_F(BackupMetaInfoStoreTest, ASecondBrokenFileIsPutAsideBesideTheFirst) {
    CRecordingHost host;
    CBackupMetaInfoStore store(folderText());
    store.SetHost(&host);
    writeFile("first");
    ASSERT_TRUE(store.ReloadIfChanged());
    writeFile("second");
    ASSERT_TRUE(store.ReloadIfChanged());
    ASSERT_EQ(host.told.size(), 2u);
    // The two moves come close together, so a name built from a coarse time alone could be the
    // same twice and the second file would replace the first.
    EXPECT_NE(host.told[0].second, host.told[1].second);
    EXPECT_EQ(readText(bckprj::wideToUtf8(host.told[0].second)), "first");
    EXPECT_EQ(readText(bckprj::wideToUtf8(host.told[1].second)), "second");
}

TEST_F(BackupMetaInfoStoreTest, FailedSaveLeavesTheOldFile) {
    CBackupMetaInfoStore store(folderText());
    store.Add(record(u"Kept"));
    ASSERT_TRUE(store.Save());
    const std::string before = readText(file());
    // A folder in the way of the temporary file's rename target makes the rename fail.
    CBackupMetaInfoStore blocked(bckprj::utf8ToWide((m_folder / "blocked").string() + "/"));
    fs::create_directories(m_folder / "blocked" / "backupmetainfo.xml" / "inside");
    blocked.Add(record(u"Lost"));
    // The folder itself can be written, so the failure comes at the last step, after the temporary
    // file was made. Save then has to remove that file, which the loop below checks.
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(readText(file()), before);
    for (const auto& entry : fs::directory_iterator(m_folder / "blocked")) {
        EXPECT_EQ(entry.path().filename(), "backupmetainfo.xml") << "no temporary file is left";
    }
    // A file where the folder should be.
    std::ofstream(m_root / "plainfile") << "x";
    // A plain file stands where the folder would have to be created; Save must report this by
    // returning false.
    CBackupMetaInfoStore noFolder(bckprj::utf8ToWide((m_root / "plainfile").string() + "/"));
    EXPECT_FALSE(noFolder.Save());
}

TEST_F(BackupMetaInfoStoreTest, ReadersNeverSeeAHalfWrittenStore) {
    // Stores of two sizes saved by two writers while a reader loads: with the file rewritten in
    // place, a load would meet a truncated or partly written document.
    std::vector<CBackupMetaInfo> small;
    std::vector<CBackupMetaInfo> large;
    for (int i = 0; i < 3; ++i) {
        small.push_back(record(u"small" + std::u16string(1, char16_t(u'0' + i))));
    }
    // 200 records with comments of 200 characters make at least 40,000 characters, so one write
    // takes long enough for a load to fall into it.
    for (int i = 0; i < 200; ++i) {
        large.push_back(record(u"large", std::u16string(200, u'x')));
    }
    {
        // Saved before the threads start, so the reader has a file to load from its first round.
        // It holds one record, which is why a count of 1 is accepted beside 3 and 200.
        CBackupMetaInfoStore first(folderText());
        first.Add(small[0]);
        ASSERT_TRUE(first.Save());
    }
    std::atomic<bool> done{false};
    std::atomic<int> saveFailures{0};
    const auto writer = [&](const std::vector<CBackupMetaInfo>& records) {
        CBackupMetaInfoStore store(folderText());
        for (const CBackupMetaInfo& entry : records) {
            store.Add(entry);
        }
        for (int round = 0; round < 60; ++round) {
            if (!store.Save()) {
                ++saveFailures;
            }
        }
    };
    int loads = 0;
    int failures = 0;
    int oddCounts = 0;
    // std::thread copies its arguments unless they are wrapped in std::cref. Passing references is
    // sound here because both vectors outlive the joins below.
    std::thread a(writer, std::cref(small));
    std::thread b(writer, std::cref(large));
    // The three plain counters are written by this thread alone and read only after its join, so
    // they need no atomics, unlike saveFailures, which both writers may raise.
    std::thread reader([&] {
        CBackupMetaInfoStore store(folderText());
        while (!done) {
            ++loads;
            if (!store.Load()) {
                ++failures;
            } else if (store.GetCount() != 1 && store.GetCount() != 3 && store.GetCount() != 200) {
                ++oddCounts;
            }
        }
    });
    a.join();
    b.join();
    // Must come after both writers have ended, so that the reader covers all their saves, and
    // before the reader's join, which would otherwise never return.
    done = true;
    reader.join();
    EXPECT_GT(loads, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(oddCounts, 0);
    EXPECT_EQ(saveFailures, 0);
    EXPECT_EQ(filesInFolder(), std::vector<fs::path>{"backupmetainfo.xml"})
        << "no temporary files are left";
}

TEST_F(BackupMetaInfoStoreTest, DefaultFolderIsTheUsersDataFolder) {
    const char* const saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text that getenv pointed to. Later the old
    // pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
    const std::u16string folder = CBackupMetaInfoStore::DefaultFolder();
    // The variable is put back before the check, so the outcome of the check cannot change what
    // later tests see.
    if (saved) {
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(folder, bckprj::utf8ToWide((m_root / "xdg" / "tarnwell").string() + "/"));
}

}  // namespace
