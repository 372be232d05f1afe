#pragma once
// The content list of the compilation page as the page drives it: a virtual report list whose
// rows are the page's entries (the children of the current folder in display order), with
// their texts and icons asked of the row source when a row is drawn, label editing of the
// first column and a multiple selection. The page rebuilds the rows after every change. GUI
// thread.

#include <functional>
#include <string>
#include <vector>

#include <wx/listctrl.h>

class wxImageList;

class CContentListView {
public:
    // The text of a row's column and its icon (an index into the small image list, -1 none).
    struct SRowSource {
        std::function<wxString(long row, long column)> text;
        std::function<int(long row)> image;
        std::function<int(long row)> stateImage;
    };

    CContentListView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     SRowSource source);

    wxListCtrl* Window() const;
    void InsertColumn(long column, const wxString& header, int format, int width);
    void SetColumnOrder(const std::vector<int>& order);
    void SetSmallImages(wxImageList* images);
    void SetStateImages(wxImageList* images);
    // The rows become count rows and are drawn again.
    void SetRowCount(long count);
    long GetRowCount() const;
    void RedrawRow(long row);
    std::vector<long> GetSelectedRows() const;
    long GetFirstSelected() const;
    void Select(long row, bool on);
    void SelectAll();
    void EditLabel(long row);
    bool IsEditing() const;

private:
    class CList;
    CList* m_list;
};
