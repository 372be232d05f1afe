/*
 * Keeps a list of tab titles in step with a tab view and lets a test pick a tab as a user would.
 * The peer's constructor copies the titles and the selection from the owner without logging. After
 * that the owner's calls are logged first and then applied to the list. Inserts and removals read
 * the selection back from the owner, so they store what the owner reports at that moment. choose
 * runs the other way, from peer to owner.
 */
#include "vanto/gui/testsupport/RecordingTabView.h"

#include <string>

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui::test {

namespace {

std::string titleOf(ITabViewPage* page) {
    return page ? page->getTitle().toStdString() : std::string("none");
}

class CTabViewFactory : public CObject, public ICoreTabViewFactory {
public:
    explicit CTabViewFactory(CRecordingWindowSystem* system) : m_system(system) {}

    P<ICoreTabView> createCoreTabView(ITabView* owner, IValueList*, bool) override {
        const P<CRecordingTabViewPeer> peer =
            newObject<CRecordingTabViewPeer>(owner, m_system->callLog);
        // The constructor has already filled the tabs, so a test's configure hook, run inside
        // adopt, sees them.
        m_system->adopt(peer, "tabview");
        return peer;
    }

private:
    // The window system holds the factory; it points back without a reference.
    CRecordingWindowSystem* m_system;
};

}  // namespace

CRecordingTabViewPeer::CRecordingTabViewPeer(ITabView* owner, const P<CCallLog>& log)
    : CRecordingCoreWindow(owner, log), tabView(owner) {
    for (std::int32_t i = 0; i < owner->getPageCount(); ++i) {
        tabs.push_back(titleOf(owner->getPage(i).get()));
    }
    selected = owner->getCurrentPageIndex();
}

void CRecordingTabViewPeer::beforeInsertPage(std::int32_t index, ITabViewPage* page) {
    log("beforeInsertPage", std::to_string(index) + " " + titleOf(page));
}

void CRecordingTabViewPeer::insertPage(std::int32_t index, ITabViewPage* page) {
    log("insertPage", std::to_string(index) + " " + titleOf(page));
    // index may equal the tab count, which appends. With tabs A and C, inserting B at 1 gives A,
    // B, C.
    tabs.insert(tabs.begin() + index, titleOf(page));
    selected = tabView->getCurrentPageIndex();
}

void CRecordingTabViewPeer::beforeRemovePage(ITabViewPage* page, std::int32_t index) {
    log("beforeRemovePage", titleOf(page) + " " + std::to_string(index));
}

void CRecordingTabViewPeer::removePage(ITabViewPage* page, std::int32_t index) {
    log("removePage", titleOf(page) + " " + std::to_string(index));
    tabs.erase(tabs.begin() + index);
    selected = tabView->getCurrentPageIndex();
}

void CRecordingTabViewPeer::beforeRemoveAllPages() {
    log("beforeRemoveAllPages");
}

void CRecordingTabViewPeer::removeAllPages() {
    log("removeAllPages");
    tabs.clear();
    selected = -1;
}

void CRecordingTabViewPeer::selectPage(ITabViewPage* page, std::int32_t index) {
    log("selectPage", titleOf(page) + " " + std::to_string(index));
    selected = index;
}

void CRecordingTabViewPeer::updatePageTitle(ITabViewPage* page) {
    log("updatePageTitle", titleOf(page));
    // at checks the range: a negative index turns into a huge size_t and throws instead of writing
    // outside the list.
    tabs.at(static_cast<std::size_t>(tabView->indexOfPage(page))) = titleOf(page);
}

void CRecordingTabViewPeer::updatePageImage(ITabViewPage* page) {
    log("updatePageImage", titleOf(page));
}

void CRecordingTabViewPeer::choose(std::int32_t index) {
    selected = index;
    // Holds a reference so that the owner outlives its own callback.
    const P<ITabView> owner(tabView);
    // -1 has no page to look up, so the owner gets null together with -1.
    const P<ITabViewPage> page = index == -1 ? nullptr : owner->getPage(index);
    owner->onPageSelected(page.get(), index);
}

void registerRecordingTabView(CRecordingWindowSystem& system) {
    const P<CTabViewFactory> factory = newObject<CTabViewFactory>(&system);
    system.addCoreWindowFactory(String(corefactory::kTabView), factory.get());
}

}  // namespace vanto::gui::test
