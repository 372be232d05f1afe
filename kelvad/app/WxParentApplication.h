/*
 * Answers what four hosted editor modules ask of the program. Each adapter class implements one
 * module's wizard interface and inherits a common base privately, so callers see only the
 * interface. A call that needs the program goes from the interface method to a protected base
 * helper, which has the application object and the manager's listener to work with; a question
 * with a fixed answer is settled in the adapter itself. The base's two members are the only state
 * kept, so an adapter remembers nothing of earlier calls.
 */
#pragma once
// The host side of the wx-based editor modules: what each module's wizard interface asks of the
// program, answered through the module manager, the main window or the application object.

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "aed/Wizard.h"
#include "authed/data/Wizard.h"
#include "backupsyncerlib/Wizard.h"
#include "isobrowser/Wizard.h"
#include "kelvad/app/WxProjectListener.h"

class CKelvadApp;
class wxWindow;

namespace kelvat {

// The answers the four adapters share. Holds the manager's listener (borrowed; the manager
// outlives its adapters) and the application object. GUI thread only; raises nothing of its
// own, a module's error is reported and shown.
class CWxParentApplicationBase {
public:
    CWxParentApplicationBase(CKelvadApp& app, IWxProjectListener* listener);

    // A message-box style without an icon gets the question icon when it has Yes or No, else
    // the information icon.
    static long messageBoxStyle(long style);
    // A module's filter text ends with "||" (appended when it does not contain it).
    static wxString moduleFilter(const wxString& filter);

protected:
    // These helpers are not virtual and the base is unrelated to the wizard interfaces, so none of
    // them answers a module by itself: an adapter has to override the interface method and forward
    // it.
    void showHelpTopic(const wxString& topic);
    void projectChanged(bool changed);
    void enableNext(bool enable);
    void enableBack(bool enable);
    void updateButtons();
    void enableMenu(bool enable);
    void enableAutoSave(bool enable);
    wxWindow* parentFrame();
    void openLink(const wxString& target);
    // kind: 0 movie-disc engine, 1 movie editor, 2 movie player.
    void reportError(int kind, const authed::data::SModuleError& error);
    // dialogKind and folderId are chosen by the adapter, not by the module: the authoring host
    // passes 15 and 25, the disc-image host 1 and 27. The other arguments come from the module as
    // they are.
    wxString fileDialog(const wxString& title, const wxString& filter, const wxString& defaultPath,
                        std::int32_t options, int dialogKind, int folderId);
    std::vector<wxString> multiFileDialog(const wxString& title, const wxString& filter,
                                          const wxString& defaultPath, std::int32_t options);
    wxString folderDialog(wxWindow* owner, const wxString& title);
    int messageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style);

    // A reference, so an adapter stays tied to one application object, which must outlive it.
    CKelvadApp& m_app;
    IWxProjectListener* m_listener;
};

// The authoring module's host.
class CWxParentApplicationAuthoring : public authed::data::IWizard, CWxParentApplicationBase {
public:
    using CWxParentApplicationBase::CWxParentApplicationBase;
    void showHelpTopic(const wxString& topic) override {
        // The qualification is needed: the override hides the base helper of the same name, and a
        // plain showHelpTopic(topic) would call itself without end. The same holds for the other
        // forwarders that share a helper's name.
        CWxParentApplicationBase::showHelpTopic(topic);
    }
    bool isExpertMode() override { return false; }
    // Null although canPreview answers true, so a caller has to cope with having no host window.
    wxWindow* getPreviewWindow() override { return nullptr; }
    void projectChanged(bool changed) override {
        CWxParentApplicationBase::projectChanged(changed);
    }
    bool isSimulating() override { return false; }
    bool isWriteToImage() override { return false; }
    // Neither beginBusy nor endBusy has an effect, so the host keeps no busy count and the calls
    // need not balance.
    void beginBusy() override {}
    bool canUseHardwareEncoder() override { return false; }
    bool isPortableEdition() override { return false; }
    void endBusy() override {}
    void enableMenu(bool enable) override { CWxParentApplicationBase::enableMenu(enable); }
    void enableNext(bool enable) override { CWxParentApplicationBase::enableNext(enable); }
    void enableBack(bool enable) override { CWxParentApplicationBase::enableBack(enable); }
    void enableAutoSave(bool enable) override { CWxParentApplicationBase::enableAutoSave(enable); }
    void pageShown() override {}
    void pageHidden() override {}
    void updateButtons() override { CWxParentApplicationBase::updateButtons(); }
    // The helper is called parentFrame, without "get", so no qualification is needed here.
    wxWindow* getParentFrame() override { return parentFrame(); }
    void openLink(const wxString& target) override { CWxParentApplicationBase::openLink(target); }
    void reportMovieDiscError(const authed::data::SModuleError& error) override {
        // The number must agree with the kinds listed at reportError; the three report methods
        // differ in nothing else, and a wrong number would report the error under another engine.
        reportError(0, error);
    }
    void reportMovieEditorError(const authed::data::SModuleError& error) override {
        reportError(1, error);
    }
    wxString openFileDialog(const wxString& title, const wxString& filter,
                            const wxString& defaultPath, std::int32_t options) override {
        // 15 and 25 are fixed for this module, which can choose the title, filter, path and
        // options only.
        return fileDialog(title, filter, defaultPath, options, 15, 25);
    }
    bool canPreview() override { return true; }
    bool isDemoVersion() override { return false; }
    int messageBox(wxWindow* parent, const wxString& message, const wxString& caption,
                   long style) override {
        return CWxParentApplicationBase::messageBox(parent, message, caption, style);
    }
    void reportMoviePlayerError(const authed::data::SModuleError& error) override {
        reportError(2, error);
    }
};

// The autorun editor's host.
class CWxParentApplicationAutorun : public aed::IWizard, CWxParentApplicationBase {
public:
    using CWxParentApplicationBase::CWxParentApplicationBase;
    void showHelpTopic(const wxString& topic) override {
        CWxParentApplicationBase::showHelpTopic(topic);
    }
    bool isExpertMode() override { return false; }
    wxWindow* getPreviewWindow() override { return nullptr; }
    void projectChanged(bool changed) override {
        // Reaches the same base helper as the authoring host, so a change to that helper affects
        // both modules.
        CWxParentApplicationBase::projectChanged(changed);
    }
    bool isSimulating() override { return false; }
    bool isWriteToImage() override { return false; }
    void beginBusy() override {}
    // A constant like its neighbours: the answer does not follow the program's settings, so a
    // module may ask at any time and gets the same reply.
    bool canUseHardwareEncoder() override { return false; }
    bool isPortableEdition() override { return false; }
    bool isDemoVersion() override { return false; }
    void endBusy() override {}
    void enableNext(bool enable) override { CWxParentApplicationBase::enableNext(enable); }
    void enableBack(bool enable) override { CWxParentApplicationBase::enableBack(enable); }
    void updateButtons() override { CWxParentApplicationBase::updateButtons(); }
    void openLink(const wxString& target) override { CWxParentApplicationBase::openLink(target); }
    std::vector<wxString> openFilesDialog(const wxString& title, const wxString& filter,
                                          const wxString& defaultPath,
                                          std::int32_t options) override {
        // Takes the helper for several files, which has no dialog kind or folder id to pass,
        // unlike the single-file one.
        return multiFileDialog(title, filter, defaultPath, options);
    }
    bool canPreview() override { return true; }
    bool canWrite() override { return true; }
    void pageShown() override {}
    void pageHidden() override {}
    int messageBox(wxWindow* parent, const wxString& message, const wxString& caption,
                   long style) override {
        return CWxParentApplicationBase::messageBox(parent, message, caption, style);
    }
};

// The mobile-device backup's host.
class CWxParentApplicationBackupSyncer : public backupsyncerlib::IWizard, CWxParentApplicationBase {
public:
    using CWxParentApplicationBase::CWxParentApplicationBase;
    // This host forwards only the wizard buttons and message boxes. The remaining base helpers,
    // such as projectChanged, cannot be reached through it because the inheritance is private.
    void updateButtons() override { CWxParentApplicationBase::updateButtons(); }
    void enableNext(bool enable) override { CWxParentApplicationBase::enableNext(enable); }
    void enableBack(bool enable) override { CWxParentApplicationBase::enableBack(enable); }
    int messageBox(wxWindow* parent, const wxString& message, const wxString& caption,
                   long style) override {
        return CWxParentApplicationBase::messageBox(parent, message, caption, style);
    }
};

// The disc-image browser's host.
class CWxParentApplicationBrowseImage : public isobrowser::IWizard, CWxParentApplicationBase {
public:
    using CWxParentApplicationBase::CWxParentApplicationBase;
    wxString openFileDialog(const wxString& title, const wxString& filter,
                            const wxString& defaultPath, std::int32_t options) override {
        // Same helper as the authoring host's dialog, but with kind 1 and folder id 27.
        return fileDialog(title, filter, defaultPath, options, 1, 27);
    }
    wxString browseForFolder(wxWindow* owner, const wxString& title) override {
        // The owner window comes from the module here, whereas the file dialog helper takes no
        // window at all.
        return folderDialog(owner, title);
    }
};

}  // namespace kelvat
