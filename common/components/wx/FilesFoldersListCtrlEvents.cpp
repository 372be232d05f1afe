#include "common/components/wx/FilesFoldersListCtrlEvents.h"

#include <utility>

namespace common::components::wx {

wxDEFINE_EVENT(EVT_FILES_FOLDERS_LIST_ADD_ITEMS, CFilesFoldersListCtrlAddEvent);
wxDEFINE_EVENT(EVT_FILES_FOLDERS_LIST_FETCH_ERROR, CFilesFoldersListCtrlFetchEvent);
wxDEFINE_EVENT(EVT_FILES_FOLDERS_LIST_FETCH_ENDED, CFilesFoldersListCtrlFetchEvent);
wxDEFINE_EVENT(EVT_FILES_FOLDERS_LIST_RETRY_NEW_FOLDER, wxCommandEvent);
wxDEFINE_EVENT(EVT_FILES_FOLDERS_LIST_RENAME, wxCommandEvent);
wxDEFINE_EVENT(EVT_FILES_FOLDERS_LIST_REFRESH, wxCommandEvent);

CFilesFoldersListCtrlAddEvent::CFilesFoldersListCtrlAddEvent(
    std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>> items, std::int32_t last,
    std::uint64_t generation)
    : wxEvent(-1, EVT_FILES_FOLDERS_LIST_ADD_ITEMS),
      m_items(std::move(items)),
      m_last(last),
      m_generation(generation) {}

CFilesFoldersListCtrlFetchEvent::CFilesFoldersListCtrlFetchEvent(wxEventType type,
                                                                 std::uint64_t generation,
                                                                 vanto::P<vanto::CException> error)
    : wxEvent(-1, type), m_generation(generation), m_error(std::move(error)) {}

}  // namespace common::components::wx
