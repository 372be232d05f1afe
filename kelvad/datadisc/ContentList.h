#pragma once
// The content list of the data-disc compilation page: the rows of the folder the page shows,
// in the order the user chose by clicking the columns, answered row by row to the virtual
// list's display requests. The model keeps the rows (SContentEntry: the node and its values,
// read once per fill), the three sort keys, the type-name cache and the options of the texts;
// it draws nothing and holds no window.
//
// What the page writes (m_content a CContentList, m_listCtrl the page's CPlaylistListCtrl
// made with wxLC_VIRTUAL, states the application's node-state manager):
//
//   // once, when the page's window is made:
//   SContentTextOptions texts = m_content.GetTextOptions();  // the user's number format
//   texts.extendedSizes = secondVariant;
//   texts.unitSwitchBytes = m_unitSwitchBytes;
//   m_content.SetTextOptions(texts);
//   m_content.SetConvertingMode((m_flags & kContentConvertingFlags) != 0);
//   if (m_showPlayingTime) m_content.SetPlayingTimeReader(/* getNodePlayingTime(...) */);
//   insertContentListColumns(*m_listCtrl, m_flags, m_showPlayingTime);
//   m_listCtrl->SetImageList(CShellIconCache::Get().GetImageList(), LVSIL_SMALL);
//   loadContentStateImages(m_stateImages);  // a wxImageList of the small-icon size
//   m_listCtrl->SetImageList(&m_stateImages, LVSIL_STATE);
//   m_listCtrl->SetIconsBesideText(true);
//   m_listCtrl->SetBackgroundImage(u"filesbk");
//   m_listCtrl->SetDisplayInfoHandler(
//       [this](SListDisplayInfo& info) { m_content.GetDisplayInfo(info); });
//   m_listCtrl->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
//       m_content.SortByColumn(event.GetColumn());
//       m_listCtrl->Refresh();
//   });
//
//   // RefillContentList:
//   if (m_content.Fill(m_pCurrentDirectory.get(), states.get())) m_modified = true;
//   m_listCtrl->SetItemCount(m_content.GetCount());
//   m_listCtrl->Refresh();
//
//   // "Save items as text", after the save dialog gave a path (a CException on failure:
//   // "Could not create filelist."; else "The filelist was successfully exported..."):
//   exportContentListing(*uri, m_pVolume.get(), m_content.GetTextOptions(), playingTimeOf);
//
// m_content.GetNode(row) gives the node of a row for the page's commands. Holds a reference
// to the node of every row until the next Fill or Clear. GUI thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "kelvad/datadisc/ContentListEntry.h"
#include "kelvad/datadisc/ContentListNodes.h"
#include "kelvad/datadisc/ContentListSort.h"
#include "kelvad/datadisc/ContentListTexts.h"
#include "kelvad/datadisc/ContentListTypes.h"
#include "kelvad/listctrl/ListCtrlExData.h"
#include "vorx/FileSystem.h"

class CNodeStateManager;

class CContentList {
public:
    // Texts in the user's number format; type icons through the shell icon list unless an
    // indexer is given.
    explicit CContentList(CContentTypeCache::IconIndexer icons = {});

    // Texts: the page's variant (extended sizes), the unit switch of the capacity display,
    // the number format (the user's locale by default).
    void SetTextOptions(const SContentTextOptions& options) { m_options = options; }
    const SContentTextOptions& GetTextOptions() const { return m_options; }
    // Converting compilations show the name of each node's source.
    void SetConvertingMode(bool converting) { m_converting = converting; }
    // Pages with a playing-time column ask each file's playing time when they fill.
    void SetPlayingTimeReader(std::function<double(vorx::INode*)> reader) {
        m_playingTimeOf = std::move(reader);
    }

    // Takes the children of the folder (null: none) in the engine's order, reads their values
    // and their marks in the node-state manager (may be null), and sorts them. True when a row
    // carries a mark (the page then counts the compilation as changed).
    bool Fill(vorx::IDirectory* folder, CNodeStateManager* states);
    // Reads the marks again; the same answer as Fill.
    bool UpdateStateImages(CNodeStateManager* states);
    void Clear() { m_entries.clear(); }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_entries.size()); }
    // The node of the row, null for a row that does not exist; borrowed.
    vorx::INode* GetNode(std::int32_t row) const;
    const SContentEntry* GetEntry(std::int32_t row) const;
    // The row of the node (compared by identity), -1 when it is not in the list.
    std::int32_t FindRow(vorx::INode* node) const;

    // Answers a display request of the list: the text of the column, the icon of column 0,
    // and the state image of the row's mark (1 changed, 2 new, 3 without source, 4 new).
    // Requests for rows that do not exist get nothing.
    void GetDisplayInfo(SListDisplayInfo& info) const;
    // The text of a cell (empty for rows or columns that do not exist).
    std::u16string GetCellText(std::int32_t row, EContentColumn column) const;

    // A click on the column's heading (see clickContentColumn), then SortEntries.
    void SortByColumn(std::int32_t column);
    // Sorts the rows by the current keys.
    void SortEntries();
    const SContentOrder& GetOrder() const { return m_order; }
    void SetOrder(const SContentOrder& order) { m_order = order; }

    // The state image (1-4, 0 none) that a mark kind shows.
    static std::uint32_t StateImageOfKind(std::int32_t kind);

private:
    SContentEntry MakeEntry(const vorx::Ref<vorx::INode>& node, CNodeStateManager* states);

    std::vector<SContentEntry> m_entries;
    SContentOrder m_order;
    SContentTextOptions m_options;
    CContentTypeCache m_types;
    bool m_converting = false;
    std::function<double(vorx::INode*)> m_playingTimeOf;
};
