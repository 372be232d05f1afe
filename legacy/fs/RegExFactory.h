#pragma once
// The one maker of PCRE-backed regular expressions: a new expression with its pattern
// already compiled.

#include <cstdint>
#include <memory>
#include <string>

#include "vanto/data/RegEx.h"

namespace regex::pcre {

// A pattern that the engine refuses. It carries the engine's error code.
class CPatternError : public CRegExError {
public:
    CPatternError(const std::u16string& pattern, int errorCode);
    int getErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// A new, independent expression compiled from pattern with the option flags as given. A
// pattern that does not compile raises CPatternError, so that a rule built on it cannot
// quietly match nothing; running out of memory raises std::bad_alloc.
std::unique_ptr<IRegEx> createRegEx(std::u16string pattern, int32_t options);

}  // namespace regex::pcre
