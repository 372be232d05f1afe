#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto {

// The ordering interface for texts.
class IStringComparer : public virtual IBase {
public:
    // Negative when first orders before second, 0 when they are equal, positive otherwise.
    virtual std::int32_t compare(const String& first, const String& second) const = 0;
};

// Natural order: runs of the digits 0-9 compare by their numeric value, so track2 sorts
// before track10; leading zeros do not count (x007 and x7 compare as 0). A digit run orders
// before other text; other runs compare as texts, folded to lower case when ignoreCase is set.
// When all runs match, the text with fewer runs comes first.
class CNumericBasedStringComparer : public CObject, public IStringComparer {
public:
    explicit CNumericBasedStringComparer(bool ignoreCase);

    // Always -1, 0 or 1.
    std::int32_t compare(const String& first, const String& second) const override;

    // The shared comparer that ignores case. Built on first use without a lock, so the first
    // call is made before other threads use it; it lives until the program ends.
    static IStringComparer& instance();

private:
    const bool m_ignoreCase;
};

}  // namespace vanto
