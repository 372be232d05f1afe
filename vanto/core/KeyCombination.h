#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/core/String.h"

namespace vanto {

// Keys pressed together, such as Control+Shift+S, as key codes of the keyboard manager.
class IKeyCombination : public virtual IBase {
public:
    virtual std::int32_t getKeyCount() const = 0;
    // The key code at the index; the index is not tested against the count.
    virtual std::int32_t getKey(std::int32_t index) const = 0;
};

// A combination parsed from its text: key ids of the keyboard manager joined by "+", each
// with the spaces around it ignored. Inside an id, "&#" decimal digits ";" stands for the
// character of that code, so "&#43;" writes the key "+" and "&#38;" the key "&".
class CKeyCombination : public CObject, public IKeyCombination {
public:
    // Raises CParseError for an empty id, a malformed escape or an id the keyboard manager
    // does not know.
    explicit CKeyCombination(const String& text);

    std::int32_t getKeyCount() const override;
    std::int32_t getKey(std::int32_t index) const override;

    // The text form: the key ids in order, "&" escaped as "&#38;" and "+" as "&#43;", joined
    // by "+". Parsing it gives the same keys back.
    String toString() const override;

private:
    TSimpleArray<std::int32_t> m_keys{10};
};

// A new CKeyCombination parsed from the text, into the holder.
void newKeyCombination(P<IKeyCombination>& holder, const String& text);

}  // namespace vanto
