// The support of the outside-tool tests: names the shell would otherwise split or expand reach
// the command as they are, exit codes and output come back, the temporary folder goes away
// even when a tool left it without write permission.

#include "legacy/fs/tests/ToolSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace stdfs = std::filesystem;
using namespace tooltest;

TEST(ToolSupport, QuotedNamesReachTheCommandUnchanged) {
    const char* names[] = {
        "plain",       "with space", "it's",       "''",     "$(echo gone)",
        "`echo gone`", "$HOME",      "a\\b",       "star*",  "semi;colon",
        "new\nline",   "-dash",      "amp&er|bar", "\"dq\"", "caf\xC3\xA9",
    };
    TempDir tmp;
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(capture("printf %s " + quote(name)), name);
        const stdfs::path file = tmp.path / name;
        writeFile(file, "content of " + name);
        int status = -1;
        EXPECT_EQ(capture("cat -- " + quote(file), &status), "content of " + name);
        EXPECT_EQ(status, 0);
    }
    // Nothing above ran as a command of its own.
    EXPECT_FALSE(stdfs::exists(tmp.path / "gone"));
}

TEST(ToolSupport, CommandsAnswerTheirExitCodesAndOutput) {
    struct Case {
        const char* command;
        int code;
        std::string out;  // standard output
        std::string all;  // output and errors
    };
    const Case cases[] = {
        {"echo out", 0, "out\n", "out\n"},
        {"echo err >&2; exit 3", 3, "", "err\n"},
        {"echo a && echo b >&2 && false", 1, "a\n", "a\nb\n"},
        {"kill -9 $$", -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(run(c.command), c.code);
        int status = -2;
        // Errors of the plain capture go to the test's own error stream.
        EXPECT_EQ(capture(std::string("(") + c.command + ") 2>/dev/null", &status), c.out);
        EXPECT_EQ(status, c.code);
        status = -2;
        EXPECT_EQ(captureAll(c.command, &status), c.all);
        EXPECT_EQ(status, c.code);
    }
    EXPECT_TRUE(haveTools({"sh", "cat"}));
    EXPECT_FALSE(haveTools({"sh", "no-such-tool-anywhere"}));
}

TEST(ToolSupport, TempDirGoesAwayWithWhatItHolds) {
    stdfs::path kept;
    {
        TempDir tmp("toolsupport");
        kept = tmp.path;
        ASSERT_TRUE(stdfs::is_directory(kept));
        EXPECT_EQ(kept.filename().string().rfind("toolsupport", 0), 0u);
        writeFile(kept / "open/file.txt", "x");
        writeFile(kept / "locked/deeper/inner.bin", std::vector<uint8_t>{1, 2, 3});
        EXPECT_EQ(readFile(kept / "locked/deeper/inner.bin"), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(readFile<std::string>(kept / "open/file.txt"), "x");
        // As an extraction leaves a read-only tree.
        stdfs::permissions(kept / "locked/deeper",
                           stdfs::perms::owner_read | stdfs::perms::owner_exec);
        stdfs::permissions(kept / "locked", stdfs::perms::none);
        TempDir other("toolsupport");
        EXPECT_NE(other.path, kept);
    }
    EXPECT_FALSE(stdfs::exists(kept));
    EXPECT_TRUE(readFile(kept / "open/file.txt").empty());
}

}  // namespace
