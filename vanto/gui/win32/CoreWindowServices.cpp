/*
 * Paints the background of a core window, passes repaint and tooltip requests to its wx window,
 * and turns dropped files into events. The wx window has one place for a drop target, which the
 * file target and the framework's drag-and-drop target share in turn; m_fileDropInstalled records
 * whether the file target holds it. A file drop runs from CFileDropTarget through dropFiles to
 * m_fileDropListeners.
 */
#include <wx/dc.h>
#include <wx/dnd.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/gui/win32/DropTargetBridge.h"
#include "vanto/gui/win32/WxConversions.h"

// Background, repaint requests, tooltips and drops of core windows.
namespace vanto::gui::win32 {

namespace {

// Hands the files dropped on the window (text/uri-list) to its core window.
class CFileDropTarget : public wxFileDropTarget {
public:
    explicit CFileDropTarget(wxWindow& window) : m_window(&window) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
        CCoreWindow* const core = CCoreWindow::findCoreWindow(m_window);
        if (!core) {
            return false;
        }
        std::vector<String> paths;
        paths.reserve(names.size());
        for (const wxString& name : names) {
            paths.push_back(fromWxString(name));
        }
        const wxSize client = m_window->GetClientSize();
        // The client area is half open: in one 200 wide, x = 199 is inside and x = 200 is not. A
        // drop outside is reported at (-1, -1).
        const bool inside = x >= 0 && y >= 0 && x < client.x && y < client.y;
        core->dropFiles(paths, inside ? CPoint{x, y} : CPoint{-1, -1});
        return true;
    }

private:
    wxWindow* m_window;
};

}  // namespace

bool CCoreWindow::onEraseBackground(wxDC& dc) {
    const CRect client = getClientRect();
    if (m_noBackgroundColor) {
        // The window's own (system) background.
        dc.SetBackground(wxBrush(m_window->GetBackgroundColour()));
        dc.Clear();
        return true;
    }
    const P<IWin32Brush> brush = backgroundBrush();
    // The transparent pen leaves out the outline. Without a background brush, m_backgroundColor
    // fills the area.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(brush ? brush->getHandle() : wxBrush(toWxColour(m_backgroundColor)));
    dc.DrawRectangle(toWxRect(client));
    return true;
}

// Only marks the area for painting, the whole window when rect is null. The painting comes later,
// or at once when repaintNow goes on to updateNow.
void CCoreWindow::repaint(const CRect* rect, bool) {
    if (!m_window) {
        return;
    }
    if (rect) {
        m_window->RefreshRect(toWxRect(*rect));
    } else {
        m_window->Refresh();
    }
}

void CCoreWindow::updateNow() {
    if (m_window) {
        m_window->Update();
    }
}

void CCoreWindow::repaintNow(const CRect* rect, bool erase) {
    repaint(rect, erase);
    updateNow();
}

void CCoreWindow::setToolTipText(const String& text) {
    if (!m_window) {
        return;
    }
    // Empty text removes the tooltip altogether, after which hasToolTip returns false.
    if (text.isEmpty()) {
        m_window->UnsetToolTip();
        return;
    }
    if (wxToolTip* const tip = m_window->GetToolTip()) {
        tip->SetTip(toWxString(text));
    } else {
        m_window->SetToolTip(toWxString(text));
    }
}

bool CCoreWindow::hasToolTip() const {
    return m_window && m_window->GetToolTip() != nullptr;
}

void CCoreWindow::setAcceptsFileDrops(bool accept) {
    m_acceptsFileDrops = accept;
    updateFileDropTarget();
}

void CCoreWindow::updateFileDropTarget() {
    if (!m_window || !m_eventHandler) {
        return;
    }
    // The framework's drag-and-drop target, when set, takes the window's drops.
    const bool wanted = m_acceptsFileDrops && !m_dropTarget;
    // Acts only on a change, so repeated calls don't replace a file target already in place.
    if (wanted && !m_fileDropInstalled) {
        m_window->SetDropTarget(new CFileDropTarget(*m_window));
        m_fileDropInstalled = true;
    } else if (!wanted && m_fileDropInstalled) {
        m_window->SetDropTarget(nullptr);
        m_fileDropInstalled = false;
    }
}

void CCoreWindow::dropFiles(const std::vector<String>& paths, CPoint point) {
    if (!m_acceptsFileDrops) {
        return;
    }
    const P<CFileDropEvent> event =
        newObject<CFileDropEvent>(m_portable, point, static_cast<std::int32_t>(paths.size()));
    const P<ISystem> system = getSystem();
    for (const String& path : paths) {
        const P<IURI> uri = system->getUriFromPath(path);
        event->addFile(uri.get());
    }
    // One event carries all the paths as URIs, and the listeners share it.
    m_fileDropListeners.notify([&](IFileDropListener& l) { l.handleFileDrop(*event); });
}

void CCoreWindow::setDropTarget(IDragDropTarget* target) {
    attachDropTarget(target, false);
}

void CCoreWindow::setDropTargetStrong(IDragDropTarget* target) {
    attachDropTarget(target, true);
}

void CCoreWindow::attachDropTarget(IDragDropTarget* target, bool held) {
    m_dropTarget = target ? PFrail<IDragDropTarget>(target, held) : PFrail<IDragDropTarget>();
    // Reads m_dropTarget, so it follows the assignment. It also has to precede the registration
    // below: its SetDropTarget(nullptr), done later, would clear whatever target the window had by
    // then.
    updateFileDropTarget();
    if (!m_window || !m_eventHandler) {
        return;
    }
    // When the target is cleared while file drops are accepted, the call above has just put the
    // file target back; the revoke is skipped to leave it there.
    if (target) {
        registerDragDrop(*m_window, newObject<CDropTarget>(m_portable, target, held));
    } else if (!m_fileDropInstalled) {
        revokeDragDrop(*m_window);
    }
}

}  // namespace vanto::gui::win32
