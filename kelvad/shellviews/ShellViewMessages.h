#pragma once
// How the shell views report to their owner: one private window message whose id the owner
// chose, sent (handled before the call returns) to the owner window as the program's window
// message event. What the message's lParam points to lives only while the owner handles it.
//
//   view  wParam  lParam                                   when
//   list  0       the folder's display name (text)         a folder item was double-clicked
//   list  1       the item's index                         another item was double-clicked
//   list  2       the item record                          an item was right-clicked
//   list  3       0                                        the folder changed and the list
//                                                          was refreshed
//   list  4       the hit-test information                 the left button went down on an
//                                                          item's state icon
//   tree  0       0                                        the selection changed
//   tree  1       the hit-test information                 the left button went down
//
// Also the hook through which the application skins the views' windows. GUI thread.

#include <cstdint>
#include <functional>
#include <string>

#include <wx/gdicmn.h>
#include <wx/treebase.h>

#include "kelvad/engine/feedback/WindowMessage.h"

class wxWindow;
struct SShellListItem;

enum EShellViewNotice : std::int32_t {
    kShellListFolderOpened = 0,
    kShellListItemOpened = 1,
    kShellListItemMenu = 2,
    kShellListRefreshed = 3,
    kShellListStateClicked = 4,
    kShellTreeSelectionChanged = 0,
    kShellTreeButtonDown = 1,
};

// A left-button hit in the list: the point (client coordinates), the wx hit-test flags and the
// row (-1 none).
struct SShellListHitTest {
    wxPoint point;
    int flags = 0;
    long item = -1;
};
// A left-button hit in the tree: the point, the wx hit-test flags and the item (may be unset).
struct SShellTreeHitTest {
    wxPoint point;
    int flags = 0;
    wxTreeItemId item;
};

// Sends the message to the owner; false without an owner or message id.
bool SendShellViewMessage(wxWindow* owner, std::uint32_t message, std::int32_t wParam,
                          std::int64_t lParam);
template <class T>
bool SendShellViewMessage(wxWindow* owner, std::uint32_t message, std::int32_t wParam,
                          const T* data) {
    return SendShellViewMessage(owner, message, wParam,
                                static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(data)));
}

// The owner's readers of a received message's lParam, each for its row of the table above.
const std::u16string& ShellMessageText(const CWindowMessageEvent& event);
const SShellListItem& ShellMessageListItem(const CWindowMessageEvent& event);
const SShellListHitTest& ShellMessageListHit(const CWindowMessageEvent& event);
const SShellTreeHitTest& ShellMessageTreeHit(const CWindowMessageEvent& event);

// The application's skinning of a view's window (CKelvadApp::SkinWxWindow); none by default.
void SetShellViewSkinner(std::function<void(wxWindow*)> skinner);
void SkinShellView(wxWindow* window);
