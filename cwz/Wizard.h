#pragma once
// The car wizard's wizard: its pages in registration order (a page's id is its position),
// the current page, the run's data and the page it started on. IWizard is what the pages ask
// of the wizard and its host (buttons, menu, messages, dialogs, help, the kind of target,
// audio preview); the host's wizard derives from CWizard and fills in the host's part. GUI
// thread.

#include <cstdint>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

#include "cwz/WizardPage.h"
#include "cwz/data/WizardData.h"
#include "vanto/core/Ptr.h"

class wxWindow;

namespace cwz {

class IWizard {
public:
    virtual ~IWizard() = default;
    virtual void setModified(bool modified) = 0;
    virtual bool isModified() = 0;
    virtual void enableMenu(bool enable) = 0;
    // The module's busy notice; the host takes it without acting on it.
    virtual void setBusy(bool busy) = 0;
    virtual void enableNext(bool enable) = 0;
    virtual void enableBack(bool enable) = 0;
    virtual bool goNext() = 0;
    virtual bool goBack() = 0;
    // The answer is the wx button id (wxID_YES ...); extraFlags 4 and 16 are the skinned
    // dialog's own buttons, see the host.
    virtual std::int64_t showMessage(wxWindow* parent, const wxString& text,
                                     const wxString& caption, long style, long extraFlags) = 0;
    // The chosen files as URI texts; empty when cancelled.
    virtual std::vector<wxString> showFileDialog(wxWindow* parent, const wxString& title,
                                                 const wxString& filter,
                                                 const wxString& defaultPath, long style) = 0;
    virtual void showHelp(const wxString& topic) = 0;
    // The target is a CD or DVD drive (true) or a volume (false).
    virtual void setOpticalTarget(bool optical) = 0;
    virtual void playAudioFile(const wxString& fileName) = 0;
};

class CWizard : public wxEvtHandler, public IWizard {
public:
    struct CWizardPageInfo {
        // The page's wx window; none for a page the host shows itself.
        wxWindow* window = nullptr;
        CWizardPage* page = nullptr;
        wxString title;
        std::int32_t id = -1;
    };

    CWizard();
    ~CWizard() override;

    // Begins a run: the stored data or fresh data of the filter, every page reset, Next and
    // Back enabled, the start page chosen from the flow and loaded.
    virtual void start(std::int32_t playerTypeFilter, const vanto::P<data::CWizardData>& stored);
    virtual void navigate(bool forward);
    // Ends the run: the current page is left (force: without asking) and none is current.
    // The run ends inside the program's loop; nothing here leaves it.
    virtual void close(bool force);
    virtual void addPage(wxWindow* window, CWizardPage* page, const wxString& title,
                         std::int32_t id);
    virtual bool canQuit();

    void setModified(bool modified) override;
    bool isModified() override;

    const std::vector<CWizardPageInfo>& getPages() const { return m_pages; }
    std::int32_t getCurrentIndex() const { return m_current; }
    void setCurrentIndex(std::int32_t index) { m_current = index; }
    // The current page's entry; null without one.
    const CWizardPageInfo* currentPage() const;
    const vanto::P<data::CWizardData>& getData() const { return m_data; }
    std::int32_t getStartPageId() const { return m_startPageId; }
    // The help command of a page's F1: the current page's help; false for other commands.
    bool handleHelpCommand(std::int32_t command);

protected:
    std::vector<CWizardPageInfo> m_pages;
    std::int32_t m_current = -1;
    vanto::P<data::CWizardData> m_data;
    std::int32_t m_startPageId = 0;
};

}  // namespace cwz
