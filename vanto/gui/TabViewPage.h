#pragma once

#include "vanto/gui/TabViewInterfaces.h"

namespace vanto::gui {

// A page of a tab view: it owns its window (a canvas window, hidden until its page becomes
// current), an id, a title and the program's user object. It points to its tab view without a
// reference (the view holds its pages). Every setter stores and tells the owning view, without
// comparing. GUI thread only.
class CTabViewPage : public CObject, public virtual ITabViewPage {
public:
    explicit CTabViewPage(const String& title);
    ~CTabViewPage() override;

    void setId(const String& id) override;
    String getId() const override { return m_id; }
    void setTitle(const String& title) override;
    String getTitle() const override { return m_title; }
    P<IWindow> getWindow() const override { return m_window; }
    void setUserObject(IBase* object) override { m_userObject = object; }
    P<IBase> getUserObject() const override { return m_userObject; }
    P<ITabView> getTabView() const override { return P<ITabView>(m_tabView); }
    void attachToTabView(ITabView* tabView) override;
    void detachFromTabView(ITabView* tabView) override;

private:
    String m_id;
    String m_title;
    P<IWindow> m_window;
    ITabView* m_tabView = nullptr;
    P<IBase> m_userObject;
};

}  // namespace vanto::gui
