#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace regex::pcre {
class CRegEx;
}

namespace FolderSync {

// A regular expression over file names and paths. The option bits are those of the
// framework's regular expressions (regex::IRegEx::compile); UTF-8 and Unicode properties are
// always on.
class IFilePathRegEx : public virtual vanto::IBase {
public:
    // The pattern as it was set; "" before any.
    virtual vanto::String getRegEx() = 0;
    virtual std::int32_t getRegExOptions() = 0;
    // An empty pattern changes nothing. Otherwise the pattern is compiled and replaces the
    // previous one, whether or not it compiled.
    virtual void setRegEx(const vanto::String& pattern, std::int32_t options) = 0;
    // Whether the expression matches anywhere in the text; false before any pattern was set
    // and after one that did not compile.
    virtual bool matches(const vanto::String& text) = 0;
};

class CFilePathRegEx : public vanto::CObject, public virtual IFilePathRegEx {
public:
    CFilePathRegEx(const vanto::String& pattern, std::int32_t options);
    ~CFilePathRegEx() override;

    CFilePathRegEx(const CFilePathRegEx&) = delete;
    CFilePathRegEx& operator=(const CFilePathRegEx&) = delete;

    vanto::String getRegEx() override;
    std::int32_t getRegExOptions() override;
    void setRegEx(const vanto::String& pattern, std::int32_t options) override;
    bool matches(const vanto::String& text) override;
    // As matches, for a text already in UTF-8.
    bool matchesUtf8(std::string_view text);

private:
    vanto::String m_pattern;
    std::int32_t m_options = 0;
    std::unique_ptr<regex::pcre::CRegEx> m_regEx;
    bool m_compiled = false;
};

}  // namespace FolderSync
