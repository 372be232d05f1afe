#pragma once
// The small borderless windows of the wait object: a text of one or more lines with an
// optional Cancel button, and the same with a progress bar that the engine's feedback sink
// drives.

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class CProgressCtrlEx;
class CWindowMessageEvent;

// The wait window: lines of text centred in a small frame without a title, a Cancel button
// shown only for a cancellable wait. OnCancel sets the cancelled flag (readable from any thread),
// signals the wait's shared cancel flag when there is one and hides the window.
// The skin gives its look (through the application's helper host): the background picture
// "waitNoWindowBorder" of the current skin, which brings its own border, else "wait" of the
// current or the default skin framed by a line in the control skin's colour 1; the text is in
// colour 0. Without a picture the window is the button face with a frame.
//
// Made and destroyed by CPleaseWait on the GUI thread; the window exists from Create on.
// Raises nothing.
class CPleaseWaitDlg : public wxDialog {
public:
    // cancelFlag: the wait's flag set with cancelled (not owned; none allowed).
    explicit CPleaseWaitDlg(std::atomic<bool>* cancelFlag = nullptr);

    // Makes the window over parent (none allowed), centred on the screen, hidden.
    virtual bool Create(wxWindow* parent);

    // Splits the text at every "\n" (an empty piece is an empty line) and redraws.
    void SetLines(const wxString& text);
    const std::vector<wxString>& GetLines() const { return m_lines; }
    // 1: the text block is centred vertically; 0: it starts 10 pixels from the top.
    void SetCenterText(int centre) { m_centreText = centre; }
    void ShowCancelButton(bool show);
    bool IsCancelled() const { return m_cancelled; }
    void ResetCancel() { m_cancelled = false; }
    wxButton* GetCancelButton() const { return m_cancel; }
    // The skin's background picture (not IsOk() without one) and whether it brings its border.
    const wxBitmap& GetBackground() const { return m_background; }
    bool ImageHasBorder() const { return m_imageHasBorder; }
    // The user's cancel, as the Cancel button gives it.
    void OnCancel();

protected:
    // The window's size in dialog units and where its Cancel button sits.
    virtual wxSize TemplateSize() const;
    virtual wxRect CancelButtonRect() const;
    // Adds what a derived window shows beside the text.
    virtual void CreateExtraControls() {}

private:
    void LoadLook();
    void OnPaint();
    void OnCursor(wxSetCursorEvent& event);

    std::atomic<bool> m_cancelled{false};
    std::atomic<bool>* m_cancelFlag;
    wxButton* m_cancel = nullptr;
    int m_centreText = 1;
    std::vector<wxString> m_lines;
    wxBitmap m_background;
    bool m_imageHasBorder = false;
    // Control-skin colours (0x00BBGGRR) of the text and the frame; none without a skin.
    std::optional<std::uint32_t> m_textColour;
    std::optional<std::uint32_t> m_frameColour;
};

// The wait window with a progress bar (0-100) that follows the progress message 1226 posted
// to it (its value the percent). Same contract as CPleaseWaitDlg.
class CProgressDlg : public CPleaseWaitDlg {
public:
    explicit CProgressDlg(std::atomic<bool>* cancelFlag = nullptr);

    int GetLastPercent() const { return m_lastPercent; }
    CProgressCtrlEx* GetProgressBar() const { return m_bar; }

protected:
    wxSize TemplateSize() const override;
    wxRect CancelButtonRect() const override;
    void CreateExtraControls() override;

private:
    void OnWindowMessage(CWindowMessageEvent& event);

    CProgressCtrlEx* m_bar = nullptr;
    int m_lastPercent = 0;
};
