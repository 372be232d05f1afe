/*
 * Checks the tree that archive item names build: its shape, the totals of files, folders and
 * bytes, the check marks and the Windows attributes. The table tests for shape and check marks
 * fill an STree, which inserts items one by one and keeps the returned nodes, then compare a text
 * dump of the whole tree with the expected text. After each build or check mark step,
 * checkInvariants recomputes the counts from the children, so a wrong running total shows even
 * where no expected text covers it. The last two tests work on a bare root, where they need
 * control over single nodes or over an item's extra data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kelvad/backup/ArchiveItemTree.h"
#include "zubarc/FileItems.h"

namespace {

// An archive item description as the index gives it.
class CItemInfo final : public zubarc::CArchiveItemInfo {
public:
    CItemInfo(std::string name, std::uint64_t size) {
        m_name = std::move(name);
        // A trailing slash alone makes the item a folder. The empty test comes first because
        // back() on an empty string is undefined.
        m_kind = !m_name.empty() && m_name.back() == '/' ? zubarc::kItemFolder : zubarc::kItemFile;
        m_size = m_kind == zubarc::kItemFile ? size : 0;
    }
    zubarc::CExtraDataList& extra() { return m_extra; }
};

std::string labelOf(const CArchiveItem& node) {
    switch (node.GetShellId()) {
        case EArchiveShellId::kDesktop:
            return "<root>";
        case EArchiveShellId::kComputer:
            return "<computer>";
        case EArchiveShellId::kNetwork:
            return "<network>";
        case EArchiveShellId::kNone:
            break;
    }
    // Reached for ordinary nodes only; shell nodes get a bracketed label, which STree::at can also
    // look up.
    return node.GetLeafName();
}

// One line per node: indentation by depth, the label, "*" when synthesized, the check state
// and the ticked files/folders/bytes.
void dump(const CArchiveItem& node, int depth, std::string& out) {
    // A node's totals cover what lies below it, not the node itself. So a ticked file of 10 bytes
    // prints "1 0/0/0", and its 10 bytes appear from its parent upwards.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + labelOf(node) +
           (node.IsSynthesized() ? "*" : "") + " " + std::to_string(node.GetCheckState()) + " " +
           std::to_string(node.GetTickedFileCount()) + "/" +
           std::to_string(node.GetTickedFolderCount()) + "/" +
           std::to_string(node.GetTickedSize()) + "\n";
    // Children print in the order the node holds them, so the expected texts also pin the sibling
    // order: f2, inserted after g, is printed before it.
    for (const auto& child : node.GetChildren()) {
        dump(*child, depth + 1, out);
    }
}

std::string dumpOf(const CArchiveItem& root) {
    std::string out;
    dump(root, 0, out);
    return out;
}

// Checks the invariants of every node: the per-state counts add up, the ticked counts are the
// sums over the ticked children, a parent's pointer is right.
void checkInvariants(const CArchiveItem& node) {
    // Indexed by check state: 0 unticked, 1 ticked, 2 partly ticked.
    std::uint32_t perState[3] = {0, 0, 0};
    std::uint32_t files = 0;
    std::uint32_t folders = 0;
    std::uint64_t size = 0;
    for (const auto& child : node.GetChildren()) {
        EXPECT_EQ(child->GetParent(), &node);
        ++perState[child->GetCheckState()];
        // Partly ticked folders count as well, even with nothing ticked below them. When g1 and g2
        // are both unticked singly, g stays in state 2 and p still counts it as one folder: 2/1/9.
        if (child->GetCheckState() != 0) {
            if (child->IsFolder()) {
                files += child->GetTickedFileCount();
                // The child's own count leaves the child out, hence the one added here.
                folders += child->GetTickedFolderCount() + 1;
                size += child->GetTickedSize();
            } else {
                files += 1;
                size += child->getSize();
            }
        }
        // The recursion reaches files too. They have no children, so their ticked counts must all
        // be zero.
        checkInvariants(*child);
    }
    const std::string where = labelOf(node);
    EXPECT_EQ(node.GetChildCount(), node.GetChildren().size()) << where;
    for (int state = 0; state < 3; ++state) {
        EXPECT_EQ(node.GetChildCountInState(state), perState[state]) << where << " " << state;
    }
    EXPECT_EQ(node.GetTickedFileCount(), files) << where;
    EXPECT_EQ(node.GetTickedFolderCount(), folders) << where;
    EXPECT_EQ(node.GetTickedSize(), size) << where;
}

// Owns a tree built from names and sizes. The top nodes point back to root as their parent, so an
// STree has to stay where it was built.
struct STree {
    CArchiveItem root;
    // Same index as the items given. The pointers belong to the tree and may repeat or name a
    // synthesized node when an item finds an existing one.
    std::vector<CArchiveItem*> nodes;  // what each insertion returned

    explicit STree(const std::vector<std::pair<std::string, std::uint64_t>>& items) {
        std::int32_t index = 0;
        for (const auto& [name, size] : items) {
            const CItemInfo info(name, size);
            // The location is derived from the index, so each item has its own: item 2 gets {2,
            // 200, 7}. info ends with this pass of the loop, yet the tests read names and sizes
            // from the nodes later, so a node must not depend on it.
            nodes.push_back(CArchiveItem::InsertArchiveItem(
                root, info, {index, static_cast<std::uint64_t>(index) * 100, 7}));
            ++index;
        }
    }
    // The node at the leaf names below the root ("<computer>" and "<network>" for those).
    CArchiveItem* at(const std::vector<std::string>& names) {
        CArchiveItem* node = &root;
        for (const std::string& name : names) {
            CArchiveItem* next = nullptr;
            for (const auto& child : node->GetChildren()) {
                // Compares labels rather than leaf names, which is what lets "<computer>" and
                // "<network>" be found. An empty list of names gives the root.
                if (labelOf(*child) == name) {
                    next = child.get();
                }
            }
            if (next == nullptr) {
                // Records a failure without ending the test, since a fatal gtest assertion cannot
                // be used in a function that returns a value. The last node reached is returned,
                // so callers never get null.
                ADD_FAILURE() << "no node " << name;
                return node;
            }
            node = next;
        }
        return node;
    }
};

TEST(ArchiveItemTree, NamesGiveTheTreeShapeAndTotals) {
    struct SCase {
        const char* what;
        std::vector<std::pair<std::string, std::uint64_t>> items;
        const char* tree;
    };
    // Totals can be checked by hand. In the first case "u" holds a.txt (10), docs and docs/b (5),
    // giving 2/1/15, and each level above adds one folder. There docs has no "*" because its own
    // item came before the file in it.
    const SCase cases[] = {
        {"local files hang below the file system's root",
         {{"file:///home/u/a.txt", 10}, {"file:///home/u/docs/", 0}, {"file:///home/u/docs/b", 5}},
         "<root>* 1 2/4/15\n"
         "  /* 1 2/3/15\n"
         "    home* 1 2/2/15\n"
         "      u* 1 2/1/15\n"
         "        a.txt 1 0/0/0\n"
         "        docs 1 1/0/5\n"
         "          b 1 0/0/0\n"},
        {"local names differing in letter case stay apart",
         {{"file:///d/A.txt", 1}, {"file:///d/a.txt", 2}, {"file:///D/x", 4}},
         "<root>* 1 3/3/7\n"
         "  /* 1 3/2/7\n"
         "    D* 1 1/0/4\n"
         "      x 1 0/0/0\n"
         "    d* 1 2/0/3\n"
         "      A.txt 1 0/0/0\n"
         "      a.txt 1 0/0/0\n"},
        {"drive names merge folders without letter case; the first spelling stays",
         {{"file:///C:/Data/x.txt", 3}, {"file:///C:/data/y.txt", 4}, {"file:///c:/Z", 1}},
         "<root>* 1 3/3/8\n"
         "  <computer>* 1 3/2/8\n"
         "    C:* 1 3/1/8\n"
         "      Data* 1 2/0/7\n"
         "        x.txt 1 0/0/0\n"
         "        y.txt 1 0/0/0\n"
         "      Z 1 0/0/0\n"},
        {"share files go below the network node and their server",
         {{"file://srv/share/b.txt", 6}, {"file:///E:/e", 1}},
         "<root>* 1 2/5/7\n"
         "  <computer>* 1 1/1/1\n"
         "    E:* 1 1/0/1\n"
         "      e 1 0/0/0\n"
         "  <network>* 1 1/2/6\n"
         "    \\\\srv* 1 1/1/6\n"
         "      share* 1 1/0/6\n"
         "        b.txt 1 0/0/0\n"},
        {"a name without drive or server hangs directly under the root, after the shell nodes",
         {{"docs/r.txt", 2}, {"file:///a", 1}, {"file:///Q:/q", 3}},
         "<root>* 1 3/4/6\n"
         "  <computer>* 1 1/1/3\n"
         "    Q:* 1 1/0/3\n"
         "      q 1 0/0/0\n"
         "  /* 1 1/0/1\n"
         "    a 1 0/0/0\n"
         "  docs* 1 1/0/2\n"
         "    r.txt 1 0/0/0\n"},
        {"a folder item after one of its files keeps the node made for the file",
         {{"file:///x/f/1", 8}, {"file:///x/f/", 0}, {"file:///x//f/2", 1}},
         "<root>* 1 2/3/9\n"
         "  /* 1 2/2/9\n"
         "    x* 1 2/1/9\n"
         "      f* 1 2/0/9\n"
         "        1 1 0/0/0\n"
         "        2 1 0/0/0\n"},
        {"backslashes are name characters in local names",
         {{"file:///n/a\\b", 1}},
         "<root>* 1 1/2/1\n"
         "  /* 1 1/1/1\n"
         "    n* 1 1/0/1\n"
         "      a\\b 1 0/0/0\n"},
    };
    for (const SCase& c : cases) {
        STree tree(c.items);
        EXPECT_EQ(dumpOf(tree.root), c.tree) << c.what;
        // Covers what the dump doesn't print: parent pointers and the child counts per state.
        checkInvariants(tree.root);
    }
}

TEST(ArchiveItemTree, InsertionReturnsTheItemNodeWithItsDescriptionAndLocation) {
    // The folder's item comes last on purpose, when its node has already been made for x.txt.
    STree tree({{"file:///C:/A/x.txt", 3}, {"file:///C:/a/y.txt", 4}, {"file:///C:/A/", 0}});
    CArchiveItem* const x = tree.nodes[0];
    EXPECT_EQ(x->GetLeafName(), "x.txt");
    EXPECT_STREQ(x->getName(), "file:///C:/A/x.txt");
    EXPECT_EQ(x->getSize(), 3u);
    EXPECT_FALSE(x->IsSynthesized());
    EXPECT_EQ(x->GetLocation(), (SArchiveLocation{0, 0, 7}));
    // "A" and "a" are one folder below a drive, so both files share a parent.
    EXPECT_EQ(tree.nodes[1]->GetParent(), x->GetParent());
    // The folder's own item finds the synthesized node: nothing of it is stored.
    CArchiveItem* const folder = tree.nodes[2];
    EXPECT_EQ(folder, x->GetParent());
    EXPECT_TRUE(folder->IsSynthesized());
    EXPECT_STREQ(folder->getName(), "");
    EXPECT_EQ(folder->GetLocation(), SArchiveLocation{});
    // Two steps up from the folder: first the drive "C:", then the computer node.
    EXPECT_EQ(folder->GetParent()->GetParent()->GetShellId(), EArchiveShellId::kComputer);
    EXPECT_TRUE(folder->FoldsCase());
    EXPECT_FALSE(tree.root.FoldsCase());
}

// Every tree starts fully ticked with 4/3/15: four files, the folders "/", p and g, and 1+2+4+8
// bytes. Unticking g1 takes away one file and 2 bytes, giving 3/3/13 at the root.
TEST(ArchiveItemTree, CheckMarksMoveTheStatesAndTotalsUpAndDown) {
    // root / p {f1 (1), g {g1 (2), g2 (4)}, f2 (8)}
    const std::vector<std::pair<std::string, std::uint64_t>> items = {
        {"file:///p/f1", 1}, {"file:///p/g/g1", 2}, {"file:///p/g/g2", 4}, {"file:///p/f2", 8}};
    struct SStep {
        // Labels from the root down, as STree::at takes them; empty means the root itself.
        std::vector<std::string> node;
        std::int32_t state;
    };
    struct SCase {
        const char* what;
        std::vector<SStep> steps;
        const char* tree;
    };
    // The two directions differ. Ticking the last unticked child turns the folder to 1, but
    // unticking the last ticked child leaves it at 2; in these cases a folder reaches 0 only when
    // it or a folder above it is set to 0.
    const SCase cases[] = {
        {"unticking one file makes its ancestors partly ticked",
         {{{"/", "p", "g", "g1"}, 0}},
         "<root>* 2 3/3/13\n"
         "  /* 2 3/2/13\n"
         "    p* 2 3/1/13\n"
         "      f1 1 0/0/0\n"
         "      f2 1 0/0/0\n"
         "      g* 2 1/0/4\n"
         "        g1 0 0/0/0\n"
         "        g2 1 0/0/0\n"},
        {"unticking every child one by one leaves the folder partly ticked",
         {{{"/", "p", "g", "g1"}, 0}, {{"/", "p", "g", "g2"}, 0}},
         "<root>* 2 2/3/9\n"
         "  /* 2 2/2/9\n"
         "    p* 2 2/1/9\n"
         "      f1 1 0/0/0\n"
         "      f2 1 0/0/0\n"
         "      g* 2 0/0/0\n"
         "        g1 0 0/0/0\n"
         "        g2 0 0/0/0\n"},
        {"unticking a folder unticks its whole subtree",
         {{{"/", "p", "g", "g1"}, 0}, {{"/", "p", "g"}, 0}},
         "<root>* 2 2/2/9\n"
         "  /* 2 2/1/9\n"
         "    p* 2 2/0/9\n"
         "      f1 1 0/0/0\n"
         "      f2 1 0/0/0\n"
         "      g* 0 0/0/0\n"
         "        g1 0 0/0/0\n"
         "        g2 0 0/0/0\n"},
        {"ticking one file in an unticked tree ticks its ancestors partly and counts them",
         {{{}, 0}, {{"/", "p", "g", "g2"}, 1}},
         "<root>* 2 1/3/4\n"
         "  /* 2 1/2/4\n"
         "    p* 2 1/1/4\n"
         "      f1 0 0/0/0\n"
         "      f2 0 0/0/0\n"
         "      g* 2 1/0/4\n"
         "        g1 0 0/0/0\n"
         "        g2 1 0/0/0\n"},
        {"ticking the last unticked child makes the folder and its ancestors ticked again",
         {{{"/", "p", "g", "g1"}, 0}, {{"/", "p", "g", "g1"}, 1}},
         "<root>* 1 4/3/15\n"
         "  /* 1 4/2/15\n"
         "    p* 1 4/1/15\n"
         "      f1 1 0/0/0\n"
         "      f2 1 0/0/0\n"
         "      g* 1 2/0/6\n"
         "        g1 1 0/0/0\n"
         "        g2 1 0/0/0\n"},
        {"ticking a partly ticked folder ticks its subtree",
         {{{"/", "p", "f1"}, 0}, {{"/", "p", "g", "g1"}, 0}, {{"/", "p"}, 1}},
         "<root>* 1 4/3/15\n"
         "  /* 1 4/2/15\n"
         "    p* 1 4/1/15\n"
         "      f1 1 0/0/0\n"
         "      f2 1 0/0/0\n"
         "      g* 1 2/0/6\n"
         "        g1 1 0/0/0\n"
         "        g2 1 0/0/0\n"},
        {"setting the state a node has changes nothing",
         {{{"/", "p", "g"}, 1}},
         "<root>* 1 4/3/15\n"
         "  /* 1 4/2/15\n"
         "    p* 1 4/1/15\n"
         "      f1 1 0/0/0\n"
         "      f2 1 0/0/0\n"
         "      g* 1 2/0/6\n"
         "        g1 1 0/0/0\n"
         "        g2 1 0/0/0\n"},
    };
    for (const SCase& c : cases) {
        // A new tree for each case, as the steps change the states.
        STree tree(items);
        for (const SStep& step : c.steps) {
            tree.at(step.node)->SetCheckState(step.state);
            // Checked after every step, so a wrong count that a later step would undo, as when g1
            // is unticked and ticked again, is still noticed.
            checkInvariants(tree.root);
        }
        EXPECT_EQ(dumpOf(tree.root), c.tree) << c.what;
    }
}

TEST(ArchiveItemTree, NodesAddedToAnUntickedFolderStayUnticked) {
    CArchiveItem root;
    CArchiveItem* const folder = root.AddChild(std::make_unique<CArchiveItem>(&root, "f"));
    // Set while the folder is still empty, so the state has to be kept on the folder itself and
    // not worked out from children.
    folder->SetCheckState(0);
    const CItemInfo item("file:///f/x", 5);
    CArchiveItem* const added =
        folder->AddChild(std::make_unique<CArchiveItem>(folder, item, "x", SArchiveLocation{}));
    // The new node takes the folder's state 0 instead of starting ticked, so its 5 bytes don't
    // reach the root's total.
    EXPECT_EQ(added->GetCheckState(), 0);
    EXPECT_EQ(root.GetTickedSize(), 0u);
    checkInvariants(root);
    // A second node of the same name is not added.
    EXPECT_EQ(folder->AddChild(std::make_unique<CArchiveItem>(folder, "x")), added);
    EXPECT_EQ(folder->GetChildCount(), 1u);
}

// Blocks of 4 and 7 bytes are passed over and one of 8 is used. Without a usable block a file gets
// 128 and a folder 144, which is 128 + 16.
TEST(ArchiveItemTree, AttributesComeFromTheWindowsBlockWhenItIsLongEnough) {
    struct SCase {
        const char* name;
        std::vector<std::uint8_t> block;  // empty: none
        std::uint32_t attributes;
    };
    // The result 3 comes from the first four bytes, lowest byte first; the FF bytes after them
    // must not show in it.
    const std::vector<std::uint8_t> readOnlyHidden = {0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const SCase cases[] = {
        {"file:///f", {}, 128},
        {"file:///d/", {}, 144},
        {"file:///f", readOnlyHidden, 3},
        {"file:///f", {0x03, 0, 0, 0}, 128},
        {"file:///d/", {0x03, 0, 0, 0, 0, 0, 0}, 144},
    };
    for (const SCase& c : cases) {
        CItemInfo info(c.name, 1);
        if (!c.block.empty()) {
            info.extra().add({zubarc::kBlockStandard, zubarc::kBlockWindows, c.block});
        }
        CArchiveItem root;
        EXPECT_EQ(CArchiveItem::InsertArchiveItem(root, info, {})->GetItemAttributes(),
                  c.attributes)
            << c.name << " " << c.block.size();
    }
}

}  // namespace
