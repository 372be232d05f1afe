/*
 * Holds the rows of one folder as a sorted snapshot and answers a list control's requests for
 * text, icon and state image from it. Fill reads the children, builds an entry for each and sorts
 * them by the current order; SortByColumn changes that order and sorts again. UpdateStateImages
 * renews just the marks, so names, sizes and dates stay as they were until the next Fill. Row
 * numbers hold only until the next Fill or sort.
 */
#include "kelvad/datadisc/ContentList.h"

#include <optional>

#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

// Falls back to the default format when the user's settings cannot be had.
SNumberFormat numberFormatOfUser() {
    const std::optional<SNumberFormat> user = userNumberFormat();
    return user ? *user : SNumberFormat{};
}

// The marks are kept for data nodes, so the kind is looked up through the node's view interface.
// Without a manager, a view or a data node the result is 0, meaning unmarked.
std::int32_t markKindOf(vorx::INode* node, CNodeStateManager* states) {
    if (!states) {
        return 0;
    }
    const auto view = vorx::query<IP2VNode>(node, kIdP2VNode);
    const auto dataNode = view ? vorx::Ref<vorx::IDataNode>::adopt(view->GetDataNode())
                               : vorx::Ref<vorx::IDataNode>();
    return dataNode ? states->GetNodeKind(dataNode.get()) : 0;
}

}  // namespace

CContentList::CContentList(CContentTypeCache::IconIndexer icons) : m_types(std::move(icons)) {
    m_options.numbers = numberFormatOfUser();
}

SContentEntry CContentList::MakeEntry(const vorx::Ref<vorx::INode>& node,
                                      CNodeStateManager* states) {
    SContentEntry entry;
    // The entry shares ownership, so the raw pointers from GetNode stay valid as long as the entry
    // exists.
    entry.node = node;
    entry.folder = bool(vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory));
    entry.name = engineNodeName(node.get()).toStdU16String();
    entry.displayName = entry.name;
    // While converting, the source's name is displayed if there is one; the entry's own name stays
    // unchanged.
    if (m_converting) {
        if (std::u16string source = getNodeSourceName(node.get()); !source.empty()) {
            entry.displayName = std::move(source);
        }
    }
    // Made from the name and not from the display name, so converting does not alter the key.
    entry.nameKey = toLowerUnicode(entry.name);
    entry.size = node->GetSize();
    entry.date = node->GetDate(vorx::kDateModified);
    const SContentType& type = m_types.TypeOf(node.get(), entry.folder, entry.name);
    entry.typeName = type.name;
    entry.icon = type.icon;
    // Folders keep an empty source path and no playing time; files get a playing time only when a
    // function for it is set.
    if (!entry.folder) {
        entry.sourcePath = getNodeSourcePath(node.get(), {});
        if (m_playingTimeOf) {
            entry.playingTime = m_playingTimeOf(node.get());
        }
    }
    entry.markKind = markKindOf(node.get(), states);
    return entry;
}

bool CContentList::Fill(vorx::IDirectory* folder, CNodeStateManager* states) {
    // Cleared before the checks, so a null folder or a failed enumeration leaves an empty list and
    // not the rows of the previous folder.
    m_entries.clear();
    if (!folder) {
        return false;
    }
    const auto children = vorx::Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumAll));
    if (!children) {
        return false;
    }
    // A negative count is raised to 0, since cast to an unsigned size it would ask for a huge
    // reserve.
    m_entries.reserve(static_cast<std::size_t>(std::max(0, children->GetCount())));
    bool marked = false;
    while (children->HasMore()) {
        const auto child = vorx::Ref<vorx::IInterface>::adopt(children->Next(vorx::kIdNode));
        const auto node = vorx::query<vorx::INode>(child.get(), vorx::kIdNode);
        // Children that are not nodes are skipped, so there can be fewer rows than the enumeration
        // counted.
        if (!node) {
            continue;
        }
        m_entries.push_back(MakeEntry(node, states));
        marked = marked || m_entries.back().markKind != 0;
    }
    SortEntries();
    return marked;
}

// Refreshes the marks in place without sorting, so row numbers and selection by row stay valid.
// Returns whether at least one row is marked, as Fill does.
bool CContentList::UpdateStateImages(CNodeStateManager* states) {
    bool marked = false;
    for (SContentEntry& entry : m_entries) {
        entry.markKind = markKindOf(entry.node.get(), states);
        marked = marked || entry.markKind != 0;
    }
    return marked;
}

vorx::INode* CContentList::GetNode(std::int32_t row) const {
    const SContentEntry* const entry = GetEntry(row);
    return entry ? entry->node.get() : nullptr;
}

const SContentEntry* CContentList::GetEntry(std::int32_t row) const {
    // The pointer leads into the vector and must not be kept across a Fill or a sort.
    return row >= 0 && row < GetCount() ? &m_entries[static_cast<std::size_t>(row)] : nullptr;
}

// Compares by identity in a linear search, which finds a node's new row after a sort; -1 means it
// is not listed.
std::int32_t CContentList::FindRow(vorx::INode* node) const {
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].node.get() == node) {
            return static_cast<std::int32_t>(row);
        }
    }
    return -1;
}

std::uint32_t CContentList::StateImageOfKind(std::int32_t kind) {
    // Kind 3 gives image 3, while 0, 5 or a negative kind gives 0, which shows no image.
    return kind >= 1 && kind <= 4 ? static_cast<std::uint32_t>(kind) : 0;
}

std::u16string CContentList::GetCellText(std::int32_t row, EContentColumn column) const {
    const SContentEntry* const entry = GetEntry(row);
    return entry ? contentCellText(*entry, column, m_options) : std::u16string();
}

void CContentList::GetDisplayInfo(SListDisplayInfo& info) const {
    const SContentEntry* const entry = GetEntry(info.item);
    // The column is checked before it is cast to the enumeration; for an unknown row or column the
    // request stays untouched.
    if (!entry || info.subItem < 0 ||
        info.subItem > static_cast<std::int32_t>(EContentColumn::playingTime)) {
        return;
    }
    if ((info.mask & LVIF_TEXT) != 0) {
        const std::u16string text =
            contentCellText(*entry, static_cast<EContentColumn>(info.subItem), m_options);
        info.text = vanto::gui::win32::toWxString(vanto::String::copyOf(text.c_str()));
    }
    // Only the first column carries the icon.
    if ((info.mask & LVIF_IMAGE) != 0 && info.subItem == 0) {
        info.image = entry->icon;
    }
    if ((info.mask & LVIF_STATE) != 0) {
        info.state = indexToStateImageMask(StateImageOfKind(entry->markKind));
        // Limits the answer to the state image bits, so selection and focus are not reported as
        // cleared.
        info.stateMask = LVIS_STATEIMAGEMASK;
    }
}

void CContentList::SortByColumn(std::int32_t column) {
    if (column < 0 || column > static_cast<std::int32_t>(EContentColumn::playingTime)) {
        return;
    }
    // The order is updated first because SortEntries reads it, and it also applies to later calls
    // of Fill.
    clickContentColumn(m_order, static_cast<EContentColumn>(column));
    SortEntries();
}

void CContentList::SortEntries() {
    sortContentEntries(m_entries, m_order);
}
