#include "common/dialog/wx/FileFilterTexts.h"

#include <string>

namespace common::dialog::wx {
namespace {

using Text = std::u16string;

std::vector<Text> splitDroppingEmpty(const Text& text, char16_t separator) {
    std::vector<Text> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == Text::npos) {
            end = text.size();
        }
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

Text trimmed(const Text& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

Text withoutPatternList(const Text& description) {
    const std::size_t star = description.find(u"(*.");
    const std::size_t dot = description.find(u"(.");
    std::size_t open = Text::npos;
    if (star != Text::npos && dot != Text::npos) {
        open = std::max(star, dot);
    } else {
        open = star != Text::npos ? star : dot;
    }
    const std::size_t close = description.find(u')');
    Text result = description;
    if (open != Text::npos && close != Text::npos && open < close) {
        result.erase(open, close - open + 1);
    }
    return trimmed(result);
}

vanto::String fromText(const Text& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

std::vector<SFilterText> parseFilterText(const vanto::String& text) {
    const std::vector<Text> parts = splitDroppingEmpty(text.toStdU16String(), u'|');
    std::vector<SFilterText> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        SFilterText filter;
        Text description = withoutPatternList(parts[i]);
        Text joined;
        for (Text pattern : splitDroppingEmpty(parts[i + 1], u';')) {
            if (pattern.front() == u'.') {
                pattern.insert(0, u"*");
            }
            pattern.erase(0, 1);
            if (!joined.empty()) {
                joined += u';';
            }
            joined += pattern;
            filter.extensions.push_back(fromText(pattern));
        }
        if (filter.extensions.size() < 3) {
            description += u" (" + joined + u")";
        }
        filter.description = fromText(description);
        filters.push_back(std::move(filter));
    }
    return filters;
}

vanto::String extensionOfName(const vanto::String& name) {
    const Text text = name.toStdU16String();
    if (text.empty() || text.back() == u'.') {
        return vanto::String(u"");
    }
    const std::size_t dot = text.rfind(u'.');
    if (dot == Text::npos) {
        return vanto::String(u"");
    }
    return fromText(text.substr(dot));
}

vanto::String lastExtension(const vanto::String& name) {
    const Text text = name.toStdU16String();
    const std::size_t dot = text.rfind(u'.');
    return dot == Text::npos ? vanto::String(u"") : fromText(text.substr(dot));
}

bool sameExtension(const vanto::String& a, const vanto::String& b) {
    return a.toLowerCase() == b.toLowerCase();
}

}  // namespace common::dialog::wx
