#pragma once
// The main program's side of the car wizard: the wizard object of the module (cwz::CWizard)
// with the host's part of cwz::IWizard — the main window's menu and buttons through the host
// manager's listener, message boxes, file dialogs, help, the kind of target and the audio
// preview — and the page-flow steps the host manager's contract operations need. The wizard
// never ends the program's loop: a run ends through the host (CanClose, CloseProject, the
// start page). One instance lives in the host manager. GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cwz/Wizard.h"

class CKelvadApp;
class IAudioPreviewPlayer;

namespace kelvat {

class IWxProjectListener;

class CCarwizardParentApplication : public cwz::CWizard {
public:
    // A message box shown modally: parent's top-level window, text, caption, wx style; the wx
    // button id.
    using MessageBox = std::function<int(wxWindow*, const wxString&, const wxString&, long)>;

    CCarwizardParentApplication(CKelvadApp& app, IWxProjectListener& listener);

    // -- cwz::IWizard, the host's part
    void enableMenu(bool enable) override;
    void setBusy(bool busy) override {}
    void enableNext(bool enable) override;
    void enableBack(bool enable) override;
    bool goNext() override;
    bool goBack() override;
    std::int64_t showMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                             long style, long extraFlags) override;
    std::vector<wxString> showFileDialog(wxWindow* parent, const wxString& title,
                                         const wxString& filter, const wxString& defaultPath,
                                         long style) override;
    void showHelp(const wxString& topic) override;
    void setOpticalTarget(bool optical) override;
    void playAudioFile(const wxString& fileName) override;

    // -- cwz::CWizard
    void navigate(bool forward) override;

    // -- The steps of the host manager, on the current page
    // Whether the current page may be left (backward: and the page before lets itself be
    // entered back); true without a current page.
    bool canLeaveCurrent(bool forward, bool quiet);
    void commitCurrent(bool forward, bool flag);
    void hideCurrent();
    // The page of the id becomes current and shows (the showing sequence of the host).
    void enterPage(std::int32_t id, bool forward);
    bool leaveForSaving();
    bool handleCommand(std::uint32_t value, std::int32_t code);
    wxString currentTitle() const;
    wxString currentHelpTopic() const;
    // Positions of the pages the flow names after / before the current one (-1 without data
    // or current page; the current position for an id no page has).
    std::int32_t nextIndex();
    std::int32_t previousIndex();
    void resetData();

    // The message box in use (tests give their own).
    void setMessageBox(MessageBox box) { m_messageBox = std::move(box); }
    // The preview player playAudioFile plays in (the program's unless a test gives its own).
    using PreviewPlayerFactory = std::function<std::unique_ptr<IAudioPreviewPlayer>()>;
    void setPreviewPlayerFactory(PreviewPlayerFactory factory) {
        m_playerFactory = std::move(factory);
    }
    // The help file of a topic: every "-" as "_", ".htm" appended.
    static wxString helpFileOf(const wxString& topic);
    // The preview's file URI of a path (percent-escaped, "file://" and the path).
    static std::string audioFileUri(const std::string& path);

private:
    std::int32_t positionOf(std::int32_t id) const;

    CKelvadApp& m_app;
    IWxProjectListener& m_listener;
    MessageBox m_messageBox;
    PreviewPlayerFactory m_playerFactory;
};

}  // namespace kelvat
