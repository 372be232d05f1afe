#pragma once
// What the video-disc authoring module asks of the application that hosts it, in the order the
// module calls on it.

#include <cstdint>

#include <wx/string.h>

class wxWindow;

namespace authed::data {

// An error the module hands its host: the engine it came from reports it with a code and a text.
struct SModuleError {
    std::int32_t code = 0;
    wxString message;
};

// The host application of the authoring module. GUI thread only.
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
    virtual void endBusy() = 0;
    virtual void enableMenu(bool enable) = 0;
    virtual void enableNext(bool enable) = 0;
    virtual void enableBack(bool enable) = 0;
    virtual void enableAutoSave(bool enable) = 0;
    virtual void pageShown() = 0;
    virtual void pageHidden() = 0;
    virtual void updateButtons() = 0;
    virtual wxWindow* getParentFrame() = 0;
    virtual void openLink(const wxString& target) = 0;
    virtual void reportMovieDiscError(const SModuleError& error) = 0;
    virtual void reportMovieEditorError(const SModuleError& error) = 0;
    virtual wxString openFileDialog(const wxString& title, const wxString& filter,
                                    const wxString& defaultPath, std::int32_t options) = 0;
    virtual bool canPreview() = 0;
    virtual bool isDemoVersion() = 0;
    virtual int messageBox(wxWindow* parent, const wxString& message, const wxString& caption,
                           long style) = 0;
    virtual void reportMoviePlayerError(const SModuleError& error) = 0;
};

}  // namespace authed::data
