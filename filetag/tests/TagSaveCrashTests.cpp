// A process that dies while it saves tags leaves the file as it was: the save of every format is
// cut off by the file size limit (SIGXFSZ kills the saving child as soon as a write crosses
// it), and the file must hold its old bytes; the next save writes the tags and takes away the
// copy the dead process left.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

#include "TagFixtures.h"
#include "filetag/FileTagFactory.h"

namespace filetag::testing {
namespace {

using vanto::P;
using vanto::String;

// A description longer than any format's padding and short enough for every format's field
// (ASF counts its bytes of UTF-16 in 16 bits).
String longDescription() {
    return String::fromUTF8Bytes(std::string(30000, 'd'));
}

void saveDescription(const fs::path& file, const String& text) {
    const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
    if (!tag) {
        throw std::runtime_error("no tag for " + file.string());
    }
    tag->setDescription(text);
    tag->save();
}

class TagSaveCrash : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!haveFixtureTools()) {
            GTEST_SKIP() << "encoders or mutagen missing";
        }
    }
    tooltest::TempDir m_dir{"filetag-crash"};
};

TEST_P(TagSaveCrash, ProcessKilledWhileSavingLeavesTheOldFile) {
    const fs::path file = copyFixture(m_dir.path, GetParam());
    const std::string before = readBytes(file);
    const String description = longDescription();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Any write that lets a file grow past the old size and a few bytes kills the child.
        const rlimit limit{static_cast<rlim_t>(before.size() + 16),
                           static_cast<rlim_t>(before.size() + 16)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        try {
            saveDescription(file, description);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut off, status " << status;
    EXPECT_EQ(SIGXFSZ, WTERMSIG(status));
    EXPECT_EQ(before, readBytes(file)) << "the file was changed in place";

    saveDescription(file, description);
    const P<IFileTag> tag = vanto::globalObject<CFileTagFactory>()->createFileTag(uriOf(file));
    ASSERT_TRUE(tag);
    EXPECT_EQ(description.getLength(), tag->getDescription().getLength());
    EXPECT_EQ(1, std::distance(fs::directory_iterator(m_dir.path), fs::directory_iterator()));
}

INSTANTIATE_TEST_SUITE_P(Formats, TagSaveCrash,
                         ::testing::Values("wav", "mp3", "flac", "ogg", "opus", "wma", "m4a",
                                           "ape"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace filetag::testing
