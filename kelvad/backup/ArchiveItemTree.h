#pragma once
// The tree of a backup's items that the restore shows and ticks: one CArchiveItem per archive
// item and per folder its name implies, each with a tri-state check mark, the number of
// children in each state and the ticked files, folders and bytes of its subtree.
//
// Where an item goes in the tree follows its name: a local "file:///abs/path" name hangs below
// a "/" node directly under the root (the file system's root stands where a drive would); a
// Windows-made name goes below the computer node (a drive such as "C:") or the network node (a
// server "\\srv"); any other name hangs its first component directly under the root. Children
// of Windows-made folders compare without letter case (as Windows does, so "C:\A" and "C:\a"
// are one folder); every other name compares as it is spelled, so that two distinct POSIX files
// never merge.
//
// Every node owns its children; the root owns the tree. Not thread-safe: one thread at a time.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "zubarc/ArchiveItem.h"

class CArchiveItem;

// The shell folders the tree's synthesized top nodes stand for (no shell on this platform: a
// small tag in place of a shell id). kNone for every other node.
enum class EArchiveShellId : std::int32_t {
    kNone = 0,
    kDesktop = 1,   // the root
    kComputer = 2,  // parent of the drives of Windows-made names
    kNetwork = 3,   // parent of the servers of Windows-made network names
};

// Where an item's data lies in the archive: the part index, the position of its data block
// and the offset in that block. All -1 for synthesized nodes.
struct SArchiveLocation {
    std::int32_t part = -1;
    std::uint64_t block = static_cast<std::uint64_t>(-1);
    std::uint64_t offset = static_cast<std::uint64_t>(-1);
    bool operator==(const SArchiveLocation&) const = default;
};

// Order of the children of one node: nodes with a shell id first (by id), then by leaf name,
// without letter case (ASCII case folding, byte by byte) when foldCase is set.
struct CArchiveItemOrder {
    using is_transparent = void;
    // A lookup key: the shell id and leaf name of a node to find.
    struct SKey {
        EArchiveShellId shellId;
        std::string_view name;
    };
    bool foldCase = false;

    bool operator()(const std::unique_ptr<CArchiveItem>& a,
                    const std::unique_ptr<CArchiveItem>& b) const;
    bool operator()(const std::unique_ptr<CArchiveItem>& a, const SKey& b) const;
    bool operator()(const SKey& a, const std::unique_ptr<CArchiveItem>& b) const;
    bool less(EArchiveShellId shellA, std::string_view nameA, EArchiveShellId shellB,
              std::string_view nameB) const;
};

class CArchiveItem : public zubarc::CArchiveItemInfo {
public:
    using Children = std::set<std::unique_ptr<CArchiveItem>, CArchiveItemOrder>;

    enum ECheckState : std::int32_t { kUnchecked = 0, kChecked = 1, kPartlyChecked = 2 };

    // The root: a folder with the desktop's shell id, no name, no parent, ticked, synthesized.
    CArchiveItem();
    // A node of an archive item: its description copied, ticked, not synthesized.
    CArchiveItem(CArchiveItem* parent, const zubarc::IArchiveItemInfo& item, std::string leafName,
                 const SArchiveLocation& location);
    // A folder the tree makes itself: kind 2, ticked, synthesized, location -1.
    CArchiveItem(CArchiveItem* parent, std::string leafName,
                 EArchiveShellId shellId = EArchiveShellId::kNone);
    ~CArchiveItem() override;
    CArchiveItem(const CArchiveItem&) = delete;
    CArchiveItem& operator=(const CArchiveItem&) = delete;

    // Files the item under the root by its name and returns its node. A node already there
    // (same leaf names on the way) is returned as it is, even when it was synthesized.
    static CArchiveItem* InsertArchiveItem(CArchiveItem& root, const zubarc::IArchiveItemInfo& item,
                                           const SArchiveLocation& location);

    // Adds the node to the children (it takes this node's state, partly ticked becoming
    // ticked) and adds its ticked counts to this node and every ancestor. When a child of the
    // same name is there already, the new node is discarded and the existing one returned.
    CArchiveItem* AddChild(std::unique_ptr<CArchiveItem> child);

    // Ticks (1) or unticks (0) the node with its whole subtree and updates the counters and
    // states of every ancestor: an ancestor becomes ticked when all its children are,
    // otherwise partly ticked (never unticked because of its children alone).
    void SetCheckState(std::int32_t state) { SetCheckState(state, true); }

    CArchiveItem* GetParent() const { return m_parent; }
    const Children& GetChildren() const { return m_children; }
    std::uint32_t GetChildCount() const { return m_childCount; }
    // The child with that leaf name (the node's own comparison); null when there is none.
    CArchiveItem* FindChild(std::string_view leafName) const;
    const std::string& GetLeafName() const { return m_leafName; }
    EArchiveShellId GetShellId() const { return m_shellId; }
    bool IsSynthesized() const { return m_synthesized != 0; }
    bool IsFolder() const { return getKind() == zubarc::kItemFolder; }
    std::int32_t GetCheckState() const { return m_checkState; }
    // How many children are in state 0, 1 and 2.
    std::uint32_t GetChildCountInState(std::int32_t state) const {
        return state >= 0 && state < 3 ? m_childrenPerState[state] : 0;
    }
    const SArchiveLocation& GetLocation() const { return m_location; }
    std::uint32_t GetTickedFileCount() const { return m_tickedFiles; }
    std::uint32_t GetTickedFolderCount() const { return m_tickedFolders; }
    std::uint64_t GetTickedSize() const { return m_tickedSize; }
    // Whether the children compare without letter case (inside Windows-made names).
    bool FoldsCase() const { return m_children.key_comp().foldCase; }

    // The Windows attributes of the item: those of its "Stnd"/"Wind" block when it is at least
    // 8 bytes long, else 144 (directory and normal) for a folder and 128 (normal) for a file.
    std::uint32_t GetItemAttributes() const;

    static constexpr std::uint32_t kDefaultFolderAttributes = 144;
    static constexpr std::uint32_t kDefaultFileAttributes = 128;

private:
    struct SCounts {
        std::uint32_t files = 0;
        std::uint32_t folders = 0;
        std::uint64_t size = 0;
    };
    // What this node adds to its parent while ticked.
    SCounts Contribution() const;
    void AddCounts(const SCounts& counts);
    void SubtractCounts(const SCounts& counts);
    void SetCheckState(std::int32_t state, bool withAncestors);
    static bool IsTicked(std::int32_t state) { return state != kUnchecked; }

    CArchiveItem* m_parent = nullptr;
    std::string m_leafName;
    EArchiveShellId m_shellId = EArchiveShellId::kNone;
    std::uint32_t m_synthesized = 0;
    Children m_children;
    std::uint32_t m_childCount = 0;
    std::int32_t m_checkState = kChecked;
    std::uint32_t m_childrenPerState[3] = {0, 0, 0};
    SArchiveLocation m_location;
    std::uint32_t m_tickedFiles = 0;
    std::uint32_t m_tickedFolders = 0;
    std::uint64_t m_tickedSize = 0;
};
