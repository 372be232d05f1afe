// The test harness of the archive format reads what the backup writes: part files under the
// backup's names (one file alone, or numbered from 001) whose items are named by file URIs,
// restored below the destination at their local paths.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ArchiveTestSupport.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "zubarc/Compressor.h"
#include "zubarc/tests/MemoryStreams.h"

namespace {

using namespace archivetest;

// The parts of the tree's archive cut at maxPart, each written behind the magic into a file
// named by names(part).
template <class Names>
void writeBackupParts(const CTempTree& tree, std::int64_t maxPart, Names names) {
    vorx::Ref<vorx::CMessageSink> sink = newSink();
    CURIEnum2ArchiveItemCursor cursor(sink.get(), walkOf(tree.root() / "src", nullptr));
    zubarc::CZLibCompressor data;
    zubarc::CZLibCompressor index;
    zubarc::ArchivingSettings settings;
    settings.threads = 1;
    zubarc::CArchivingStream archive(&cursor, &data, &index, settings);
    const auto parts = zubarc::test::readAllParts(archive, maxPart);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::ofstream out(names(static_cast<int>(i), parts.size()), std::ios::binary);
        out << "ZUBBACKUP";
        out.write(reinterpret_cast<const char*>(parts[i].data()),
                  static_cast<std::streamsize>(parts[i].size()));
    }
}

int run(const std::string& command) {
    return std::system(command.c_str());
}

TEST(HarnessExtract, ReadsTheBackupsPartNamesAndUriItemNames) {
    struct SCase {
        const char* label;
        std::int64_t maxPart;
    };
    for (const SCase& c : {SCase{"single", -1}, SCase{"numbered", 200000}}) {
        SCOPED_TRACE(c.label);
        CTempTree tree;
        std::string noise(700000, '\0');
        for (std::size_t i = 0; i < noise.size(); ++i) {
            noise[i] = static_cast<char>((i * 2654435761u) >> 13);
        }
        tree.file("src/a.txt", "alpha");
        tree.file("src/deep/er/b.bin", noise);
        tree.file("src/with space/c", "");
        tree.folder("src/empty");
        const std::string prefix = (tree.root() / "Daily").string();
        std::size_t count = 0;
        writeBackupParts(tree, c.maxPart, [&](int part, std::size_t total) {
            count = total;
            char number[16];
            std::snprintf(number, sizeof number, ".%03d", part + 1);
            return total == 1 ? prefix + ".zubbak" : prefix + number + ".zubbak";
        });
        EXPECT_EQ(count > 1, c.maxPart > 0);
        const std::string dest = (tree.root() / "out").string();
        ASSERT_EQ(run(std::string(ZUBARC_HARNESS) + " extract --in '" + prefix + "' --dest '" +
                      dest + "' > /dev/null"),
                  0);
        EXPECT_EQ(run("diff -r '" + (tree.root() / "src").string() + "' '" + dest +
                      (tree.root() / "src").string() + "'"),
                  0);
    }
}

}  // namespace
