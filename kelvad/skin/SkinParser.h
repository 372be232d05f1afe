#pragma once

#include "kelvad/skin/SkinHost.h"
#include "kelvad/skin/SkinInfo.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// Reads the skin folder (ending with "/") with its "skin.xml" and "images/" into a new record.
// imported: the folder is a user skin or an imported package (below the user skins folder);
// acceptedCount: how many skins the manager has accepted so far (for the setting
// General/"AppearanceLimit"). Raises CSkinManagerException (code 3 for an unreadable or
// incomplete description, 4 when the limit is reached) and logs to the run report.
vanto::P<CSkinInfo> ParseSkin(const vanto::String& folder, bool imported, int acceptedCount,
                              ISkinHost& host);
