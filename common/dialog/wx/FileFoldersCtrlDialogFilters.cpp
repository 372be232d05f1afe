// The file and folder dialog's filters: the "Files of type:" choice, the typed "*." filter and
// the rule by which the file list shows an entry.
#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/FolderLocation.h"
#include "common/dialog/wx/FileFilterTexts.h"
#include "common/dialog/wx/FileFoldersCtrlDialog.h"
#include "vanto/win32/DebugOutput.h"
#include "wxutil/WxText.h"

namespace common::dialog::wx {

using vanto::P;
using vanto::String;

// Appends to m_filters only; the choice control shows the new filter once fillFilterChoice has
// run. Equal filters are kept as separate entries.
void CFileFoldersCtrlDialog::addFilter(const std::vector<String>& extensions,
                                       const String& description) {
    vanto::win32::outputDebugString(String("BEGIN ADDED EXTENSION"));
    for (const String& extension : extensions) {
        vanto::win32::outputDebugString(extension);
    }
    vanto::win32::outputDebugString(description);
    vanto::win32::outputDebugString(String("END ADDED EXTENSION"));
    m_filters.push_back(vanto::newObject<CExtension>(extensions, description));
}

void CFileFoldersCtrlDialog::addFilters(const String& filterText) {
    for (const SFilterText& filter : parseFilterText(filterText)) {
        addFilter(filter.extensions, filter.description);
    }
}

// The choice control keeps its entries here, but with m_filters empty getCurrentFilter answers
// null whatever is selected.
void CFileFoldersCtrlDialog::clearFilters() {
    m_filters.clear();
    m_typedFilter = nullptr;
}

// Rebuilds the choice so that entry n stands for m_filters[n], the match getCurrentFilter depends
// on. With no filters, the single "All files" entry has no counterpart and leads to a null filter,
// which accepts every file.
void CFileFoldersCtrlDialog::fillFilterChoice() {
    m_filterChoice->Clear();
    m_typedFilter = nullptr;
    if (m_filters.empty()) {
        wxString allFiles;
        wxutil::lookupWxText(allFiles,
                             String(u"common.components.wx.CFileFoldersCtrlDialog.allfiles"),
                             String(u"All files"));
        m_filterChoice->Append(allFiles + wxASCII_STR(" (*.*)"));
    } else {
        for (const P<CExtension>& filter : m_filters) {
            m_filterChoice->Append(wxutil::toWxString(filter->description));
        }
    }
    // Selecting by code sends no wxEVT_COMBOBOX, so onFilterSelected does not run and the list is
    // not reloaded from here.
    m_filterChoice->SetSelection(0);
}

P<CFileFoldersCtrlDialog::CExtension> CFileFoldersCtrlDialog::getCurrentFilter() const {
    if (m_typedFilter) {
        return m_typedFilter;
    }
    if (m_filters.empty()) {
        return nullptr;
    }
    int index = m_filterChoice->GetSelection();
    if (index == wxNOT_FOUND) {
        index = 0;
    }
    // The choice and m_filters change separately, so the index is checked: with two filters, index
    // 2 answers null instead of reading past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= m_filters.size()) {
        return nullptr;
    }
    return m_filters[static_cast<std::size_t>(index)];
}

// The order of the tests matters: hidden names go first, so hidden folders drop out too, and
// folders pass before the filter is asked, so that the user can still navigate.
bool CFileFoldersCtrlDialog::accept(vanto::IFileObject& item) {
    if (!m_showHidden && common::components::wx::isHiddenName(item.getName())) {
        return false;
    }
    if (item.isFolder()) {
        return true;
    }
    const P<CExtension> filter = getCurrentFilter();
    if (!filter || filter->extensions.empty()) {
        return true;
    }
    String extension;
    if (const P<vanto::IURI> uri = item.getUri(); uri && uri->hasExtension()) {
        extension = uri->getExtension();
    }
    // A missing or extensionless URI leaves the string unset, and the entry's name then supplies
    // the extension.
    if (extension.isNull() || extension.isEmpty()) {
        extension = extensionOfName(item.getName());
    }
    for (const String& wanted : filter->extensions) {
        // ".*" matches without a comparison, so it also lets through files that have no extension.
        if (wanted == String(".*") || sameExtension(wanted, extension)) {
            return true;
        }
    }
    return false;
}

// The flag is set before the reload because accept reads it, while the tree is handed its own
// copy.
void CFileFoldersCtrlDialog::setShowHidden(bool show) {
    m_showHidden = show;
    m_folderTree->setShowHidden(show);
    reloadList();
}

void CFileFoldersCtrlDialog::onFilterSelected(wxCommandEvent& /*event*/) {
    // A typed filter takes precedence in getCurrentFilter, so it has to go before the reload or
    // the user's pick would have no effect.
    m_typedFilter = nullptr;
    reloadList();
}

void CFileFoldersCtrlDialog::reloadList() {
    m_fileList->refresh();
}

}  // namespace common::dialog::wx
