#pragma once
// The selection states of the backup project page as the shell views show them: the states
// come from the page's selection, the icons from the skin.

#include <string>

#include "kelvad/shellviews/ShellItemStateProvider.h"

class CBackupSelection;

// One view's state provider over the page's selection. The folder tree shows state image n
// for state n, the file list image n + 1: the tree's provider is made with offset 0, the
// list's with offset 1 (an empty picture in front), so both show the same icon for a state.
// Each state's icon is its skin image (an empty picture when the skin lacks it), scaled to
// the views' icon size. Owned by the tab page beside the views; the selection outlives it.
// GUI thread.
class CBackupStateImages : public CShellItemStateProvider {
public:
    CBackupStateImages(CBackupSelection& selection, int offset);

    int GetState(const std::u16string& path) override;
    // The image position of a state's icon.
    int ImageOfState(int state) const { return state + m_offset; }

private:
    CBackupSelection& m_selection;
    const int m_offset;
};
