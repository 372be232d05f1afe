#include "bckprj/PatternExpression.h"

#include "bckprj/Errors.h"

namespace bckprj {

namespace {

constexpr std::string_view kEscaped = "$()+[\\]^{|}";

}  // namespace

std::string translateWildcard(std::string_view wildcard) {
    std::string expression;
    char previous = 0;
    for (std::size_t i = 0; i < wildcard.size(); ++i) {
        const char c = wildcard[i];
        if (c == '*') {
            expression += "[^/]*";
        } else if (c == '?') {
            expression += "[^/\\.]";
        } else if (c == '.') {
            expression += (i == 0 || previous == '*' || previous == '?') ? "\\.?" : "\\.";
        } else if (c == '/') {
            expression += i == 0 ? "[^/]*/[^/]*/[^/]*/" : "/";
        } else if (kEscaped.find(c) != std::string_view::npos) {
            expression += '\\';
            expression += c;
        } else {
            expression += c;
        }
        previous = c;
    }
    return expression;
}

std::string combinePatterns(const std::vector<PatternRecord>& patterns) {
    std::string combined;
    for (const PatternRecord& pattern : patterns) {
        std::string piece;
        if (pattern.type == kWildcardPattern) {
            const std::string translated = translateWildcard(pattern.expression);
            if (translated.empty()) {
                continue;
            }
            // The relative text of an object directly in a base folder that ends with "/" is its
            // bare name, one further down it has the "/" before the name: both end in a whole
            // name. The base itself (an empty relative text) is no name below it.
            if (!pattern.expression.starts_with('/')) {
                piece = "(?:^(?!$)|/)";
            }
            piece += translated;
            piece += "/?$";
        } else if (pattern.type == kRegexPattern) {
            piece = pattern.expression;
        } else {
            throw CInvalidURIPattern(kInvalidString);
        }
        if (!combined.empty()) {
            combined += '|';
        }
        combined += piece;
    }
    return combined.empty() ? ".*" : combined;
}

}  // namespace bckprj
