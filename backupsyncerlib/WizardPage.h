#pragma once
// What the host calls on a page of the mobile-device backup wizard, and the page template the
// two pages stand on.

#include <vector>

#include <wx/accel.h>
#include <wx/string.h>
#include <wx/window.h>

#include "backupsyncerlib/BackupConfiguration.h"
#include "backupsyncerlib/Wizard.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "wxutil/HostedPanel.h"

namespace backupsyncerlib {

// An object the host hands to a page between its begin and end operations.
class IHostObject : public virtual vanto::IBase {
public:
    virtual void begin() = 0;
    virtual void end() = 0;
};

// A page as the host drives it; as a main-window page it is a hosted panel whose shown, hidden
// and shortcut operations are its entered, left and accelerator operations. GUI thread only.
class IWizardPage : public wxutil::IHostedPanel {
public:
    virtual ~IWizardPage() = default;
    // Takes a share of the host's configuration (may be empty), dropping the previous one.
    virtual void setConfiguration(const vanto::P<CBackupConfiguration>& configuration) = 0;
    virtual void applyHostObject(IHostObject* object) = 0;
    virtual bool show(bool show) = 0;
    virtual bool canGoBack() = 0;
    // The host, not owned; null for none.
    virtual void setWizard(IWizard* wizard) = 0;
    virtual IWizard* getWizard() = 0;
    // Asked before the host leaves the page forward; false keeps the page.
    virtual bool validate() = 0;
    // Empty: the host shows its own title and description.
    virtual wxString getTitle() = 0;
    virtual wxString getDescription() = 0;
    virtual const void* getHelpData() = 0;
    virtual void getAccelerators(std::vector<wxAcceleratorEntry>& accelerators) = 0;
    virtual void onPageEntered() = 0;
    virtual void onPageLeft() = 0;

    void pageShown() final { onPageEntered(); }
    void pageHidden() final { onPageLeft(); }
    void getAcceleratorEntries(std::vector<wxAcceleratorEntry>& entries) final {
        getAccelerators(entries);
    }
};

// The page's error display: with a wizard a message box (OK, error icon) captioned "Error:",
// else wx's error log.
void showPageError(wxWindow* page, IWizard* wizard, const wxString& text);
// The template's check on leaving: true without a configuration or when it is valid, else
// the invalid-configuration error is shown and false.
bool validatePageConfiguration(wxWindow* page, IWizard* wizard,
                               CBackupConfiguration* configuration);

// A page over its generated panel class Base (a wxPanel): the configuration (may be empty),
// the host (not owned, may be null) and whether the page is the host's current page, which is
// what IsShown answers.
template <class Base>
class TWizardPage : public Base, public IWizardPage {
public:
    template <class... Args>
    explicit TWizardPage(vanto::P<CBackupConfiguration> configuration, Args&&... args)
        : Base(std::forward<Args>(args)...), m_configuration(std::move(configuration)) {}

    void setConfiguration(const vanto::P<CBackupConfiguration>& configuration) override {
        m_configuration = configuration;
    }
    void applyHostObject(IHostObject* object) override {
        if (object == nullptr) {
            return;
        }
        object->begin();
        onApplyHostObject(object);
        object->end();
    }
    bool show(bool shown) override { return Show(shown); }
    bool canGoBack() override { return true; }
    void setWizard(IWizard* wizard) override { m_wizard = wizard; }
    IWizard* getWizard() override { return m_wizard; }
    bool validate() override {
        return validatePageConfiguration(this, m_wizard, m_configuration.get());
    }
    wxString getTitle() override { return wxString(); }
    wxString getDescription() override { return wxString(); }
    const void* getHelpData() override { return kHelpData; }
    void getAccelerators(std::vector<wxAcceleratorEntry>&) override {}
    void onPageEntered() override { m_active = true; }
    void onPageLeft() override { m_active = false; }

    virtual void onApplyHostObject(IHostObject*) {}

    bool Show(bool shown = true) override { return Base::Show(shown); }
    bool IsShown() const override { return m_active; }

    const vanto::P<CBackupConfiguration>& getConfiguration() const { return m_configuration; }
    bool isActive() const { return m_active; }

protected:
    void showError(const wxString& text) { showPageError(this, m_wizard, text); }

    vanto::P<CBackupConfiguration> m_configuration;
    IWizard* m_wizard = nullptr;
    bool m_active = false;

private:
    static constexpr unsigned char kHelpData[8] = {};
};

}  // namespace backupsyncerlib
