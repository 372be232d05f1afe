#pragma once
// The page interface of the car wizard: every page, whether a wx panel of the module or a page
// the host makes, answers the wizard through these operations. The wizard pointer is set by
// the host before the page is used.

#include <cstdint>
#include <vector>

#include <wx/accel.h>
#include <wx/string.h>

#include "vanto/core/Ptr.h"

namespace cwz {

namespace data {
class CWizardData;
}

class IWizard;

// The command of the page's help key (F1).
inline constexpr int kHelpCommand = 16499;

class CWizardPage {
public:
    virtual ~CWizardPage() = default;

    // The page becomes the current page's content (onBeforeShow) or stops being it (onHide).
    virtual void enter() { onBeforeShow(); }
    virtual void leave() { onHide(); }
    // Whether the page may be left (quiet: no messages).
    virtual bool canLeave(data::CWizardData& data, bool backward, bool quiet) = 0;
    // Whether returning to the page drops the work done after it.
    virtual bool blocksBack(bool flag) = 0;
    // Stores the page's values into the data.
    virtual void commit(data::CWizardData& data, bool forward, bool flag) = 0;
    // Shows the data.
    virtual void load(data::CWizardData& data) = 0;
    virtual void refresh() = 0;
    virtual void reset() = 0;
    virtual void onBeforeShow() = 0;
    virtual void onShown() = 0;
    virtual void onHide() = 0;
    // Whether the run may be cancelled on this page (may ask).
    virtual bool canCancel() = 0;
    // The page id text; also the page's help topic.
    virtual wxString getPageId() const = 0;
    // A command of the main window; true when handled.
    virtual bool handleCommand(std::int32_t value, std::int32_t code, data::CWizardData& data) {
        return false;
    }
    // Appends the page's shortcuts: F1 as the help command.
    virtual void addAccelerators(std::vector<wxAcceleratorEntry>& list) {
        list.emplace_back(wxACCEL_NORMAL, WXK_F1, kHelpCommand);
    }

    void setWizard(IWizard* wizard) { m_wizard = wizard; }
    IWizard* getWizard() const { return m_wizard; }

private:
    IWizard* m_wizard = nullptr;
};

}  // namespace cwz
