#pragma once
// The normalisation dialog of the audio-CD compilation.

#include "kelvad/audiocd/pages/wxNormalizeOptionsBase.h"

class CKelvadApp;
class CTWTitleWindow;

// Lets the user choose whether the tracks are normalised and to which volume: mode 0 none,
// 1 the automatic volume (89 dB), 2 the volume of the slider, a whole number of dB from 72 to
// 92. It only edits the two values; the caller reads them after ShowCentered answered true and
// applies and stores them. The automatic check box is enabled only with normalisation on, the
// slider, reset button and volume texts only with normalisation on and automatic off.
//
// The caller constructs it, calls SetMode and SetVolume, then ShowCentered once, reads GetMode
// and GetVolume and destroys it. GUI thread only; raises nothing.
class CNormalizeOptionsDialog : public CwxNormalizeOptionsBase {
public:
    CNormalizeOptionsDialog(CKelvadApp& app, wxWindow* parent);

    void SetMode(int mode);
    // The slider to the volume's whole dB (limited to the slider's range) and the current
    // volume text to the slider's position.
    void SetVolume(double volume);
    // Modal, 550 x 275 at 96 DPI, centred on the parent; true on OK.
    bool ShowCentered();
    int GetMode() const;
    double GetVolume() const;

    wxCheckBox& GetNormalizeCheckBox() const { return *m_normalize; }
    wxCheckBox& GetAutomaticCheckBox() const { return *m_automatic; }
    wxSlider& GetSlider() const { return *m_volume; }
    wxButton& GetResetButton() const { return *m_resetButton; }
    wxStaticText& GetCurrentVolumeText() const { return *m_currentVolume; }
    wxStaticText& GetLowerMark() const { return *m_lowerMark; }
    wxStaticText& GetUpperMark() const { return *m_upperMark; }
    wxButton& GetOkButton() const { return *m_okButton; }
    wxButton& GetCancelButton() const { return *m_cancelButton; }
    wxButton& GetHelpButton() const { return *m_helpButton; }

protected:
    void OnAutomaticClicked(wxCommandEvent& event) override;
    void OnUpdateAutomatic(wxUpdateUIEvent& event) override;
    void OnVolumeScroll(wxScrollEvent& event) override;
    void OnUpdateVolume(wxUpdateUIEvent& event) override;
    void OnReset(wxCommandEvent& event) override;
    void OnHelp(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void showVolume(int position);

    CKelvadApp& m_app;
    CTWTitleWindow* m_titleWindow = nullptr;
};
