#pragma once

#include <wx/listctrl.h>

#include <cstdint>

namespace vanto::gui::win32 {

// What a virtual table list asks while it draws its rows.
class ITableListSource {
public:
    virtual wxString cellText(long item, long column) = 0;
    // The index into the small image list; -1 for none.
    virtual int cellImage(long item, long column) = 0;
    virtual bool rowChecked(long item) = 0;

protected:
    ~ITableListSource() = default;
};

// A wxListCtrl in report and virtual mode that keeps no texts: each cell it draws is asked of
// its source. No error of the source leaves a draw: it goes to the debug output and the cell
// shows empty. The source is not owned and must outlive the control or be unset first. GUI
// thread only.
class CTableListControl : public wxListCtrl {
public:
    CTableListControl(wxWindow* parent, int id, long style);

    void setSource(ITableListSource* source) { m_source = source; }

    // The child window that shows the rows and takes their mouse clicks (the header is the
    // other one); the control itself when it has none.
    wxWindow* itemArea() const;
    // Heights of the column header and of one row.
    std::int32_t headerHeight() const;
    std::int32_t rowHeight() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    bool OnGetItemIsChecked(long item) const override;

private:
    ITableListSource* m_source = nullptr;
};

}  // namespace vanto::gui::win32
