#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto::gui {

class IFont;

// Walks the font runs of a text. next must be called before the first run.
class ITextAttributeIterator : public virtual IBase {
public:
    // Moves to the next run; false at the end.
    virtual bool next() = 0;
    // The first character of the run.
    virtual std::int32_t getStart() const = 0;
    // The number of characters of the run.
    virtual std::int32_t getLength() const = 0;
    // The run's font, or empty when the run uses the surface's current font.
    virtual P<IFont> getFont() const = 0;
};

// Which ranges of a text's characters use which font. Implemented by the callers that draw
// styled text.
class ITextAttributes : public virtual IBase {
public:
    virtual P<ITextAttributeIterator> createIterator() const = 0;
    // The attributes of the characters [from, to) (to -1: the end), counted from from.
    virtual P<ITextAttributes> getRange(std::int32_t from, std::int32_t to) const = 0;
    // True when there are no runs.
    virtual bool isEmpty() const = 0;
};

}  // namespace vanto::gui
