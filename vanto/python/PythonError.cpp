/*
 * Gives the error its fixed title; clone copies it with its own type kept.
 */
#include "vanto/python/PythonError.h"

namespace vanto::python {

CPythonError::CPythonError(const String& message) : CError(message, String(u"CPythonError")) {}

P<CException> CPythonError::clone() const {
    return newObject<CPythonError>(*this);
}

}  // namespace vanto::python
