#pragma once
// Small helpers of the file dialogs over the framework: folders as URIs, the local path of a
// dialog's folder, the item behind a smart URI, the displays, and the run report.

#include <string>
#include <vector>

#include "kelvad/filedialog/FileDialogSettings.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace vanto {
class CException;
class IBase;
}  // namespace vanto

namespace kelvat {

// The user's desktop folder without a trailing separator.
std::u16string desktopFolder();

// The folder URI of a path: a path ending with "/" names that folder, an existing folder
// named without it is that folder too, any other path stands for its containing folder. Null
// for a path without a folder part.
vanto::P<vanto::IURI> folderUriOf(const std::u16string& path);

// The local path of a folder the dialog shows ("shellid" items as their local files); empty
// for none or for a folder on another location.
std::u16string localFolderPath(const vanto::P<vanto::IURI>& folder);

// A chosen item as a URI: a smart item as the URI of the file behind it; null for an object
// that is no URI.
vanto::P<vanto::IURI> resolvedItem(vanto::IBase* item);

// The displays and the primary display's work area, as the system reports them.
std::vector<SDisplayRect> systemDisplays();
SDisplayRect primaryWorkArea();

// Writes a framework error to the application's run report (nothing without an application).
void reportError(const vanto::CException& error);

// The local path of a URI ("file" URIs; empty for others).
std::u16string localPathOf(const vanto::IURI& uri);

}  // namespace kelvat
