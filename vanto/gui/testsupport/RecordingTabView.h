#pragma once

#include <string>
#include <vector>

#include "vanto/gui/TabViewInterfaces.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

// The recording peer of the tab view: it inserts a tab for each page its owner has when it is
// made, logs every later call with the page's title and keeps the tab titles as a native tab
// control would.
namespace vanto::gui::test {

class CRecordingTabViewPeer : public CRecordingCoreWindow, public virtual ICoreTabView {
public:
    CRecordingTabViewPeer(ITabView* owner, const P<CCallLog>& log);

    void beforeInsertPage(std::int32_t index, ITabViewPage* page) override;
    void insertPage(std::int32_t index, ITabViewPage* page) override;
    void beforeRemovePage(ITabViewPage* page, std::int32_t index) override;
    void removePage(ITabViewPage* page, std::int32_t index) override;
    void beforeRemoveAllPages() override;
    void removeAllPages() override;
    void selectPage(ITabViewPage* page, std::int32_t index) override;
    void updatePageTitle(ITabViewPage* page) override;
    void updatePageImage(ITabViewPage* page) override;

    // The user clicks the tab at the index (-1: the control lost its selection).
    void choose(std::int32_t index);

    ITabView* tabView;
    std::vector<std::string> tabs;
    std::int32_t selected = -1;
};

// Registers the tab view peer's factory in the window system.
void registerRecordingTabView(CRecordingWindowSystem& system);

}  // namespace vanto::gui::test
