#pragma once
// What the autorun editor asks of the application that hosts it, in the order it calls on it.

#include <cstdint>
#include <vector>

#include <wx/string.h>

class wxWindow;

namespace aed {

// The host application of the autorun editor. Destroying it through this interface is allowed.
// GUI thread only.
class IWizard {
public:
    virtual ~IWizard() = default;
    virtual void showHelpTopic(const wxString& topic) = 0;
    virtual bool isExpertMode() = 0;
    virtual wxWindow* getPreviewWindow() = 0;
    virtual void projectChanged(bool changed) = 0;
    virtual bool isSimulating() = 0;
    virtual bool isWriteToImage() = 0;
    virtual void beginBusy() = 0;
    virtual bool canUseHardwareEncoder() = 0;
    virtual bool isPortableEdition() = 0;
    virtual bool isDemoVersion() = 0;
    virtual void endBusy() = 0;
    virtual void enableNext(bool enable) = 0;
    virtual void enableBack(bool enable) = 0;
    virtual void updateButtons() = 0;
    virtual void openLink(const wxString& target) = 0;
    virtual std::vector<wxString> openFilesDialog(const wxString& title, const wxString& filter,
                                                  const wxString& defaultPath,
                                                  std::int32_t options) = 0;
    virtual bool canPreview() = 0;
    virtual bool canWrite() = 0;
    virtual void pageShown() = 0;
    virtual void pageHidden() = 0;
    virtual int messageBox(wxWindow* parent, const wxString& message, const wxString& caption,
                           long style) = 0;
};

}  // namespace aed
