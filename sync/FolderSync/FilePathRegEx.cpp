#include "sync/FolderSync/FilePathRegEx.h"

#include "vanto/data/PcreRegEx.h"

namespace FolderSync {

CFilePathRegEx::CFilePathRegEx(const vanto::String& pattern, std::int32_t options) : m_pattern("") {
    setRegEx(pattern, options);
}

CFilePathRegEx::~CFilePathRegEx() = default;

vanto::String CFilePathRegEx::getRegEx() {
    return m_pattern;
}

std::int32_t CFilePathRegEx::getRegExOptions() {
    return m_options;
}

void CFilePathRegEx::setRegEx(const vanto::String& pattern, std::int32_t options) {
    if (pattern.isEmpty()) {
        return;
    }
    auto expression = std::make_unique<regex::pcre::CRegEx>();
    m_compiled = expression->compile(pattern.toStdU16String(), options);
    m_regEx = std::move(expression);
    m_pattern = pattern;
    m_options = options;
}

bool CFilePathRegEx::matches(const vanto::String& text) {
    if (text.isNull()) {
        return false;
    }
    // File names and paths are matched in UTF-8, with the engine's 8-bit code.
    return matchesUtf8(text.toStdString());
}

bool CFilePathRegEx::matchesUtf8(std::string_view text) {
    // A yes or no: the matched parts are not taken out.
    return m_regEx && m_compiled && m_regEx->matchesAnywhere(text);
}

}  // namespace FolderSync
