#pragma once
// The desktop's icon of an entry of the restore's questions, by its name and whether it is a
// folder only (the entry itself is not opened): the icon of the file type of its extension,
// the generic file or folder icon when the type has none. GUI thread.

#include <string>

#include <wx/bitmap.h>

namespace restoredialogs {

// At size x size pixels; a bitmap that is not IsOk() when the icon theme has none at all.
wxBitmap entryIcon(const std::u16string& name, bool folder, int size);

}  // namespace restoredialogs
