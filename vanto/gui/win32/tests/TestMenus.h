#pragma once

#include <cstdint>
#include <vector>

#include "vanto/gui/MenuInterfaces.h"
#include "vanto/gui/WindowParts.h"
#include "vanto/gui/WindowSystem.h"

// Small portable menus for the menu peers' tests: a tree of elements that keep their state as
// the portable menus do, make their peers through the factories of their kind (parents before
// children) and count their activations.
namespace vanto::gui::win32::testing {

class CTestMenuElement : public CObject, public virtual IMenuElement, public virtual IWindowMenu {
public:
    enum class EKind { popup, windowMenu, subMenu, item, separator };

    CTestMenuElement(EKind kind, const String& text, std::int32_t result = 0);
    ~CTestMenuElement() override;

    // Appends a child; it gets its peer at once when this element has one.
    P<CTestMenuElement> add(EKind kind, const String& text, std::int32_t result = 0);
    // The child's peer goes first (it still finds its entry), then the child.
    void remove(CTestMenuElement* child);
    // Makes the peers of this element and its children; drops them again.
    void realize(IWindowSystem& windowSystem);
    void unrealize();

    // The portable state is stored before the peer is told.
    void setEnabled(bool enabled);
    void setChecked(bool checked);
    void setText(const String& text);

    P<IMenuElement> getParent() const override { return P<IMenuElement>(m_parent); }
    P<ICoreMenuElement> getCoreMenu() const override { return m_peer; }
    std::int32_t indexOf(const IMenuElement* element) const override;
    bool isEnabled() const override { return m_enabled; }
    String getText() const override { return m_text; }
    P<IImage> getImage() const override { return m_image; }
    bool isChecked() const override { return m_checked; }
    std::int32_t activate() override;
    P<IWindow> getWindow() const override { return m_window; }

    // IWindowMenu: a window menu made for the window's peer shows on it.
    void realizeMenu() override;
    void unrealizeMenu() override;
    void attachToWindow(IWindow* window) override;
    void detachFromWindow(IWindow* window) override;

    void setImage(const P<IImage>& image) { m_image = image; }
    std::int32_t activations = 0;

private:
    EKind m_kind;
    String m_text;
    std::int32_t m_result;
    bool m_enabled = true;
    bool m_checked = false;
    P<IImage> m_image;
    CTestMenuElement* m_parent = nullptr;
    std::vector<P<CTestMenuElement>> m_children;
    P<ICoreMenuElement> m_peer;
    P<IWindowSystem> m_windowSystem;
    IWindow* m_window = nullptr;
};

}  // namespace vanto::gui::win32::testing
