/*
 * Checks that deletions marked undoable, with true as second argument, move items into a trash
 * folder instead of destroying them. An item lands in files/ and gets a .trashinfo file in info/
 * with its original path and deletion date, and restore uses that pair to put it back. The fixture
 * points XDG_DATA_HOME into the test folder, so the home trash lies there; an item on another file
 * system goes to a trash at the top of that file system.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LocalFolderFixture.h"
#include "vanto/core/URI.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/Trash.h"

namespace vanto::win32 {
namespace {

using Strings = std::vector<std::string>;

// The fields of an info file.
std::map<std::string, std::string> infoFields(const std::string& path) {
    // The first line goes under the key "header"; later lines are split at their first '=', so a
    // value may contain more of them. A file that cannot be opened yields an empty header and no
    // other key, and at("Path") then throws.
    std::ifstream in(path);
    std::map<std::string, std::string> fields;
    std::string line;
    std::getline(in, line);
    fields["header"] = line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return fields;
}

std::string unescaped(const std::string& text) {
    return CURI::unescape(String::fromUTF8Bytes(text)).toStdString();
}

// Puts a trashed item back where its info file says it came from, as a trash tool does.
void restore(const std::string& trash, const std::string& name, const std::string& top = "") {
    // Path is absolute in the home trash but relative in the trash of another file system, where
    // top supplies the missing start. The info file is removed after the rename has succeeded, so
    // a failed restore keeps the record. A failed assertion ends this helper but not the calling
    // test.
    const auto fields = infoFields(trash + "/info/" + name + ".trashinfo");
    const std::string original = top + unescaped(fields.at("Path"));
    ASSERT_EQ(::rename((trash + "/files/" + name).c_str(), original.c_str()), 0) << original;
    ::unlink((trash + "/info/" + name + ".trashinfo").c_str());
}

// Undoable deletions with the home trash inside the test folder.
class TrashTest : public testing::LocalFolderTest {
protected:
    void SetUp() override {
        LocalFolderTest::SetUp();
        const char* old = ::getenv("XDG_DATA_HOME");
        // The flag tells an unset variable from an empty one, since both leave m_oldDataHome
        // empty.
        m_hadDataHome = old != nullptr;
        m_oldDataHome = old ? old : "";
        ::setenv("XDG_DATA_HOME", at("data").c_str(), 1);
    }
    void TearDown() override {
        if (m_hadDataHome) {
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        LocalFolderTest::TearDown();
    }
    std::string trash() const { return at("data/Trash"); }

    P<CFileSystem> fileSystem = newObject<CFileSystem>();

private:
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
};

TEST_F(TrashTest, UndoableDeletionsGoToTheTrashWithTheirInfoAndComeBack) {
    write("one/x.txt", "first");
    write("two/x.txt", "second");
    write("odd name ü#.txt", "odd");
    write("tree/sub/deep.txt", "deep");
    makeFolder("empty");
    EXPECT_EQ(CTrash::homeFolder(), trash());

    EXPECT_TRUE(fileSystem->deleteFile(*uri("one/x.txt"), true));
    EXPECT_TRUE(fileSystem->deleteFile(*uri("two/x.txt"), true));
    EXPECT_TRUE(fileSystem->deleteFile(*uri("odd name ü#.txt"), true));
    EXPECT_TRUE(fileSystem->deleteNonEmptyFolder(*uri("tree/"), true));
    EXPECT_TRUE(fileSystem->deleteFolder(*uri("empty/"), true));
    EXPECT_FALSE(fileSystem->deleteFile(*uri("one/x.txt"), true)) << "nothing left to delete";
    EXPECT_FALSE(fileSystem->deleteNonEmptyFolder(*uri("gone/"), true));

    EXPECT_EQ(listBelow("data/Trash/files"),
              (Strings{"data/Trash/files/empty/", "data/Trash/files/odd name ü#.txt",
                       "data/Trash/files/tree/", "data/Trash/files/tree/sub/",
                       "data/Trash/files/tree/sub/deep.txt", "data/Trash/files/x.txt",
                       "data/Trash/files/x.txt.2"}));
    EXPECT_EQ(
        listBelow("data/Trash/info"),
        (Strings{"data/Trash/info/empty.trashinfo", "data/Trash/info/odd name ü#.txt.trashinfo",
                 "data/Trash/info/tree.trashinfo", "data/Trash/info/x.txt.2.trashinfo",
                 "data/Trash/info/x.txt.trashinfo"}));
    const std::regex date(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})");
    // Path is stored with the UTF-8 bytes percent-escaped: a space gives %20, ü gives %C3%BC and #
    // gives %23, while the slashes stay.
    const struct {
        const char* name;
        std::string path;
    } infos[] = {
        {"x.txt", at("one/x.txt")},
        {"x.txt.2", at("two/x.txt")},
        {"odd name ü#.txt", root + "/odd%20name%20%C3%BC%23.txt"},
        {"tree", at("tree")},
    };
    for (const auto& info : infos) {
        SCOPED_TRACE(info.name);
        const auto fields = infoFields(trash() + "/info/" + info.name + ".trashinfo");
        EXPECT_EQ(fields.at("header"), "[Trash Info]");
        EXPECT_EQ(fields.at("Path"), info.path);
        EXPECT_TRUE(std::regex_match(fields.at("DeletionDate"), date)) << fields.at("DeletionDate");
    }
    struct stat mode {};
    ASSERT_EQ(::stat(trash().c_str(), &mode), 0);
    EXPECT_EQ(mode.st_mode & 0777, 0700u);

    // These are the names inside the trash; x.txt.2 goes back to two/x.txt because its info file
    // says so.
    for (const char* name : {"x.txt", "x.txt.2", "odd name ü#.txt", "tree"}) {
        restore(trash(), name);
    }
    EXPECT_EQ(read("one/x.txt"), "first");
    EXPECT_EQ(read("two/x.txt"), "second");
    EXPECT_EQ(read("odd name ü#.txt"), "odd");
    EXPECT_EQ(read("tree/sub/deep.txt"), "deep");
}

TEST_F(TrashTest, LongNamesAreShortenedForTheirInfoFiles) {
    // 240 bytes, two for é and four for .txt make 246; with the ten of .trashinfo that is 256, one
    // over the usual limit of 255 bytes for a file name.
    const std::string name = std::string(240, 'n') + "é.txt";
    write(name, "long");
    EXPECT_TRUE(fileSystem->deleteFile(*uri(name), true));
    const Strings info = listBelow("data/Trash/info");
    ASSERT_EQ(info.size(), 1u);
    const std::string infoName = info[0].substr(std::string("data/Trash/info/").size());
    EXPECT_LE(infoName.size(), 255u);
    EXPECT_TRUE(infoName.ends_with(".trashinfo"));
    // Ten is the length of .trashinfo. What remains must be a prefix of the real name, and the
    // full name comes back from Path.
    const std::string trashedName = infoName.substr(0, infoName.size() - 10);
    EXPECT_TRUE(name.starts_with(trashedName));
    restore(trash(), trashedName);
    EXPECT_EQ(read(name), "long");
}

TEST_F(TrashTest, TheDesktopsTrashToolSeesTheDeletion) {
    write("seen.txt", "x");
    ASSERT_TRUE(fileSystem->deleteFile(*uri("seen.txt"), true));
    if (::access("/usr/bin/gio", X_OK) != 0) {
        GTEST_SKIP() << "no gio";
    }
    const std::string command =
        "XDG_DATA_HOME='" + at("data") + "' /usr/bin/gio trash --list 2>/dev/null";
    FILE* const pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = ::pclose(pipe);
    // A gio that fails counts as one without a trash backend, so a missing desktop service skips
    // the test rather than failing it.
    if (status != 0) {
        GTEST_SKIP() << "gio cannot list the trash here (no trash backend)";
    }
    EXPECT_NE(output.find(at("seen.txt")), std::string::npos) << output;
}

// On another file system the item goes to the trash at that file system's top folder.
TEST_F(TrashTest, ItemsOfAnotherFileSystemGoToItsOwnTrash) {
    const std::string top = "/dev/shm";
    struct stat topInfo {};
    struct stat homeInfo {};
    // The folder must be writable and on another device than the test folder, since on the same
    // device the home trash would be used.
    if (::stat(top.c_str(), &topInfo) != 0 || ::stat(root.c_str(), &homeInfo) != 0 ||
        topInfo.st_dev == homeInfo.st_dev || ::access(top.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "no second writable file system at " << top;
    }
    struct stat parentInfo {};
    // /dev/shm is a mount point of its own if its parent has another device number; otherwise the
    // top of the file system would be a higher folder.
    if (::stat("/dev", &parentInfo) != 0 || parentInfo.st_dev == topInfo.st_dev) {
        GTEST_SKIP() << top << " is not the top of its file system";
    }
    const std::string ownTrash = top + "/.Trash-" + std::to_string(::getuid());
    struct stat existing {};
    // Remembered so that the cleanup spares a trash that existed before the test.
    const bool hadTrash = ::lstat(ownTrash.c_str(), &existing) == 0;
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char folder[] = "/dev/shm/tw_trash_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string item = std::string(folder) + "/item.txt";
    std::ofstream(item) << "elsewhere";

    EXPECT_TRUE(fileSystem->deleteFile(*uriOfNativePath(String::fromUTF8Bytes(item)), true));
    // The info file holds the path below the top: for /dev/shm/tw_trash_abc123/item.txt that is
    // tw_trash_abc123/item.txt.
    const std::string name = std::string(folder).substr(top.size() + 1) + "/item.txt";
    // Found by its relative path among what may already lie in that trash.
    std::string trashedName;
    for (const auto& entry : std::filesystem::directory_iterator(ownTrash + "/info")) {
        const auto fields = infoFields(entry.path());
        if (fields.count("Path") && fields.at("Path") == name) {
            trashedName = entry.path().filename().string();
            trashedName.resize(trashedName.size() - 10);
        }
    }
    EXPECT_FALSE(trashedName.empty());
    if (!trashedName.empty()) {
        restore(ownTrash, trashedName, top + "/");
        std::ifstream in(item);
        std::string content;
        std::getline(in, content);
        EXPECT_EQ(content, "elsewhere");
    }
    // With an error_code remove_all reports failures there instead of throwing, so an incomplete
    // cleanup does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!hadTrash) {
        std::filesystem::remove_all(ownTrash, ignored);
    }
}

}  // namespace
}  // namespace vanto::win32
