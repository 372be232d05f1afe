#include <cstdlib>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/gui/CellViewContentPanel.h"
#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

namespace {

constexpr std::int32_t kControlKey = -2;
constexpr std::int32_t kShiftKey = -3;
// A drag that moved further than this from its start is no click on a selected row.
constexpr std::int32_t kClickSlop = 5;

bool isKeyDown(std::int32_t code) {
    const P<IKeyboardManager>& keyboard = globalObject<IKeyboardManager>();
    return keyboard && keyboard->isKeyDown(code);
}

}  // namespace

void CCellViewContentPanel::handleMouseButton(IMouseButtonEvent& event) {
    const bool left = event.getButton() == kLeftButton;
    if (left) {
        m_expanderUsed = false;
        m_deselectedByPress = false;
    }
    if (const P<ICellViewContent> content = m_view->getContent()) {
        P<ICellViewRow> row;
        bool rowTaken = false;
        if (handleExpander(*content, event, row, rowTaken)) {
            if (left) {
                m_expanderUsed = true;
            }
            return;
        }
        auto& callbacks = m_view->getRowMouseCallbacks();
        if (!callbacks.isEmpty()) {
            if (!rowTaken) {
                row = content->getRowAt(event.getPosition().y);
            }
            fireCallbacks(callbacks, content.get(), row.get(), event);
        }
        const std::int32_t mode = content->getSelectionMode();
        if (mode != 0 && left) {
            if (event.getAction() == kButtonPressed) {
                pressSelect(*content, mode, event.getPosition().y);
            } else if (event.getAction() == kButtonReleased) {
                releaseSelect(*content);
            }
        }
    }
    if (event.getAction() == kButtonPressed) {
        requestFocus();
    }
}

bool CCellViewContentPanel::handleExpander(ICellViewContent& content, IMouseButtonEvent& event,
                                           P<ICellViewRow>& row, bool& rowTaken) {
    const CPoint p = event.getPosition();
    const SColumnHit hit = columnAt(p.x);
    if (!hit.column || !hit.column->hasExpander()) {
        setTrackedColumn(nullptr);
        return false;
    }
    row = content.getRowAt(p.y);
    rowTaken = true;
    if (!row) {
        setTrackedColumn(nullptr);
        return false;
    }
    setTrackedColumn(hit.column.get());
    std::int32_t top = 0;
    std::int32_t height = 0;
    row->getBounds(top, height);
    const CPoint inner{p.x - hit.left - m_view->getHorizontalPadding(),
                       p.y - top - m_view->getVerticalPadding()};
    return !hit.column->handleClick(row.get(), inner, event);
}

void CCellViewContentPanel::pressSelect(ICellViewContent& content, std::int32_t mode,
                                        std::int32_t y) {
    m_pendingKey = nullptr;
    const P<ICellViewRow> row = content.getRowAt(y);
    const bool control = isKeyDown(kControlKey);
    if (!row) {
        if (mode == 2) {
            const P<ICellViewRow> below = content.getRowBelow(y);
            if (!control) {
                content.clearSelection(0);
            }
            if (below) {
                below->notifySelectionChanged();
            }
            redrawAll();
        }
        return;
    }
    const bool shift = isKeyDown(kShiftKey);
    std::int32_t top = 0;
    std::int32_t height = 0;
    row->getBounds(top, height);
    if (shift && mode == 2) {
        content.clearSelection(0);
        content.selectRangeTo(row.get(), true);
        redrawAll();
        return;
    }
    if (!row->isSelectable()) {
        redrawAll();
        return;
    }
    bool everything = true;
    bool selected = true;
    if (control) {
        selected = !row->isSelected();
        everything = mode != 2;
    } else if (mode == 2) {
        if (row->isSelected()) {
            // The rest of the selection stays until the release, so that a drag may start.
            m_pendingKey = row->getKey();
            everything = false;
        } else {
            content.clearSelection(0);
        }
    }
    row->setSelected(selected);
    if (!selected) {
        m_deselectedByPress = true;
    }
    row->notifySelectionChanged();
    if (everything) {
        redrawAll();
    } else {
        const CRect strip{0, top, getSize().width, height};
        repaintNow(&strip, false);
    }
}

void CCellViewContentPanel::releaseSelect(ICellViewContent& content) {
    const P<ICellViewRowKey> key = std::exchange(m_pendingKey, nullptr);
    if (!key) {
        return;
    }
    content.clearSelection(0);
    if (key->isValid()) {
        if (const P<ICellViewRow> row = content.getRowForKey(key.get())) {
            row->setSelected(true);
        }
    }
    redrawAll();
}

void CCellViewContentPanel::handleDrag(IMouseDragEvent& event) {
    if (m_expanderUsed || event.getButton() != kLeftButton) {
        return;
    }
    const CPoint p = event.getPosition();
    const P<ICellViewContent> content = m_view->getContent();
    if (content && content->getSelectionMode() == 2) {
        if (const P<ICellViewRow> row = content->getRowAt(p.y)) {
            if (!isKeyDown(kControlKey)) {
                content->clearSelection(0);
            }
            if (content->selectRangeTo(row.get(), !m_deselectedByPress) > 1) {
                m_pendingKey = nullptr;
            }
            redrawAll();
        }
    }
    const CPoint start = event.getStartPosition();
    if (std::abs(p.x - start.x) > kClickSlop || std::abs(p.y - start.y) > kClickSlop) {
        m_pendingKey = nullptr;
    }
}

}  // namespace vanto::gui
