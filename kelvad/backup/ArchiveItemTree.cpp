/*
 * Builds a tree of archive items from their path names and keeps in each folder the number and
 * size of the ticked items below it. InsertArchiveItem cuts a name into components, walks down
 * from the root and creates the missing nodes; AddChild puts each node among its parent's ordered
 * children and adds it to the ancestors' totals. SetCheckState changes a whole subtree, then
 * repairs states and totals upward. Both rely on one rule: a folder's totals are the sum of its
 * ticked children's contributions.
 */
#include "kelvad/backup/ArchiveItemTree.h"

#include <utility>
#include <vector>

#include "kelvad/util/PathText.h"
#include "zubarc/Bytes.h"
#include "zubarc/FileItems.h"

namespace {

// Folds only A to Z; the bytes of accented letters in UTF-8 stay as they are, so their upper and
// lower case remain different.
unsigned char foldedByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Names that differ only in case, such as Data and data, are not less either way, so the ordered
// children take them as one. After an equal beginning the shorter name comes first.
bool lessFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = foldedByte(a[i]);
        const unsigned char y = foldedByte(b[i]);
        if (x != y) {
            return x < y;
        }
    }
    return a.size() < b.size();
}

// The path components of an item's name, and what its first one stands for.
struct SComponents {
    EArchiveShellId top = EArchiveShellId::kNone;
    // These views point into the path given to cutPath, so that string must outlive them.
    std::vector<std::string_view> parts;
};

// A POSIX path ("/home/a") gives "/" and then its names; only "/" separates them. Any other
// path is cut at "/" and "\", a leading "\\" staying with the server name; a first component
// with a drive colon goes below the computer node, a server below the network node. Empty
// components (doubled separators, a folder's closing separator) name nothing and are left out.
SComponents cutPath(std::string_view path) {
    SComponents out;
    if (!path.empty() && path.front() == '/') {
        out.parts.push_back(path.substr(0, 1));
        std::size_t start = 1;
        while (start < path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            if (end > start) {
                out.parts.push_back(path.substr(start, end - start));
            }
            start = end + 1;
        }
        return out;
    }
    std::size_t start = 0;
    if (path.substr(0, 2) == "\\\\") {
        out.top = EArchiveShellId::kNetwork;
        // Searching from 2 passes the leading backslashes: \\srv\share\a gives \\srv, share and a.
        const std::size_t end = std::min(path.find_first_of("/\\", 2), path.size());
        out.parts.push_back(path.substr(0, end));
        start = end + 1;
    }
    while (start < path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (end > start) {
            out.parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    if (out.top == EArchiveShellId::kNone && !out.parts.empty() && out.parts.front().size() >= 2 &&
        out.parts.front()[1] == ':') {
        out.top = EArchiveShellId::kComputer;
    }
    return out;
}

}  // namespace

// Shell nodes come before named ones and compare by id alone, so a parent holds at most one node
// of each id. Names count only between two nodes without a shell id.
bool CArchiveItemOrder::less(EArchiveShellId shellA, std::string_view nameA, EArchiveShellId shellB,
                             std::string_view nameB) const {
    const bool hasA = shellA != EArchiveShellId::kNone;
    const bool hasB = shellB != EArchiveShellId::kNone;
    if (hasA || hasB) {
        if (hasA != hasB) {
            return hasA;
        }
        return shellA < shellB;
    }
    return foldCase ? lessFolded(nameA, nameB) : nameA < nameB;
}

bool CArchiveItemOrder::operator()(const std::unique_ptr<CArchiveItem>& a,
                                   const std::unique_ptr<CArchiveItem>& b) const {
    return less(a->GetShellId(), a->GetLeafName(), b->GetShellId(), b->GetLeafName());
}

bool CArchiveItemOrder::operator()(const std::unique_ptr<CArchiveItem>& a, const SKey& b) const {
    return less(a->GetShellId(), a->GetLeafName(), b.shellId, b.name);
}

bool CArchiveItemOrder::operator()(const SKey& a, const std::unique_ptr<CArchiveItem>& b) const {
    return less(a.shellId, a.name, b->GetShellId(), b->GetLeafName());
}

CArchiveItem::CArchiveItem() : m_shellId(EArchiveShellId::kDesktop), m_synthesized(1) {
    m_kind = zubarc::kItemFolder;
}

CArchiveItem::CArchiveItem(CArchiveItem* parent, const zubarc::IArchiveItemInfo& item,
                           std::string leafName, const SArchiveLocation& location)
    : zubarc::CArchiveItemInfo(item),
      m_parent(parent),
      m_leafName(std::move(leafName)),
      m_children(CArchiveItemOrder{parent != nullptr && parent->FoldsCase()}),
      m_location(location) {}

// Makes a folder that no archive item described. The computer and network nodes turn case folding
// on for the branches below them; elsewhere the parent's choice is passed down.
CArchiveItem::CArchiveItem(CArchiveItem* parent, std::string leafName, EArchiveShellId shellId)
    : m_parent(parent),
      m_leafName(std::move(leafName)),
      m_shellId(shellId),
      m_synthesized(1),
      m_children(CArchiveItemOrder{shellId == EArchiveShellId::kComputer ||
                                   shellId == EArchiveShellId::kNetwork ||
                                   (parent != nullptr && parent->FoldsCase())}) {
    m_kind = zubarc::kItemFolder;
}

CArchiveItem::~CArchiveItem() = default;

// For C:\a\b.txt this finds or makes the computer node, C: and a as synthesized folders and gives
// the item's data to b.txt alone. When the whole path already exists, that node is returned as it
// is, and item and location are not stored.
CArchiveItem* CArchiveItem::InsertArchiveItem(CArchiveItem& root,
                                              const zubarc::IArchiveItemInfo& item,
                                              const SArchiveLocation& location) {
    const std::string path = fileUrlToPathNarrow(item.getName());
    SComponents components = cutPath(path);
    if (components.parts.empty()) {
        // A name of separators only (or none): one node of that name, never the root itself.
        components.parts.push_back(path);
    }
    CArchiveItem* current = &root;
    if (components.top != EArchiveShellId::kNone) {
        current =
            root.AddChild(std::make_unique<CArchiveItem>(&root, std::string(), components.top));
    }
    for (std::size_t i = 0; i < components.parts.size(); ++i) {
        const std::string_view part = components.parts[i];
        if (CArchiveItem* const found = current->FindChild(part)) {
            current = found;
            continue;
        }
        std::unique_ptr<CArchiveItem> node =
            i + 1 == components.parts.size()
                ? std::make_unique<CArchiveItem>(current, item, std::string(part), location)
                : std::make_unique<CArchiveItem>(current, std::string(part));
        current = current->AddChild(std::move(node));
    }
    return current;
}

// Searches with kNone, so it finds nodes by name and never a shell node.
CArchiveItem* CArchiveItem::FindChild(std::string_view leafName) const {
    const auto found = m_children.find(CArchiveItemOrder::SKey{EArchiveShellId::kNone, leafName});
    return found == m_children.end() ? nullptr : found->get();
}

CArchiveItem* CArchiveItem::AddChild(std::unique_ptr<CArchiveItem> child) {
    const auto [where, inserted] = m_children.insert(std::move(child));
    CArchiveItem* const node = where->get();
    if (!inserted) {
        return node;
    }
    node->m_parent = this;
    ++m_childCount;
    // A new child takes its parent's state, except that below a partly checked parent it starts
    // checked: partly checked describes a mix of children, which a new node does not have.
    node->m_checkState = m_checkState == kPartlyChecked ? kChecked : m_checkState;
    ++m_childrenPerState[node->m_checkState];
    if (IsTicked(node->m_checkState)) {
        const SCounts counts = node->Contribution();
        for (CArchiveItem* up = this; up != nullptr; up = up->m_parent) {
            up->AddCounts(counts);
        }
    }
    return node;
}

// A folder counts what is ticked below it plus itself: two ticked files of 10 and 20 bytes give 2
// files, 1 folder and 30 bytes.
CArchiveItem::SCounts CArchiveItem::Contribution() const {
    if (!IsFolder()) {
        return {1, 0, getSize()};
    }
    return {m_tickedFiles, m_tickedFolders + 1, m_tickedSize};
}

void CArchiveItem::AddCounts(const SCounts& counts) {
    m_tickedFiles += counts.files;
    m_tickedFolders += counts.folders;
    m_tickedSize += counts.size;
}

void CArchiveItem::SubtractCounts(const SCounts& counts) {
    m_tickedFiles -= counts.files;
    m_tickedFolders -= counts.folders;
    m_tickedSize -= counts.size;
}

// Does nothing for a state out of range or already set. The recursion passes withAncestors as
// false, which leaves the parent's totals and counters alone; the calling parent puts them right
// itself.
void CArchiveItem::SetCheckState(std::int32_t state, bool withAncestors) {
    if (state < kUnchecked || state > kPartlyChecked || m_checkState == state) {
        return;
    }
    if (withAncestors && IsTicked(m_checkState)) {
        // The old contribution has to be read before the totals below are cleared, or the
        // ancestors would keep part of it.
        const SCounts counts = Contribution();
        for (CArchiveItem* up = m_parent; up != nullptr; up = up->m_parent) {
            up->SubtractCounts(counts);
        }
    }
    m_tickedFiles = 0;
    m_tickedFolders = 0;
    m_tickedSize = 0;
    for (const std::unique_ptr<CArchiveItem>& child : m_children) {
        child->SetCheckState(state, false);
        if (IsTicked(child->m_checkState)) {
            AddCounts(child->Contribution());
        }
    }
    if (withAncestors) {
        CArchiveItem* node = this;
        CArchiveItem* contributor = this;
        std::int32_t next = state;
        for (CArchiveItem* parent = m_parent; parent != nullptr; parent = parent->m_parent) {
            // An ancestor that becomes ticked has to be counted too. When a 10-byte file is
            // checked in an unchecked folder, that folder receives 1 file and 10 bytes, and its
            // own parent receives 1 file, 1 folder and 10 bytes.
            if (IsTicked(node->m_checkState) != IsTicked(next)) {
                contributor = node;
            }
            --parent->m_childrenPerState[node->m_checkState];
            ++parent->m_childrenPerState[next];
            node->m_checkState = next;
            if (IsTicked(contributor->m_checkState)) {
                parent->AddCounts(contributor->Contribution());
            }
            // With one of three children cleared, 2 checked stand against 3 children and the
            // parent becomes partly checked; it is checked only when all three are.
            next = parent->m_childrenPerState[kChecked] == parent->m_childCount ? kChecked
                                                                                : kPartlyChecked;
            node = parent;
        }
        // The loop sets a node's state while visiting its parent, so the topmost node is still to
        // be set.
        node->m_checkState = next;
    } else {
        m_checkState = state;
    }
    m_childrenPerState[0] = m_childrenPerState[1] = m_childrenPerState[2] = 0;
    // The recursion has brought the children to this state without touching these counters.
    m_childrenPerState[state] = m_childCount;
}

// Reads the value at the start of the item's Windows block if that holds at least 8 bytes; a
// missing or shorter block gives the folder or file default.
std::uint32_t CArchiveItem::GetItemAttributes() const {
    if (const zubarc::ExtraDataEntry* windows =
            getExtraData().find(zubarc::kBlockStandard, zubarc::kBlockWindows);
        windows != nullptr && windows->data.size() >= 8) {
        return zubarc::loadU32(windows->data.data());
    }
    return IsFolder() ? kDefaultFolderAttributes : kDefaultFileAttributes;
}
