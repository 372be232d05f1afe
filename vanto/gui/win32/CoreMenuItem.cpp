/*
 * Puts portable menu items and separators into their parent's native menu and takes them out when
 * their peers die. An entry is inserted at the element's position before its peer is made; an item
 * then fetches a command id from the parent's peer and pushes its text, image, enabled and checked
 * state through it. The setters look the parent's peer up afresh, so without one a change reaches
 * no native menu.
 */
#include "vanto/gui/win32/CoreMenuItem.h"

#include <exception>

#include "vanto/gui/win32/CoreMenu.h"
#include "vanto/gui/win32/MenuHandle.h"
#include "vanto/gui/win32/Win32Bitmap.h"

namespace vanto::gui::win32 {

namespace {

std::int32_t positionIn(const IMenuElement& element) {
    const P<IMenuElement> parent = element.getParent();
    return parent ? parent->indexOf(&element) : -1;
}

// Deletes the element's entry from the parent's menu and takes it out of the root's records.
void removeEntry(IMenuElement& element, bool releaseId) {
    // Called from destructors, where an escaping exception would end the program; parentMenuOf
    // raises CCastError for a peer of another kind.
    try {
        const P<IWin32CoreMenu> parent = parentMenuOf(element);
        if (!parent) {
            return;
        }
        // The position comes from the parent's list, so the element must still be listed there
        // when its peer dies.
        menuhandle::remove(parent->getMenuHandle(), positionIn(element));
        parent->removeChild(&element);
        if (releaseId) {
            parent->releaseCommandId(&element);
        }
    } catch (const std::exception&) {
        // A parent of another kind never held the entry.
    }
}

}  // namespace

P<CCoreMenuItem> CCoreMenuItem::create(IMenuElement* element) {
    // attach changes this entry, so it has to be in the native menu first.
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*element)) {
        // A placeholder entry; the item gives it its id and state.
        menuhandle::insertItem(parent->getMenuHandle(), positionIn(*element), 0);
    }
    const P<CCoreMenuItem> peer = newObject<CCoreMenuItem>(element);
    // If this throws, the released peer's destructor deletes the entry again.
    peer->attach();
    return peer;
}

CCoreMenuItem::CCoreMenuItem(IMenuElement* element) : m_element(element) {}

CCoreMenuItem::~CCoreMenuItem() {
    removeEntry(*m_element, true);
}

void CCoreMenuItem::attach() {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        // The entry carries the placeholder id 0 until setElementCommandId below. The root counts
        // from 1000, and a sub-menu leaves the numbering to its root.
        const std::int32_t id = parent->allocateCommandId(m_element);
        parent->addChild(m_element);
        parent->setElementCommandId(m_element, id);
    }
    // m_bitmap is still null here, so the text goes alone and setImage adds the picture.
    setText(m_element->getText());
    setImage(m_element->getImage().get());
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementEnabled(m_element, m_element->isEnabled());
    }
    setChecked(m_element->isChecked());
}

void CCoreMenuItem::setEnabled(bool enabled) {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementEnabled(m_element, enabled);
    }
}

void CCoreMenuItem::setText(const String& text) {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementText(m_element, text);
        if (m_bitmap) {
            parent->setElementBitmap(m_element, m_bitmap.get());
        }
    }
}

void CCoreMenuItem::setChecked(bool checked) {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementChecked(m_element, checked);
    }
}

void CCoreMenuItem::setImage(IImage* image) {
    m_image = image;
    if (CWin32Bitmap* const bitmap = queryWin32Bitmap(image, true)) {
        m_bitmap = bitmap;
    } else if (image) {
        m_bitmap = createWin32Bitmap(*image);
    } else {
        m_bitmap = nullptr;
    }
    // A null bitmap is passed on too, so that the parent learns that the image has gone.
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementBitmap(m_element, m_bitmap.get());
    }
}

P<CCoreMenuSeparator> CCoreMenuSeparator::create(IMenuElement* element) {
    const P<IWin32CoreMenu> parent = parentMenuOf(*element);
    if (parent) {
        menuhandle::insertSeparator(parent->getMenuHandle(), positionIn(*element));
    }
    const P<CCoreMenuSeparator> peer = newObject<CCoreMenuSeparator>(element);
    // No command id is fetched for a separator, which is why its destructor asks for none to be
    // released.
    if (parent) {
        parent->addChild(element);
    }
    return peer;
}

CCoreMenuSeparator::CCoreMenuSeparator(IMenuElement* element) : m_element(element) {}

CCoreMenuSeparator::~CCoreMenuSeparator() {
    removeEntry(*m_element, false);
}

}  // namespace vanto::gui::win32
