#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vanto/data/RegEx.h"

// The regular expressions of the PCRE2 library: its 16-bit form searches UTF-16 subjects and
// its 8-bit form UTF-8 subjects, so positions come out in the subject's own units.
namespace regex::pcre {

class CMatch : public IMatch {
public:
    // An unset group.
    explicit CMatch(int index) : m_index(index) {}
    CMatch(int index, std::u16string text, int position, int length)
        : m_index(index), m_text(std::move(text)), m_position(position), m_length(length) {}

    std::unique_ptr<IMatch> clone() const override { return std::make_unique<CMatch>(*this); }
    int getIndex() const override { return m_index; }
    void getString(std::u16string& out) const override { out = m_text; }
    void getTextUTF8(std::string& out) const override;
    void getText(std::u16string& out) const override { out = m_text; }
    int getPosition() const override { return m_position; }
    int getLength() const override { return m_length; }

private:
    int m_index;
    std::u16string m_text;
    int m_position = -1;
    int m_length = 0;
};

class CRegEx : public IRegEx {
public:
    CRegEx();
    ~CRegEx() override;
    CRegEx(const CRegEx&) = delete;
    CRegEx& operator=(const CRegEx&) = delete;

    bool compile(const std::u16string& pattern, int options) override;
    bool compile(const std::string& utf8Pattern, int options) override;
    bool findAll(const std::u16string& subject, Matches& out) override;
    bool findAll(const std::string& utf8Subject, Matches& out) override;
    bool match(const std::u16string& subject) override;
    bool match(const std::string& utf8Subject) override;
    bool hasNext() override;
    std::unique_ptr<IMatch> next() override;
    Matches getAll() override;
    int getErrorCode() const override { return m_errorCode; }

    // Whether the expression matches anywhere in the text, as match answers, without keeping
    // the text or its groups: what hasNext and next give stays as it was. A text that is not
    // valid UTF-8 throws as in match.
    bool matchesAnywhere(std::string_view utf8Subject);

private:
    struct Compiled;

    bool compileBoth(const std::u16string* wide, const std::string* utf8, int options);
    void restart();
    // One search from the search offset; the number of groups set, or a negative engine code.
    int search(std::uint32_t matchOptions);
    const std::size_t* ovector() const;
    std::size_t subjectLength() const;
    std::size_t nextCharacter(std::size_t offset) const;
    void takeGroups(int setGroups);

    std::unique_ptr<Compiled> m_compiled;
    std::u16string m_wide;
    std::string m_utf8;
    bool m_utf8Mode = false;
    std::size_t m_offset = 0;
    bool m_afterEmpty = false;
    bool m_finished = true;
    int m_errorCode = 0;
    std::size_t m_nextIndex = 0;
    std::vector<CMatch> m_matches;
};

}  // namespace regex::pcre
