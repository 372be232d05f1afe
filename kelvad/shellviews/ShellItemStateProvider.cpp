/*
 * Supplies the base provider: an empty image list and state 0 for any path.
 */
#include "kelvad/shellviews/ShellItemStateProvider.h"

#include <wx/imaglist.h>

#include "wxutil/DpiScale.h"

CShellItemStateProvider::CShellItemStateProvider() {
    const int side = wxutil::dpiScale(16);
    m_images = std::make_unique<wxImageList>(side, side, true, 50);
}

// Defined here, where wxImageList is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
CShellItemStateProvider::~CShellItemStateProvider() = default;

int CShellItemStateProvider::GetState(const std::u16string&) {
    return 0;
}
