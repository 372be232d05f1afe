#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"

// Regular expressions: a pattern compiled once and run over UTF-16 or UTF-8 subjects. Every
// successful search yields the whole match and its capture groups as match objects.
namespace regex {

// One group of a match: its number (0 for the whole match), text, position and length.
// Positions and lengths count UTF-16 units for a UTF-16 subject and bytes for a UTF-8
// subject; a group that took no part in the match has the empty text, position -1 and
// length 0.
class IMatch {
public:
    virtual ~IMatch() = default;
    virtual std::unique_ptr<IMatch> clone() const = 0;
    virtual int getIndex() const = 0;
    // The same as getText.
    virtual void getString(std::u16string& out) const = 0;
    virtual void getTextUTF8(std::string& out) const = 0;
    virtual void getText(std::u16string& out) const = 0;
    virtual int getPosition() const = 0;
    virtual int getLength() const = 0;
};

using Matches = std::vector<std::unique_ptr<IMatch>>;

// Raised for a subject that is not valid UTF-8 or UTF-16, for a match asked for when there is
// none, and when the engine gives up on a search (a resource limit).
class CRegExError : public vanto::CError {
public:
    explicit CRegExError(const vanto::String& message);
};

class IRegEx {
public:
    virtual ~IRegEx() = default;
    // Compiles the pattern; false when it does not compile (getErrorCode tells why). The
    // option bits: 0x1 ignore case, 0x2 multi-line, 0x4 "." matches newlines, 0x8 extended
    // syntax, 0x10 anchored, 0x20 "$" only at the very end, 0x200 ungreedy, 0x1000 no automatic
    // captures, 0x40000 first line only, 0x80000 duplicate names allowed, 0x4000000 no start
    // optimisation, and the newline kinds 0x100000 CR, 0x200000 LF, 0x300000 CRLF, 0x400000
    // any, 0x500000 any of CR, LF, CRLF; 0x80 and the always-on 0x800 (UTF) and 0x20000000
    // (Unicode properties for \w, \d and the like) change nothing. Other bits fail.
    virtual bool compile(const std::u16string& pattern, int options) = 0;
    virtual bool compile(const std::string& utf8Pattern, int options) = 0;
    // Every group of every match in the subject, in order; false (and out empty) when there
    // is none.
    virtual bool findAll(const std::u16string& subject, Matches& out) = 0;
    virtual bool findAll(const std::string& utf8Subject, Matches& out) = 0;
    // Starts a search over a new subject and tells whether it matches anywhere. An invalid
    // subject raises CRegExError.
    virtual bool match(const std::u16string& subject) = 0;
    virtual bool match(const std::string& utf8Subject) = 0;
    // Whether another group remains: of the current match, or of the next match, which it
    // then searches for. After an empty match the next one starts one character further on
    // unless a non-empty match starts at the same place.
    virtual bool hasNext() = 0;
    // A copy of the next group; raises CRegExError when there is none.
    virtual std::unique_ptr<IMatch> next() = 0;
    // Every remaining group of every further match.
    virtual Matches getAll() = 0;
    // The engine's error code of the last compilation; 0 when it succeeded.
    virtual int getErrorCode() const = 0;
};

}  // namespace regex
