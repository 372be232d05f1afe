#pragma once
// The modal dialog of the tools menu's "Analyze" command: it lists every drive, asks for a
// disc and, once a medium is there, shows the drive's and the disc's information in a tree in
// place of the animation. Closed with OK; its result means nothing. Made on the caller's
// stack for one run (ShowModal); GUI thread.

#include <cstdint>

#include "kelvad/taskpages/InsertWindowDialog.h"

class wxSizer;

namespace kelvat {
class CAnalyzingCtrlEx;
}

class CInsertDiscAnalyzeDlg : public CInsertWindowDialog {
public:
    CInsertDiscAnalyzeDlg(CKelvadApp& app, std::int32_t kind, wxWindow* parent);

    kelvat::CAnalyzingCtrlEx* GetTree() const { return m_tree; }
    // Whether the tree (true) or the animation has the shared area.
    bool IsTreeShown() const;

    // Only shown, never kept.
    void SetInstructionText(const vanto::String& text) override;
    void ShowAnimation(bool show) override;
    void OnStateChanged(bool full) override;
    // "Please insert the %IMPORTANTDTCS% you want to analyze."
    void BuildInsertText() override;

private:
    void OnInitDialog() override;

    kelvat::CAnalyzingCtrlEx* m_tree = nullptr;
    wxSizer* m_area = nullptr;
    wxSizer* m_animationRow = nullptr;
};
