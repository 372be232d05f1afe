/*
 * Builds the window that the GUI tests drive and turns the views' notifications into plain
 * records. Construction runs in a fixed order: skin objects, skinner hook, frame and panel, state
 * images, message handler, then the tree and the list, which share one provider. From there a
 * view's message arrives at the panel as an event, record() copies what a test needs out of it,
 * and the test reads the messages vector. The tests make a CShellScene first, so that the home
 * folder and the folder sources are in place when the tree is filled.
 */
#pragma once
// A skinned frame with the shell folder tree and the shell file list side by side on one
// owner panel, which writes down every message the views send it.

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/shellviews/ShellFileList.h"
#include "kelvad/shellviews/ShellFolderTree.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "kelvad/shellviews/tests/ShellTestSupport.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/DpiScale.h"

namespace shellviews::testing {

namespace gui = vanto::gui::win32::testing;

// Both views report to the same panel, so the two ids must differ: record() and countOf() tell the
// sender by them.
inline constexpr std::uint32_t kTreeMessage = 1251;
inline constexpr std::uint32_t kListMessage = 1252;

// A copy that outlives its event. What number means depends on the sender: the row for a state
// click in the list, the hit flags for a button press in the tree, and otherwise the event's raw
// lParam.
struct SMessage {
    std::uint32_t message = 0;
    std::int32_t wParam = 0;
    // The folder name, the record's name, the row, or the hit's row.
    std::string text;
    std::int64_t number = 0;
};

inline std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

// State images over transparent pixels: 0 unused, 1 an empty box, 2 and 3 a checked box.
inline void fillStateImages(CShellItemStateProvider& provider, wxWindow& window) {
    wxImageList& images = *provider.GetImageList();
    const wxSize side = images.GetSize();
    for (int index = 0; index < 4; ++index) {
        wxImage clear(side);
        clear.InitAlpha();
        // One alpha byte per pixel, set to 0, makes the whole image transparent, so index 0 stays
        // blank and the others show nothing but their box.
        std::fill_n(clear.GetAlpha(), side.GetWidth() * side.GetHeight(), 0);
        wxBitmap bitmap(clear);
        if (index > 0) {
            // The DC lives in this block so that it lets go of the bitmap before the bitmap is
            // added to the list.
            wxMemoryDC dc(bitmap);
            wxRendererNative::Get().DrawCheckBox(&window, dc, wxRect(side).Deflate(1),
                                                 index > 1 ? wxCONTROL_CHECKED : 0);
        }
        images.Add(bitmap);
    }
}

class CShellViewsFrame {
public:
    CShellViewsFrame() {
        const std::filesystem::path skinFolder =
            std::filesystem::path(TW_RESOURCE_DIR) / "skins/default/default/baseskin";
        m_skin = vanto::newObject<common::skin::CBaseSkinProviderFallback>(
            std::vector<vanto::P<vanto::IURI>>{
                vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(skinFolder.string()))});
        m_override = std::make_shared<common::skin::CBaseSkinMessageOverride>();
        m_traverser = std::make_shared<common::skin::CBaseSkinTraverser>(m_override, m_skin);
        // Set before the views are created, so the hook is there when they make their windows. It
        // captures this, which is why the destructor clears it first.
        SetShellViewSkinner([this](wxWindow* window) { m_traverser->skinWindow(window); });

        frame = new wxFrame(nullptr, wxID_ANY, "Backup selection");
        owner = new wxPanel(frame);
        fillStateImages(provider, *owner);
        // Bound before the views exist, so that messages sent during their creation have a
        // receiver too.
        owner->Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) { record(event); });
        tree.Create(owner, 1037, wxRect(0, 0, 300, 400), kTreeMessage, &provider);
        list.Create(owner, 1036, wxRect(0, 0, 560, 400), kListMessage, &provider);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        // From here the sizer decides the sizes, two parts for the tree to five for the list, in
        // place of the rectangles given to Create.
        sizer->Add(tree.GetWindow(), wxSizerFlags(2).Expand().Border(wxALL, 8));
        sizer->Add(list.GetWindow(),
                   wxSizerFlags(5).Expand().Border(wxTOP | wxRIGHT | wxBOTTOM, 8));
        owner->SetSizer(sizer);
        m_traverser->skinWindow(frame);
        frame->SetClientSize(960, 420);
        frame->Show();
        gui::waitFor([this] { return frame->IsShownOnScreen(); });
        gui::yieldToEvents();
        // Drops whatever creation and the first layout sent, so a test counts from zero.
        messages.clear();
    }
    // The views go while the panel and the provider they were given still exist. Destroying a
    // top-level wx window is deferred, so the last yield gives the pending deletion a chance to
    // run.
    ~CShellViewsFrame() {
        SetShellViewSkinner(nullptr);
        tree.Destroy();
        list.Destroy();
        common::skin::unskinWindow(frame);
        frame->Destroy();
        gui::yieldToEvents();
    }

    std::vector<std::string> listNames() const {
        std::vector<std::string> names;
        for (long row = 0; row < list.GetWindow()->GetItemCount(); ++row) {
            names.push_back(list.GetWindow()->GetItemText(row, 0).utf8_string());
        }
        return names;
    }
    // Looks the row up afresh in the order now shown, so a result is stale after a sort or
    // refresh. Returns -1 for a missing name, which the tests use as their check for absence.
    long rowOf(const std::string& name) const {
        const std::vector<std::string> names = listNames();
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<long>(found - names.begin());
    }
    std::vector<std::string> childNames(const wxTreeItemId& item) const {
        std::vector<std::string> names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetWindow()->GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetWindow()->GetNextChild(item, cookie)) {
            names.push_back(tree.GetWindow()->GetItemText(child).utf8_string());
        }
        return names;
    }
    // Searches direct children and returns an invalid item when none matches, so callers can test
    // IsOk().
    wxTreeItemId childNamed(const wxTreeItemId& item, const std::string& name) const {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetWindow()->GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetWindow()->GetNextChild(item, cookie)) {
            if (tree.GetWindow()->GetItemText(child).utf8_string() == name) {
                return child;
            }
        }
        return {};
    }
    // A point of the row's name cell, at x pixels from the row's left, in the coordinates
    // the list hit-tests (its inner window's): the middle of the band that hits the row.
    wxPoint rowPoint(long row, int x) const {
        wxRect rect;
        list.GetWindow()->GetItemRect(row, rect);
        std::vector<int> hits;
        // Tries each height of the inner window, because the item rectangle and the hit test need
        // not share an origin. If heights 20 to 37 hit the row, that is 18 hits, and index 9 gives
        // 29. With no hit, y is -1.
        for (int y = 0; y < innerList()->GetClientSize().y; ++y) {
            int flags = 0;
            if (list.GetWindow()->HitTest(wxPoint(rect.x + x, y), flags) == row) {
                hits.push_back(y);
            }
        }
        return wxPoint(rect.x + x, hits.empty() ? -1 : hits[hits.size() / 2]);
    }
    // The generic wx list draws its rows in a child window of this class, and mouse and key events
    // must go there. A control without such a child gets them itself.
    wxWindow* innerList() const {
        for (wxWindow* child : list.GetWindow()->GetChildren()) {
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
                return child;
            }
        }
        return list.GetWindow();
    }
    // Hands the event straight to the window's handlers without moving the real pointer, then
    // yields so that messages queued by them are recorded before the caller looks.
    void mouse(wxWindow* window, wxEventType type, const wxPoint& point) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        gui::yieldToEvents();
    }

    wxFrame* frame = nullptr;
    wxPanel* owner = nullptr;
    CNameStateProvider provider;
    CShellFolderTree tree;
    CShellFileList list;
    std::vector<SMessage> messages;

private:
    void record(CWindowMessageEvent& event) {
        SMessage message{event.getMessage(), event.getWParam(), {}, event.getLParam()};
        if (message.message == kListMessage) {
            switch (message.wParam) {
                case kShellListFolderOpened:
                    message.text = utf8(ShellMessageText(event));
                    break;
                case kShellListItemMenu:
                    message.text = utf8(ShellMessageListItem(event).displayName);
                    break;
                case kShellListStateClicked:
                    message.number = ShellMessageListHit(event).item;
                    break;
                default:
                    break;
            }
        } else if (message.message == kTreeMessage && message.wParam == kShellTreeButtonDown) {
            // A press beside the items has no valid item, so the text stays empty while the flags
            // still tell where it fell.
            const SShellTreeHitTest& hit = ShellMessageTreeHit(event);
            message.text = hit.item.IsOk() ? tree.GetWindow()->GetItemText(hit.item).utf8_string()
                                           : std::string();
            message.number = hit.flags;
        }
        messages.push_back(message);
    }

    vanto::P<vanto::gui::IBaseSkinProvider> m_skin;
    std::shared_ptr<common::skin::CBaseSkinMessageOverride> m_override;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_traverser;
};

}  // namespace shellviews::testing
