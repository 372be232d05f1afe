#pragma once
// The choice among several CD-database matches for the inserted CD.

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include "freedb/protocol/FreeDBMatch.h"
#include "kelvad/rip/pages/wxAudioCDDataSelectionDialogBase.h"

class CKelvadApp;
class CTWTitleWindow;

// Lists the matches by their titles in the given order, with the skin's CD icon, the first one
// selected. OK ends the modal run with kConfirmed and keeps the focused row's match (with no
// row focused it asks the user to pick one and stays open); Cancel ends it with kCancelled, the
// close box the wx way (neither). The dialog neither copies nor owns the matches: they live
// until the caller has read the selection.
//
// The caller constructs it, calls ShowModal once, reads getSelection after kConfirmed and
// destroys it. GUI thread only; raises nothing.
class CAudioCDDataSelectionDialog : public CwxAudioCDDataSelectionDialogBase {
public:
    static constexpr int kConfirmed = 4;
    static constexpr int kCancelled = 16;

    CAudioCDDataSelectionDialog(CKelvadApp& app, wxWindow* parent,
                                const std::vector<const CFreeDBMatch*>& matches);
    ~CAudioCDDataSelectionDialog() override;

    // The match OK stored; null before.
    const CFreeDBMatch* getSelection() const { return m_selected; }

    wxListCtrl& GetMatchList() const { return *m_matchList; }
    wxButton& GetOkButton() const { return *m_okButton; }
    wxButton& GetCancelButton() const { return *m_cancelButton; }
    CTWTitleWindow& GetTitleWindow() const { return *m_titleWindow; }
    bool HasCdIcon() const { return m_cdIcon && m_cdIcon->IsOk(); }

protected:
    void onOkClick(wxCommandEvent& event) override;
    void onCancelClick(wxCommandEvent& event) override;

private:
    CKelvadApp& m_app;
    const CFreeDBMatch* m_selected = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::unique_ptr<wxBitmap> m_cdIcon;
    CTWTitleWindow* m_titleWindow = nullptr;
};
