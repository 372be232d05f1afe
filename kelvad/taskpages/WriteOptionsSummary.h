#pragma once
// The two descriptions of the current write options that an insert-and-options page gives:
// the summary, one line per noteworthy setting (mainly what differs from the write-option
// filter's defaults), and the "writesettings" element that each leave of the page adds to the
// run report. Both are built from one snapshot of the sources (SWriteOptionsFacts), so that
// the rules need nothing of the application; gatherWriteOptionsFacts takes the snapshot from
// the running application. GUI thread.

#include <cstdint>
#include <functional>
#include <map>

#include "vanto/core/String.h"

class CKelvadApp;
class CSessionReport;
class TiXmlElement;

namespace writeoptions {

// What the descriptions are made of.
struct SWriteOptionsFacts {
    // The evaluated medium's disc type, -1 without one; its display name.
    std::int32_t discType = -1;
    vanto::String discTypeName;
    bool rewritable = false;
    // Whether the write-option filter exists; the options' values and the filter's defaults
    // (-1 where the filter has none) of options 1, 2, 4, 5, 14 and 17.
    bool hasFilter = false;
    std::map<std::int32_t, std::int32_t> values;
    std::map<std::int32_t, std::int32_t> defaults;
    // Option 14 as a multiple of the disc type's base speed.
    double xSpeed = 0;
    // Feature 49: speed and copies are set on the page itself.
    bool speedOnPage = false;
    std::int32_t projectType = -1;
    // The disc-spanning manager's folder-splitting text (project type 32); may be empty.
    vanto::String folderSplittingText;
    std::int32_t copyCount = 1;
    std::int32_t copiesWritten = 0;
    bool finalizeByProgram = false;
    // The after-burn actions: the sound to play (empty: none) and the shut-down.
    bool playSound = false;
    vanto::String soundFile;
    bool shutDown = false;

    std::int32_t Value(std::int32_t option) const;
    std::int32_t Default(std::int32_t option) const;
};

// The snapshot of the running application for a medium of discType (-1: none evaluated).
SWriteOptionsFacts gatherWriteOptionsFacts(CKelvadApp& app, std::int32_t discType);

// Expands the application's placeholders of a text for a disc type (%MEDIUMTYPE%, ...).
using ExpandFunction = std::function<vanto::String(const vanto::String& text, std::int32_t)>;

// The summary: its lines, each ending with a line break; empty without a medium or filter.
vanto::String buildOptionsSummary(const SWriteOptionsFacts& facts, const ExpandFunction& expand);
// The same for the running application.
vanto::String buildOptionsSummary(CKelvadApp& app, std::int32_t discType);

// The speed text of option 14 in the summary and the record: the x speed ("%.2gx" below 10,
// else "%.3gx").
vanto::String speedFactorText(double xSpeed);
// The copies text of the record: "1" below two copies, else "Copy <written + 1> of <count>".
vanto::String copyCountText(std::int32_t copyCount, std::int32_t copiesWritten);

// The "writesettings" element of the facts (its children in their fixed order).
TiXmlElement buildWriteSettingsElement(const SWriteOptionsFacts& facts);
// Adds the element to the report when a medium was evaluated and the filter exists; answers
// whether it did.
bool writeSettingsToReport(const SWriteOptionsFacts& facts, CSessionReport& report);
// The same for the running application's run report.
bool writeSettingsToReport(CKelvadApp& app, std::int32_t discType);

}  // namespace writeoptions
