/*
 * Describes the columns as plain data first and only then turns them into real columns of a list
 * control. contentListColumns gives index, heading, alignment and margin, contentListColumnOrder
 * gives the display order, and insertContentListColumns applies both. The sub-item index comes
 * from the EContentColumn value and stays the same wherever a column is displayed.
 */
#include "kelvad/datadisc/ContentListColumns.h"

#include <wx/dcclient.h>

#include "kelvad/listctrl/ListCtrlEx.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

std::u16string heading(const char* item, const char16_t* english) {
    const std::string key = std::string("CAddFilesAndDirsDlg.ctrlDirectoryContent.") + item;
    return vanto::lookupText(vanto::String(key.c_str()), vanto::String(english)).toStdU16String();
}

}  // namespace

std::vector<SContentColumn> contentListColumns(std::uint32_t flags, bool showPlayingTime) {
    const bool estimated = (flags & kContentConvertingFlags) != 0;
    std::vector<SContentColumn> columns{
        {EContentColumn::name, heading("Name", u"Name"), LVCFMT_LEFT, 180},
        {EContentColumn::size,
         estimated ? heading("EstimatedSize", u"Estimated Size") : heading("Size", u"Size"),
         LVCFMT_RIGHT, 50},
        {EContentColumn::date, heading("DateModified", u"Date Modified"), LVCFMT_LEFT, 55},
        {EContentColumn::type, heading("Type", u"Type"), LVCFMT_LEFT, 50},
        {EContentColumn::originalFile, heading("OriginalFile", u"Original File"), LVCFMT_LEFT, 200},
    };
    // Playing Time has the highest index, so leaving it out makes no gap in the sub-item indices 0
    // to 4.
    if (showPlayingTime) {
        columns.push_back({EContentColumn::playingTime, heading("PlayingTime", u"Playing Time"),
                           LVCFMT_RIGHT, 50});
    }
    return columns;
}

std::vector<std::int32_t> contentListColumnOrder(bool showPlayingTime) {
    if (showPlayingTime) {
        // Each entry is the sub-item index shown at that position: Name, Playing Time, Size, Date
        // Modified, Type, Original File.
        return {0, 5, 1, 2, 3, 4};
    }
    return {0, 1, 2, 3, 4};
}

void insertContentListColumns(CListCtrlEx& list, std::uint32_t flags, bool showPlayingTime) {
    wxClientDC dc(&list);
    dc.SetFont(list.GetFont());
    for (const SContentColumn& column : contentListColumns(flags, showPlayingTime)) {
        const wxString text =
            vanto::gui::win32::toWxString(vanto::String::copyOf(column.heading.c_str()));
        // At 96 DPI a heading measured at 60 pixels with a margin of 50 gives a column of 110.
        const std::int32_t width = dc.GetTextExtent(text).GetWidth() + list.FromDIP(column.margin);
        list.InsertColumn(static_cast<std::int32_t>(column.column), text, column.format, width);
    }
    list.SetColumnOrderArray(contentListColumnOrder(showPlayingTime));
}
