// Making a new part set current: interrupted at each step, the journal completes the new set;
// interrupted before the journal is written, the earlier set stands.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "zubarc/PartSetJournal.h"

namespace zubarc {
namespace {

namespace fs = std::filesystem;

class CFolderFixture : public ::testing::Test {
protected:
    CFolderFixture() {
        std::string pattern = (fs::temp_directory_path() / "zubarc-journal-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
    }
    ~CFolderFixture() override {
        CPartSetJournal::setStepObserver(nullptr);
        fs::remove_all(m_root);
    }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(m_root / name, std::ios::binary) << content;
    }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(m_root)) {
            std::ostringstream content;
            content << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            found[entry.path().filename().string()] = content.str();
        }
        return found;
    }
    std::string folder() const { return m_root.string() + "/"; }

    fs::path m_root;
};

struct SInterrupted {};

using Journal = CFolderFixture;

TEST_F(Journal, AnInterruptedPublicationLeavesTheEarlierSetOrOneThatFinishCompletes) {
    const std::map<std::string, std::string> earlier = {
        {"D.001.zubbak", "old 1"}, {"D.002.zubbak", "old 2"}, {"D.003.zubbak", "old 3"}};
    const std::map<std::string, std::string> fresh = {{"D.001.zubbak", "new 1"},
                                                      {"D.002.zubbak", "new 2"}};
    const std::vector<PartRename> renames = {{".D.001.zubbak.partial", "D.001.zubbak"},
                                             {".D.002.zubbak.partial", "D.002.zubbak"}};
    const std::vector<std::string> removals = {"D.003.zubbak"};
    const std::string name = partSetJournalName("D.zubbak");
    EXPECT_EQ(name, ".D.zubbak.publish");
    // The journal's rename, two renames, one removal and the journal's removal: five steps,
    // then a run that is not interrupted.
    for (int interruptAt = 0; interruptAt <= 5; ++interruptAt) {
        SCOPED_TRACE(interruptAt);
        fs::remove_all(m_root);
        fs::create_directory(m_root);
        for (const auto& [file, content] : earlier) {
            write(file, content);
        }
        write(".D.001.zubbak.partial", "new 1");
        write(".D.002.zubbak.partial", "new 2");
        int steps = 0;
        CPartSetJournal::setStepObserver([&] {
            if (steps++ == interruptAt) {
                throw SInterrupted{};
            }
        });
        CPartSetJournal journal(folder(), name);
        bool interrupted = false;
        try {
            EXPECT_EQ(journal.publish(renames, removals), 0);
        } catch (const SInterrupted&) {
            interrupted = true;
        }
        EXPECT_EQ(interrupted, interruptAt < 5);
        CPartSetJournal::setStepObserver(nullptr);
        EXPECT_EQ(CPartSetJournal(folder(), name).finish(), 0);
        std::map<std::string, std::string> now = files();
        if (interruptAt == 0) {
            // The journal never took its name: the earlier set, the new parts left over.
            std::map<std::string, std::string> expected = earlier;
            expected[".D.001.zubbak.partial"] = "new 1";
            expected[".D.002.zubbak.partial"] = "new 2";
            EXPECT_EQ(now, expected);
        } else {
            EXPECT_EQ(now, fresh);
        }
        // Finishing again changes nothing.
        EXPECT_EQ(CPartSetJournal(folder(), name).finish(), 0);
        EXPECT_EQ(files(), now);
    }
}

TEST_F(Journal, AJournalThatIsNotOursOrLeavesTheFolderIsLeftAlone) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "garbage"s,
        "ZUBPUBLISH 1\nR.x\0../escaped\0END\n"s,
        "ZUBPUBLISH 1\nD/etc/passwd\0END\n"s,
        "ZUBPUBLISH 1\nR.x\0"s,
    };
    for (const std::string& text : cases) {
        write(".x", "kept");
        write(".D.zubbak.publish", text);
        CPartSetJournal journal(folder(), ".D.zubbak.publish");
        EXPECT_EQ(journal.finish(), EBADMSG);
        EXPECT_EQ(journal.failedName(), folder() + ".D.zubbak.publish");
        EXPECT_EQ(files().at(".x"), "kept");
        EXPECT_FALSE(fs::exists(m_root.parent_path() / "escaped"));
    }
    // Names with a folder are refused before anything changes.
    CPartSetJournal journal(folder(), ".E.zubbak.publish");
    EXPECT_EQ(journal.publish({{".x", "../y"}}, {}), EINVAL);
    EXPECT_FALSE(fs::exists(m_root / ".E.zubbak.publish"));
    // A part that is neither under its temporary nor its final name is named.
    EXPECT_EQ(journal.publish({{".gone", "D.zubbak"}}, {}), ENOENT);
    EXPECT_EQ(journal.failedName(), folder() + "D.zubbak");
}

}  // namespace
}  // namespace zubarc
