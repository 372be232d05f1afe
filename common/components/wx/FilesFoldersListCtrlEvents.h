#pragma once

#include <wx/event.h>

#include <cstdint>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrlThread.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Ptr.h"

namespace common::components::wx {

// A batch of fetched items on its way from the fetcher's thread to the file list, in fetch
// order. last is 1 on the batch that ends a listing. The generation names the listing the
// batch belongs to, so that the list drops batches of a folder it no longer shows. Clones
// share the items.
class CFilesFoldersListCtrlAddEvent : public wxEvent {
public:
    CFilesFoldersListCtrlAddEvent(std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>> items,
                                  std::int32_t last, std::uint64_t generation);

    wxEvent* Clone() const override { return new CFilesFoldersListCtrlAddEvent(*this); }

    const std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>>& getItems() const {
        return m_items;
    }
    std::int32_t getLast() const { return m_last; }
    std::uint64_t getGeneration() const { return m_generation; }

private:
    std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>> m_items;
    std::int32_t m_last;
    std::uint64_t m_generation;
};

// The end of one listing's fetcher thread (the event's generation) or its error (an error is
// carried), reported to the file list on the GUI thread.
class CFilesFoldersListCtrlFetchEvent : public wxEvent {
public:
    CFilesFoldersListCtrlFetchEvent(wxEventType type, std::uint64_t generation,
                                    vanto::P<vanto::CException> error);

    wxEvent* Clone() const override { return new CFilesFoldersListCtrlFetchEvent(*this); }

    std::uint64_t getGeneration() const { return m_generation; }
    vanto::P<vanto::CException> getError() const { return m_error; }

private:
    std::uint64_t m_generation;
    vanto::P<vanto::CException> m_error;
};

// The file list's own event types: fetched batches, the fetcher's error and its end, and the
// follow-ups of a label edit that run after the list has closed its edit box.
wxDECLARE_EVENT(EVT_FILES_FOLDERS_LIST_ADD_ITEMS, CFilesFoldersListCtrlAddEvent);
wxDECLARE_EVENT(EVT_FILES_FOLDERS_LIST_FETCH_ERROR, CFilesFoldersListCtrlFetchEvent);
wxDECLARE_EVENT(EVT_FILES_FOLDERS_LIST_FETCH_ENDED, CFilesFoldersListCtrlFetchEvent);
wxDECLARE_EVENT(EVT_FILES_FOLDERS_LIST_RETRY_NEW_FOLDER, wxCommandEvent);
wxDECLARE_EVENT(EVT_FILES_FOLDERS_LIST_RENAME, wxCommandEvent);
wxDECLARE_EVENT(EVT_FILES_FOLDERS_LIST_REFRESH, wxCommandEvent);

}  // namespace common::components::wx
