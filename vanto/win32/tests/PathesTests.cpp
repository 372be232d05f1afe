/*
 * Tests the path service: conversion between file URIs and paths, file checks, file name checks,
 * folder containment and the replacement of %NAME% variables in both directions. Most tests walk a
 * table of inputs and expected results, with a trace that names the failing row. Tests that need
 * certain environment variables set them through a guard that restores them at the end, so they do
 * not affect later tests.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/win32/Pathes.h"

namespace vanto::win32 {
namespace {

P<IURI> uriOf(const std::string& text) {
    return newObject<CURI>(String::fromUTF8Bytes(text));
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    // Runs also when a failed assertion leaves the test early. A variable that did not exist
    // before is removed again, which differs from setting it to an empty text.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void set(const std::string& name, const char* value) {
        // Only the first call for a name saves the old value. A second call would otherwise save
        // the test's own value and restore that.
        if (!m_saved.contains(name)) {
            const char* old = ::getenv(name.c_str());
            // The text is copied because the pointer from getenv may become invalid once the
            // variable is changed.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

struct Pathes : ::testing::Test {
    P<CPathes> pathes = newObject<CPathes>();
};

TEST_F(Pathes, UriToPath) {
    const struct {
        const char* uri;
        bool keep;
        const char* path;  // null: the null text
    } cases[] = {
        {"file:///home/a%20b/c.txt", false, "/home/a b/c.txt"},
        {"FILE:///x/y", false, "/x/y"},
        {"file://server/share/x.txt", false, "//server/share/x.txt"},
        {"file:///C:/a%20b/c.txt", false, "/C:/a b/c.txt"},
        {"docs/readme%20me.txt", false, "docs/readme me.txt"},
        {"", false, ""},
        {"shellid:abc/def", true, "shellid:abc/def"},
        {"shellid:abc/def", false, nullptr},
        {"http://host/a%20b", true, "http://host/a%20b"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.uri);
        const String path = pathes->uriToPath(*uriOf(test.uri), test.keep);
        if (test.path == nullptr) {
            // Null and empty are different results: the empty URI gives an empty path that is not
            // null.
            EXPECT_TRUE(path.isNull());
        } else {
            EXPECT_FALSE(path.isNull());
            EXPECT_EQ(path.toStdString(), test.path);
        }
    }
}

TEST_F(Pathes, LongPathsKeepTheirForm) {
    // A single name of 300 characters is more than common Linux file systems accept, but the
    // conversion works on the text and needs no such folder.
    const std::string folder = "/" + std::string(300, 'd');
    const String path = pathes->uriToPath(*uriOf("file://" + folder + "/f.txt"), false);
    EXPECT_EQ(path.toStdString(), folder + "/f.txt");
}

TEST_F(Pathes, PathToUri) {
    const struct {
        const char* path;
        const char* uri;
        bool relative;
    } cases[] = {
        {"/home/a b/c.txt", "file:///home/a%20b/c.txt", false},
        {"//server/share/f", "file://server/share/f", false},
        {"docs/readme.txt", "docs/readme.txt", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        const P<IURI> uri = pathes->pathToUri(String(test.path));
        EXPECT_EQ(uri->toString().toStdString(), test.uri);
        EXPECT_EQ(uri->isRelative(), test.relative);
        // Each row must also survive the way back to exactly the same path.
        EXPECT_EQ(pathes->uriToPath(*uri, false).toStdString(), test.path);
    }
    // A server without a share gets the path "/", so the way back would not give the same text.
    // That is why it stands outside the table.
    EXPECT_EQ(pathes->pathToUri(String("//server"))->toString().toStdString(), "file://server/");
    EXPECT_EQ(pathes->pathToUri(String("//server/share/f"))->getHost().toStdString(), "server");
}

TEST_F(Pathes, RelativePathsAndSeparator) {
    EXPECT_FALSE(pathes->isRelativePath(String("/etc/passwd")));
    EXPECT_TRUE(pathes->isRelativePath(String("etc/passwd")));
    EXPECT_TRUE(pathes->isRelativePath(String("./a")));
    EXPECT_TRUE(pathes->isRelativePath(String("")));
    EXPECT_EQ(pathes->getPathSeparator().toStdString(), "/");
}

TEST_F(Pathes, FileExistsForFilesOnly) {
    std::string folderTemplate =
        (std::filesystem::temp_directory_path() / "tw_pathes_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the folder
    // name is copied only afterwards.
    ASSERT_NE(::mkdtemp(folderTemplate.data()), nullptr);
    const std::string folder = folderTemplate;
    const std::string file = folder + "/a b.txt";
    const std::string locked = folder + "/unreadable";
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0644));
    ::close(::open(locked.c_str(), O_CREAT | O_WRONLY, 0000));

    EXPECT_TRUE(pathes->fileExists(*pathes->pathToUri(String::fromUTF8Bytes(file))));
    // The file has no permission bits at all. It still counts, since existence does not depend on
    // being able to read it.
    EXPECT_TRUE(pathes->fileExists(*pathes->pathToUri(String::fromUTF8Bytes(locked))));
    EXPECT_FALSE(pathes->fileExists(*pathes->pathToUri(String::fromUTF8Bytes(folder))));
    EXPECT_FALSE(pathes->fileExists(*pathes->pathToUri(String::fromUTF8Bytes(folder + "/"))));
    EXPECT_FALSE(pathes->fileExists(*pathes->pathToUri(String::fromUTF8Bytes(folder + "/no"))));
    EXPECT_FALSE(pathes->fileExists(*uriOf("")));
    // The path in this URI names a real file, so the answer is false because of the http scheme.
    EXPECT_FALSE(pathes->fileExists(*uriOf("http://localhost" + file)));
    std::filesystem::remove_all(folder);
}

TEST_F(Pathes, CheckFileNameListsEveryOffender) {
    String offenders("");
    // Offenders are listed in the order they occur and repeats are kept, so the two question marks
    // both appear.
    EXPECT_FALSE(pathes->checkFileName(String("a?b*c?"), offenders));
    EXPECT_EQ(offenders.toStdString(), "?, *, ?");

    offenders = String("");
    EXPECT_FALSE(pathes->checkFileName(String("\"<x>:/\\|"), offenders));
    EXPECT_EQ(offenders.toStdString(), "\", <, >, :, /, \\, |");

    // The list is appended to, not replaced: text already there stays in front, followed by a
    // comma and a space.
    offenders = String("earlier");
    EXPECT_FALSE(pathes->checkFileName(String("a:b"), offenders));
    EXPECT_EQ(offenders.toStdString(), "earlier, :");

    offenders = String("");
    EXPECT_TRUE(pathes->checkFileName(String("disc image (1).iso\t"), offenders));
    EXPECT_TRUE(offenders.isEmpty());
}

TEST_F(Pathes, IsSameOrInside) {
    // A trailing slash makes the second URI a folder, and whatever lies below it is inside. For
    // example, "/d/x/../e/f" becomes "/d/e/f", which begins with "/d/e/". Scheme case is ignored,
    // but different schemes never match.
    const struct {
        const char* uri;
        const char* other;
        bool expected;
    } cases[] = {
        {"file:///C:/d/e/f.txt", "file:///C:/d/", true},
        {"file:///C:/d/e/f.txt", "file:///C:/d/e/g.txt", false},
        {"file:///C:/d/e/f.txt", "file:///C:/d/e/f.txt", true},
        {"file:///d/", "file:///d/", true},
        {"file:///d/x/../e/f", "file:///d/e/", true},  // compared in normal form
        {"file:///d/e/f", "FILE:///d/", true},
        {"file:///de/f", "file:///d", false},  // other is no folder: paths must be equal
        {"http:///d/e", "file:///d/", false},
        {"mailto:a@b", "mailto:a@b", false},  // opaque
        {"docs/a.txt", "docs/", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.uri) + " in " + test.other);
        EXPECT_EQ(pathes->isSameOrInside(*uriOf(test.uri), *uriOf(test.other)), test.expected);
    }
}

TEST_F(Pathes, ExpandsDefinedVariables) {
    ScopedEnvironment environment;
    environment.set("TW_TEST_FOLDER", "/opt/tw");
    environment.set("TW_TEST_EMPTY", "");
    environment.set("TW_TEST_UNDEFINED", nullptr);
    // An undefined name is copied with both its percent signs. In
    // "%TW_TEST_UNDEFINED%TW_TEST_FOLDER%" the second sign is thereby used up, so the folder name
    // has no opening sign left and stays as it is.
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%TW_TEST_FOLDER%/bin", "/opt/tw/bin"},
        {"a%TW_TEST_FOLDER%b%TW_TEST_FOLDER%", "a/opt/twb/opt/tw"},
        {"x%TW_TEST_EMPTY%y", "xy"},
        {"%TW_TEST_UNDEFINED%/bin", "%TW_TEST_UNDEFINED%/bin"},
        {"%TW_TEST_UNDEFINED%TW_TEST_FOLDER%", "%TW_TEST_UNDEFINED%TW_TEST_FOLDER%"},
        {"100% sure", "100% sure"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(pathes->expandEnvironmentStrings(String(test.text)).toStdString(), test.expanded);
    }
}

TEST_F(Pathes, ExpansionLongerThanTheBufferIsAnError) {
    ScopedEnvironment environment;
    environment.set("TW_TEST_LONG", std::string(20000, 'x').c_str());
    // One value of 20000 characters still fits, while the 40000 of two in a row do not and raise
    // the error instead of giving a shortened text.
    EXPECT_EQ(pathes->expandEnvironmentStrings(String("%TW_TEST_LONG%")).toStdString().size(),
              20000u);
    try {
        pathes->expandEnvironmentStrings(String("%TW_TEST_LONG%%TW_TEST_LONG%"));
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "error expanding environmental string");
    }
}

TEST_F(Pathes, UnexpandsTheLongestKnownFolder) {
    ScopedEnvironment environment;
    // "/home/u/.cache" lies under both HOME and XDG_CACHE_HOME, and the longer folder wins.
    // "/home/user2/docs" starts with the letters of HOME but is not inside it, so it stays
    // unchanged.
    environment.set("HOME", "/home/u");
    environment.set("XDG_CACHE_HOME", "/home/u/.cache/");
    environment.set("XDG_CONFIG_HOME", nullptr);
    // Neither a relative value nor the bare root is used as a folder. Otherwise "relative/data/x"
    // and "/srv/data" would be rewritten.
    environment.set("XDG_DATA_HOME", "relative/data");
    environment.set("XDG_STATE_HOME", "/");
    environment.set("XDG_RUNTIME_DIR", nullptr);
    const struct {
        const char* text;
        const char* unexpanded;
        const char* expandedBack = nullptr;  // null: the text itself
    } cases[] = {
        {"/home/u/.cache", "%XDG_CACHE_HOME%", "/home/u/.cache/"},  // its value ends with "/"
        {"/home/u/docs", "%HOME%/docs"},
        {"/home/u", "%HOME%"},
        {"/home/user2/docs", "/home/user2/docs"},
        {"/srv/data", "/srv/data"},
        {"relative/data/x", "relative/data/x"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        const String unexpanded = pathes->unexpandEnvironmentStrings(String(test.text));
        EXPECT_EQ(unexpanded.toStdString(), test.unexpanded);
        // Expanding must lead back to the input, except where the variable's own value ends with a
        // slash, which then shows up in the result.
        EXPECT_EQ(pathes->expandEnvironmentStrings(unexpanded).toStdString(),
                  test.expandedBack ? test.expandedBack : test.text);
    }
}

TEST(PathService, IsTheProcessWideCPathes) {
    P<IPathes>& service = globalObject<IPathes>();
    ASSERT_TRUE(service);
    EXPECT_NE(dynamic_cast<CPathes*>(service.get()), nullptr);
    // Equal addresses show that both calls return the same pointer object, not two copies of it.
    EXPECT_EQ(&globalObject<IPathes>(), &service);
}

}  // namespace
}  // namespace vanto::win32
