#pragma once
// The question before the machine is switched off after a write: a header strip in the skin's
// page-bar images, "Your system will be shut down in:" and a large countdown of the seconds
// left on the skin's "shutdowndialog" background. Unless the user cancels, the dialog ends
// with wxID_OK when the countdown reaches zero or on "Shut Down Now"; Cancel, Escape and the
// close box end it with wxID_CANCEL. The countdown starts when the dialog is initialised and
// ticks on a 500 ms timer. Made on the caller's stack for one modal run; GUI thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/timer.h>

class CKelvadApp;
class wxButton;
class wxStaticText;

// The countdown's look and time as the skin description gives them: the "shutdowndialog"
// element's "timeout" value (seconds), its "background" image (below the skin folder, the
// default skin's images standing in) and its "timeoutfont". A description without the element
// keeps 60 seconds, bold "Arial" 50 in "#FF0000" and no background.
struct SShutDownSkin {
    std::int32_t timeout = 60;
    std::shared_ptr<wxBitmap> background;
    std::string fontFace = "Arial";
    std::int32_t fontSize = 50;
    // 0x00BBGGRR.
    std::uint32_t colour = 0x0000FF;
    bool bold = true;
    bool italic = false;
    bool underline = false;
};

// skinFolder ends with "/"; a text that does not parse reads as one without the element.
SShutDownSkin readShutDownSkin(const std::string& skinText, const std::string& skinFolder);

// "%02d" of the seconds, never below "00".
wxString countDownText(std::int32_t seconds);

class CShutDownDlg : public wxDialog {
public:
    static constexpr int kIdShutDownNow = 1417;
    static constexpr int kIdCountDown = 1182;
    static constexpr int kIdCountDownTimer = 1112;
    static constexpr int kTickMs = 500;

    // The seconds left drawn large on the skin's background; the owner dialog ends with OK
    // when they reach zero.
    class CCountDownCtrl : public wxWindow {
    public:
        using Clock = std::chrono::steady_clock;

        explicit CCountDownCtrl(CShutDownDlg& owner);
        ~CCountDownCtrl() override;

        // Takes the look and the timeout and starts the time; answers the control's size:
        // the background's, else the template's 128 x 66 dialog units.
        wxSize Init(const SShutDownSkin& skin);
        void Start();
        // Seconds left now (timeout - whole seconds since Init), not clamped.
        std::int32_t GetRemaining() const;
        // The digits as the control shows them.
        wxString GetText() const { return countDownText(GetRemaining()); }
        const wxTimer& GetTimer() const { return m_timer; }
        std::int32_t GetTimeout() const { return m_timeout; }
        bool HasBackground() const { return static_cast<bool>(m_background); }

    private:
        void OnTick();
        void OnPaint();

        CShutDownDlg& m_owner;
        Clock::time_point m_start;
        std::int32_t m_timeout = 60;
        std::shared_ptr<wxBitmap> m_background;
        wxFont m_font;
        wxColour m_textColour;
        wxTimer m_timer;
    };

    // The countdown reads the application's current skin description.
    CShutDownDlg(CKelvadApp& app, wxWindow* parent);
    // As above with the skin description given.
    CShutDownDlg(CKelvadApp& app, wxWindow* parent, std::string skinText);

    CCountDownCtrl& GetCountDown() { return *m_countDown; }
    wxButton& GetShutDownButton() { return *m_shutDown; }
    wxButton& GetCancelButton() { return *m_cancel; }
    const wxString& GetDescription() const { return m_description; }

private:
    void OnInitDialog();
    void OnPaint();
    wxRect HeaderRect();
    wxRect DescriptionRect();

    CKelvadApp& m_app;
    std::string m_skinText;
    wxButton* m_shutDown = nullptr;
    wxButton* m_cancel = nullptr;
    CCountDownCtrl* m_countDown = nullptr;
    wxBitmap m_headerBackground;
    wxBitmap m_headerOverlay;
    wxString m_description;
};

// Lets the application ask with this dialog after a write (its shut-down question).
void InstallShutDownDialog(CKelvadApp& app);
