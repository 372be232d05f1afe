#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bckprj {

// Kinds of name pattern of a rule.
enum PatternType : std::int32_t {
    kWildcardPattern = 1,
    kRegexPattern = 2,
};

struct PatternRecord {
    std::string expression;
    std::int32_t type = kWildcardPattern;

    friend bool operator==(const PatternRecord&, const PatternRecord&) = default;
};

// The regular expression of a wildcard: "*" any run of name characters, "?" one character
// that is neither "/" nor ".", a dot at the start or after "*" or "?" optional, a leading "/"
// three path levels; the expression's special characters stand for themselves.
std::string translateWildcard(std::string_view wildcard);

// The one expression that matches where any of the patterns matches: each wildcard
// translated and bound to a whole trailing name (the start of a non-empty text or a "/" in
// front unless it began with "/", "/?$" after it; an empty wildcard adds nothing), each regular
// expression as it is, joined by "|". No pattern at all gives ".*". Raises CInvalidURIPattern
// (reason 0) for a pattern of another type.
std::string combinePatterns(const std::vector<PatternRecord>& patterns);

}  // namespace bckprj
