#pragma once
// What the drive and medium information tree shows, without a window: the "Drive information:"
// branch (the drive's identification from its device record) and the "Medium information:"
// branch (disc type, manufacturer, free space, write speeds, file systems, layers, sessions and
// tracks), each text looked up by its key with the English default and its placeholders
// filled in. Numbers go through the application's number format, byte sizes through
// formatSize. The tree control of DriveInfoTree.h inserts the items; tests read them directly.
//
// The engine objects are borrowed for the call. GUI thread (the localizer and the
// application's number format).

#include <string>
#include <vector>

#include "vorx/Drive.h"

namespace kelvat {

// One line of the tree with the lines under it.
struct SInfoItem {
    std::u16string text;
    // The line starts expanded (roots and valid sessions).
    bool expanded = false;
    std::vector<SInfoItem> children;
};

// The drive branch: the root alone without a drive or when the drive does not answer its
// device query; else the drive line (path, host, name, revision) with path, host, vendor,
// product and revision under it.
SInfoItem buildDriveInfo(vorx::IDrive* drive);

// The medium branch: "No disc found" under the root without a disc. A disc without an
// identity object shows no manufacturer and no free space; one without disc information ends
// after them.
SInfoItem buildMediumInfo(vorx::IDisc* disc);

}  // namespace kelvat
