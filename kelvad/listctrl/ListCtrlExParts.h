#pragma once
// The two child windows of the owner-drawn report list: the header control, which shows the
// list's columns as the list's data holds them, and the scrolled list area the list paints.
// Both are made and owned (as wx children) by CListCtrlEx. GUI thread.

#include <wx/headerctrl.h>
#include <wx/scrolwin.h>

#include "kelvad/listctrl/ListCtrlExData.h"

class CListCtrlEx;

class CListCtrlExHeader : public wxHeaderCtrl {
public:
    CListCtrlExHeader(wxWindow* parent, const CListCtrlExData& data);
    const wxHeaderColumn& GetColumn(unsigned int index) const override;

private:
    void UpdateColumnsOrder(const wxArrayInt& order) override;

    const CListCtrlExData& m_data;
    mutable wxHeaderColumnSimple m_column{""};
};

class CListCtrlExArea : public wxScrolled<wxWindow> {
public:
    explicit CListCtrlExArea(CListCtrlEx& list);

private:
    CListCtrlEx& m_list;
};
