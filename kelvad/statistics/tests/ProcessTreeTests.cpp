/*
 * Checks the byte texts and the process tree, first with fixed values and small made-up snapshots,
 * then with the processes really running. The nesting tests compare the whole printed text, so
 * attribute order, tabs and line ends are pinned as well. AgreesWithPs parses the printed XML
 * again and holds it against two runs of ps, one before and one after the snapshot, because
 * processes come and go in between.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "kelvad/statistics/ByteSize.h"
#include "kelvad/statistics/ProcessTree.h"

namespace {

TEST(ByteSize, FirstUnitTheValueExceeds) {
    struct Case {
        std::int64_t value;
        bool allowGB;
        const char* expected;
    };
    // The limits are tried on both sides: 1'048'576 does not exceed a megabyte and stays "1024
    // KB", one byte more gives "1 MB". Counts are cut, not rounded: 5'000'000'000'000 /
    // 1'073'741'824 is about 4656.6 and reads 4656.
    const Case cases[] = {
        {0, true, "0 Bytes"},
        {-5, true, "-5 Bytes"},
        {-2'000'000'000, true, "-2000000000 Bytes"},
        {1024, true, "1024 Bytes"},
        {1025, true, "1 KB"},
        {1'048'576, true, "1024 KB"},
        {1'048'577, true, "1 MB"},
        {1'073'741'824, true, "1024 MB"},
        {1'073'741'825, true, "1 GB"},
        {1'073'741'825, false, "1024 MB"},
        {5'000'000'000'000, true, "4656 GB"},
        {5'000'000'000'000, false, "4768371 MB"},
        {INT64_MAX, true, "8589934591 GB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatByteSize(c.value, c.allowGB).toStdString(), c.expected) << c.value;
    }
}

using Entries = std::vector<CProcessTree::ProcessEntry>;

TEST(ProcessTree, NestsByParentWithOrphansAsRoots) {
    const CProcessTree tree(Entries{
        {0, 0, u"Idle"}, {4, 0, u"System"}, {600, 4, u"svchost"}, {900, 1234, u"b\u00e4r & co"}});
    // Entry 0 is a root although its parent id is in the snapshot, and 900 is one because 1234 is
    // not. The name of 900 also shows the change from UTF-16 to UTF-8 and the escaping of the
    // ampersand.
    EXPECT_EQ(tree.ToXmlText(),
              "<system-info>\n"
              "\t<process id=\"0\" pid=\"0\" name=\"Idle\">\n"
              "\t\t<process id=\"4\" pid=\"0\" name=\"System\">\n"
              "\t\t\t<process id=\"600\" pid=\"4\" name=\"svchost\" />\n"
              "\t\t</process>\n"
              "\t</process>\n"
              "\t<process id=\"900\" pid=\"1234\" name=\"b\xc3\xa4r &amp; co\" />\n"
              "</system-info>\n");
}

TEST(ProcessTree, WithoutRootsAFlatListAndEmptyWithoutProcesses) {
    EXPECT_EQ(CProcessTree(Entries{}).ToXmlText(), "<system-info />\n");
    // 5 and 7 are each other's parent: no root, so every entry is listed flat.
    EXPECT_EQ(CProcessTree(Entries{{5, 7, u"a"}, {7, 5, u"b"}}).ToXmlText(),
              "<system-info>\n"
              "\t<process2 id=\"5\" pid=\"7\" nr=\"0\" name=\"a\" />\n"
              "\t<process2 id=\"7\" pid=\"5\" nr=\"1\" name=\"b\" />\n"
              "</system-info>\n");
    // A loop below a root never places an entry twice.
    const std::string looped =
        CProcessTree(Entries{{7, 0, u"r"}, {5, 7, u"a"}, {7, 5, u"b"}}).ToXmlText();
    // The first 7 is a root, as 0 is not listed. Below it come 5 and the second 7; the search for
    // children of that one finds 5 again, already placed, and stops.
    EXPECT_EQ(looped,
              "<system-info>\n"
              "\t<process id=\"7\" pid=\"0\" name=\"r\">\n"
              "\t\t<process id=\"5\" pid=\"7\" name=\"a\">\n"
              "\t\t\t<process id=\"7\" pid=\"5\" name=\"b\" />\n"
              "\t\t</process>\n"
              "\t</process>\n"
              "</system-info>\n");
}

TEST(ProcessTree, KeepsAProcessAndWhatItStarted) {
    // 300 started 310 and 320, 320 started 330 (listed before its parent); 400 and 500 are
    // other programs, 600 the child of one of them.
    const Entries snapshot{{1, 0, u"init"},  {300, 1, u"app"},        {330, 320, u"grandchild"},
                           {310, 300, u"a"}, {400, 1, u"other"},      {320, 300, u"b"},
                           {600, 400, u"c"}, {500, 300000, u"orphan"}};
    struct Case {
        std::uint32_t keep;
        std::vector<std::uint32_t> kept;
    };
    // The expected ids stand in snapshot order, so 330 comes before its parent 320. Keeping 1
    // drops only 500, whose parent is not listed, and the unknown 999 keeps nothing.
    const Case cases[] = {
        {300, {300, 330, 310, 320}},
        {320, {330, 320}},
        {600, {600}},
        {1, {1, 300, 330, 310, 400, 320, 600}},
        {999, {}},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, since the call removes entries from the tree.
        CProcessTree tree{Entries(snapshot)};
        tree.KeepProcessAndDescendants(c.keep);
        std::vector<std::uint32_t> kept;
        for (const CProcessTree::ProcessEntry& entry : tree.GetEntries()) {
            kept.push_back(entry.processId);
        }
        EXPECT_EQ(kept, c.kept) << c.keep;
    }
}

// pid -> ppid of the processes that ps lists.
std::map<std::uint32_t, std::uint32_t> psParents() {
    std::map<std::uint32_t, std::uint32_t> parents;
    // The "=" after each column name makes ps leave out the header line. The unique_ptr closes the
    // pipe on every way out and does not call pclose for a null pipe.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("ps -eo pid=,ppid=,comm=", "r"),
                                                     ::pclose);
    if (!pipe) {
        return parents;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::uint32_t pid = 0;
        std::uint32_t ppid = 0;
        if (fields >> pid >> ppid) {
            parents[pid] = ppid;
        }
    }
    return parents;
}

// Walks the printed tree: every process's "pid" is the "id" of the element it sits in (for
// nested ones), and no id appears twice.
void collect(const TiXmlElement& element, const char* parentId,
             std::map<std::uint32_t, std::uint32_t>& seen, std::string& faults) {
    for (const TiXmlElement* child = element.FirstChildElement("process"); child != nullptr;
         child = child->NextSiblingElement("process")) {
        const std::string id = child->Attribute("id");
        const std::string pid = child->Attribute("pid");
        // The outermost elements have no parent to compare with, which the null parentId marks.
        if (parentId != nullptr && pid != parentId) {
            faults += id + " nested under " + parentId + " but its parent is " + pid + "\n";
        }
        // emplace leaves the first entry of an id untouched and reports the second one as a
        // failure.
        if (!seen.emplace(std::stoul(id), std::stoul(pid)).second) {
            faults += id + " appears twice\n";
        }
        collect(*child, child->Attribute("id"), seen, faults);
    }
}

TEST(ProcessTree, AgreesWithPs) {
    const auto before = psParents();
    const CProcessTree tree;
    const auto after = psParents();
    // Without output from ps the comparison below would pass without having checked anything.
    ASSERT_FALSE(before.empty());

    TiXmlDocument document;
    document.Parse(tree.ToXmlText().c_str());
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    std::map<std::uint32_t, std::uint32_t> seen;
    std::string faults;
    collect(*document.RootElement(), nullptr, seen, faults);
    EXPECT_EQ(faults, "");
    // As no id appeared twice, equal counts mean that no entry was lost in printing.
    EXPECT_EQ(seen.size(), tree.GetEntries().size());
    // The test's own process runs throughout, so it must be in the tree; at() throws if it is not.
    EXPECT_EQ(seen.at(static_cast<std::uint32_t>(::getpid())),
              static_cast<std::uint32_t>(::getppid()));
    // Processes that ran before and after the snapshot are in it, under their parents.
    for (const auto& [pid, ppid] : before) {
        const auto stayed = after.find(pid);
        // A process that ended, or that got another parent meanwhile, says nothing about the
        // moment of the snapshot.
        if (stayed == after.end() || stayed->second != ppid) {
            continue;
        }
        const auto found = seen.find(pid);
        // This has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(found, seen.end()) << pid;
        EXPECT_EQ(found->second, ppid) << pid;
    }
}

}  // namespace
