/*
 * Stands in for a preview player: it draws the play command and the caption, but answers a request
 * to play with a message box. The player object is a small factory that passes the application on
 * to the panels it makes, because the message goes through it. Inside a panel the stored source
 * decides what the play button does: without one the listener is asked to supply a sound, with one
 * the message appears. A listener that responds by calling setAudioSource therefore brings up the
 * same message.
 */
#include "kelvad/audiopages/AudioPreviewPlayer.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

void showNotAvailable(CKelvadApp& app) {
    // The English text is the default for a key that has no translation.
    const vanto::String text = vanto::lookupText(vanto::String(u"CKelvadApp.TaskNotAvailable"),
                                                 vanto::String(u"This task is not available yet."));
    app.ShowMessage(wxutil::toWxString(text), wxString(),
                    CKelvadApp::kMbOk | CKelvadApp::kMbIconInformation);
}

// The panel of this build's player: the caption and the play command. It never plays: a
// request with no sound loaded goes to the listener, a sound handed in is answered with the
// message that the task is not available yet.
class CUnavailablePreviewPanel final : public wxPanel, public IAudioPreviewPanel {
public:
    CUnavailablePreviewPanel(CKelvadApp& app, wxWindow* parent)
        : wxPanel(parent, wxID_ANY), m_app(app) {
        auto* const row = new wxBoxSizer(wxHORIZONTAL);
        vanto::String play;
        vanto::localizeString(play, vanto::String(u"CVideoPlayerPreviewPanel.Play"),
                              vanto::String(u"Play"));
        m_play = new wxButton(this, wxID_ANY, wxutil::toWxString(play));
        m_caption = new wxStaticText(this, wxID_ANY, wxString());
        row->Add(m_play, wxSizerFlags().CentreVertical().Border(wxALL, FromDIP(5)));
        row->Add(m_caption, wxSizerFlags(1).CentreVertical().Border(wxALL, FromDIP(5)));
        SetSizer(row);
        m_play->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlay(); });
    }

    wxWindow* getWindow() override { return this; }
    void setListener(moviedisc::wx::preview::IWXMoviePlayerListener* listener) override {
        m_listener = listener;
    }
    void setAspectRatio(double) override {}
    void setAudioSampleRate(std::int32_t) override {}
    void setCaption(const wxString& caption) override {
        // A new caption changes the width the label needs, so the row is laid out again.
        m_caption->SetLabel(caption);
        Layout();
    }
    void setAudioSource(vanto::P<moviedisc::IAudioExtractor> source) override {
        // The source is kept although it is not played, so that the next press of the button no
        // longer goes to the listener. A null source empties the panel again and shows nothing.
        m_source = std::move(source);
        if (m_source) {
            showNotAvailable(m_app);
        }
    }
    void stop() override {}
    bool isPlaying() const override { return false; }
    bool isPaused() const override { return false; }

private:
    void OnPlay() {
        if (m_source) {
            showNotAvailable(m_app);
        } else if (m_listener != nullptr) {
            // The listener's answer is not needed: if it loaded a sound, setAudioSource has
            // already shown the message during this call.
            m_listener->onPlayRequested();
        }
    }

    CKelvadApp& m_app;
    wxButton* m_play = nullptr;
    wxStaticText* m_caption = nullptr;
    moviedisc::wx::preview::IWXMoviePlayerListener* m_listener = nullptr;
    vanto::P<moviedisc::IAudioExtractor> m_source;
};

class CUnavailablePreviewPlayer final : public IAudioPreviewPlayer {
public:
    explicit CUnavailablePreviewPlayer(CKelvadApp& app) : m_app(app) {}

    IAudioPreviewPanel& createPanel(wxWindow* parent) override {
        // The new panel belongs to its parent window, which deletes it. The caller gets a
        // reference and must not delete it.
        return *new CUnavailablePreviewPanel(m_app, parent);
    }
    void playModal(wxWindow*, vanto::P<moviedisc::IAudioExtractor>, const wxString&) override {
        showNotAvailable(m_app);
    }

private:
    CKelvadApp& m_app;
};

}  // namespace

std::unique_ptr<IAudioPreviewPlayer> createAudioPreviewPlayer(CKelvadApp& app) {
    return std::make_unique<CUnavailablePreviewPlayer>(app);
}
