// The application object's side of the actions after a write: the desktop's notification
// area, the after-write sound, the shut-down question and logind's power-off.
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "kelvad/app/AfterWriteActions.h"
#include "kelvad/app/KelvadApp.h"
#include "platform/desktop/PowerOff.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/media/System.h"
#include "vorx/Objects.h"
#include "vorx/engine/LocatorText.h"
#include "wxutil/WxText.h"

namespace {

class CKelvadAfterWriteHost : public IAfterWriteHost {
public:
    explicit CKelvadAfterWriteHost(CKelvadApp& app) : m_app(app) {}

    bool IsFeatureEnabled(std::uint32_t feature) const override {
        return m_app.IsFeatureEnabled(feature);
    }
    bool GetSoundAfterBurn(vanto::String& file) override { return m_app.GetSoundAfterBurn(file); }
    bool GetShutDownAfterBurn() const override { return m_app.GetShutDownAfterBurn(); }
    bool GetNotifyAfterShutdown() const override { return m_app.GetNotifyAfterShutdown(); }
    bool IsWritingToImage() const override { return m_app.IsWritingToImage(); }

    bool IsProgramInForeground() const override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const frame = dynamic_cast<wxTopLevelWindow*>(window);
            if (frame && frame->IsShown() && frame->IsActive()) {
                return true;
            }
        }
        return false;
    }

    void ShowNotification(const vanto::String& message) override {
        m_app.NotifyCompletion(message, false);
    }

    void PlaySound(const vanto::String& file) override {
        if (IAudioPlayer* const player = m_app.GetAudioPlayer()) {
            player->playFile(file);
        }
    }

    bool AskShutDown() override {
        if (const CKelvadApp::ShutDownDialogFactory& dialog = m_app.GetShutDownDialogFactory()) {
            return dialog(m_app);
        }
        const vanto::String text = vanto::lookupText(
            vanto::String("CKelvadApp.ShutDownQuestion"),
            vanto::String("The writing has finished. Your system will be shut down now."));
        const vanto::String caption = vanto::lookupText(vanto::String("CShutDownDlg.Title"),
                                                        vanto::String("Shutting down..."));
        return m_app.ShowMessage(wxutil::toWxString(text), wxutil::toWxString(caption),
                                 CKelvadApp::kMbOkCancel | CKelvadApp::kMbIconQuestion) ==
               CKelvadApp::kIdOk;
    }

    void NotifyAfterRestart(const vanto::String& message) override {
        m_app.NotifyCompletion(message, true);
    }

    int PowerOff() override {
        const platform::desktop::SPowerOffResult result = platform::desktop::requestPowerOff();
        if (!result.accepted()) {
            m_app.GetSessionReport().AddLog("power-off refused: " + result.text);
        }
        return result.systemCode;
    }

    void Log(const std::string& text) override { m_app.GetSessionReport().AddLog(text); }

    void EndMainWindow(int result) override { m_app.EndMainWindow(result); }

private:
    CKelvadApp& m_app;
};

}  // namespace

bool CKelvadApp::RunAfterWriteActions(bool notifyWhenInBackground, const vanto::String& message) {
    CKelvadAfterWriteHost host(*this);
    return runAfterWriteActions(host, notifyWhenInBackground, message);
}

void CKelvadApp::EndMainWindow(int result) {
    if (m_mainWindow && m_mainWindow->IsModal()) {
        m_mainWindow->EndModal(result);
    }
}

IAudioPlayer* CKelvadApp::GetAudioPlayer() {
    if (m_audioPlayer) {
        return m_audioPlayer.get();
    }
    if (m_audioPlayerFactory) {
        m_audioPlayer = m_audioPlayerFactory();
    } else {
        // The engine decodes the file; the media system's output plays it (its silent
        // device when the machine has none).
        m_audioPlayer = std::make_unique<CAudioPlayer>(
            m_sessionReport,
            [this](const std::string& path) {
                const auto url = vorx::Ref<vorx::IString>::adopt(
                    vorx::makeNarrowText(vorx::engine::fileLocatorOf(path).c_str(), -1));
                return OpenCDAudioStream(url.get(), 0);
            },
            [] { return vanto::media::getSystem()->getDefaultOutputDevice(true); });
    }
    return m_audioPlayer.get();
}
