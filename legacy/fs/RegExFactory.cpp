#include "legacy/fs/RegExFactory.h"

#include <new>

#include "vanto/data/PcreRegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace regex::pcre {

namespace {

std::u16string describe(const std::u16string& pattern, int errorCode) {
    std::u16string text = u"The pattern \"" + pattern + u"\" is not a valid regular expression";
    char16_t reason[256];
    const int n = pcre2_get_error_message(errorCode, reinterpret_cast<PCRE2_UCHAR*>(reason),
                                          sizeof reason / sizeof reason[0]);
    if (n > 0) {
        text += u": ";
        text.append(reason, static_cast<size_t>(n));
    }
    text += u".";
    return text;
}

}  // namespace

CPatternError::CPatternError(const std::u16string& pattern, int errorCode)
    : CRegExError(vanto::String::copyOf(describe(pattern, errorCode).c_str())),
      m_errorCode(errorCode) {}

std::unique_ptr<IRegEx> createRegEx(std::u16string pattern, int32_t options) {
    std::unique_ptr<IRegEx> expression = std::make_unique<CRegEx>();
    if (!expression->compile(pattern, options)) {
        const int error = expression->getErrorCode();
        if (error == PCRE2_ERROR_NOMEMORY) {
            throw std::bad_alloc();
        }
        throw CPatternError(pattern, error);
    }
    return expression;
}

}  // namespace regex::pcre
