#pragma once

#include <wx/bitmap.h>

#include "common/dialog/wx/AboutDialogBase.h"

namespace common::dialog::wx {

// The modal "About" box of a module: a header picture, the application name with its version,
// a description and a scrollable list of credits (texts and links, in the order added),
// optionally with the beta badge. The owner makes it, adds credits, calls showModal and
// destroys it. Its controls are owned by wx. GUI thread only.
class CAboutDialog : public CAboutDialogBase {
public:
    // The dialog's size at 96 DPI; its width follows the header picture.
    static constexpr int kWidth = 499;
    static constexpr int kHeight = 347;
    static constexpr int kWidthWithoutHeader = 400;
    // Room the credits keep free for the vertical scroll bar.
    static constexpr int kScrollBarRoom = 25;

    // Web addresses of the credits the box always shows, and of the FFmpeg credit.
    static constexpr const char* kMakerName = "Quilmont";
    static constexpr const char* kMakerUrl = "https://www.quilmont.example/";
    static constexpr const char* kWxWidgetsUrl = "https://www.wxwidgets.org/";
    static constexpr const char* kFfmpegUrl = "https://ffmpeg.org/";

    CAboutDialog(wxWindow* parent, const wxBitmap& header, const wxString& description,
                 const wxString& applicationName, const wxString& version);

    void addCredit(const wxString& name, const wxString& url);
    void addCreditText(const wxString& text);
    void addFfmpegCredit(const wxString& applicationName);
    void addBetaBadge();

    int showModal();
    // Wraps the texts to the widths the dialog has now; run by showModal.
    void adjustLayout();

    int getCreditsHeight() const { return m_creditsHeight; }
    wxScrolledWindow* getCreditsWindow() const { return m_creditsWindow; }
    wxStaticText* getTitleText() const { return m_titleText; }

protected:
    void onClose(wxCommandEvent& event) override;

private:
    void followCredit(const wxWindow& last);

    int m_creditsHeight = 0;
};

}  // namespace common::dialog::wx
