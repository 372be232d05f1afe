#pragma once
// The placeholders of the program's user texts ("%MEDIUMTYPE%", "$APPNAME$" ...): a name
// between two "%" or two "$" characters, replaced by what the application knows of the
// product, the current task, its drives and media.

#include <cstdint>

#include "vanto/core/String.h"

// Where the values of the placeholders come from; the application object answers it from its
// state. Each value is asked for at most once per pass. The hint is the disc type of the medium
// the text speaks of (-1 none). GUI thread; raises nothing.
class IPlaceholderValues {
public:
    virtual ~IPlaceholderValues() = default;
    virtual vanto::String ProjectTypeText(std::int32_t hint) = 0;
    virtual vanto::String MediumTypeText(std::int32_t hint) = 0;
    virtual vanto::String SourceMediumTypeText(std::int32_t hint) = 0;
    virtual vanto::String ContentTypeText(std::int32_t hint) = 0;
    virtual vanto::String DriveText() = 0;
    virtual vanto::String SourceDriveText() = 0;
    virtual vanto::String ProductName() = 0;
    virtual vanto::String VersionText() = 0;
    virtual vanto::String CompanyName() = 0;
    virtual vanto::String DiscKindOrList() = 0;
    virtual vanto::String DiscKindAndList() = 0;
    virtual vanto::String ImportantDiscKinds() = 0;
    virtual vanto::String ImportantDiscKindsPlural() = 0;
    // The version as the product shows it; the version text itself when nothing better is
    // known.
    virtual vanto::String DisplayVersion(const vanto::String& versionText) = 0;
    virtual vanto::String LongVersionText() = 0;
};

// The image types a disc can be dumped to and burnt from, as an "and" enumeration.
vanto::String imageTypeList();

// One pass over one delimiter: a text without the delimiter comes back unchanged and nothing is
// asked; otherwise every value is asked for in the table's order and every placeholder of the
// table replaced throughout. "APPDISPLAYVER" and "APPVERSIONLONG" are replaced only in a text
// that holds the first of them.
vanto::String expandPlaceholders(const vanto::String& text, const vanto::String& delimiter,
                                 std::int32_t hint, IPlaceholderValues& values);
// The three passes: "%", "$", then "%" again for what the "$" values brought in.
vanto::String expandAllPlaceholders(const vanto::String& text, std::int32_t hint,
                                    IPlaceholderValues& values);
