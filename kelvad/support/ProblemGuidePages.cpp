// The pages of the problem guide: the table of contents, the list of occurred problems, the
// page of each problem and suggestion, and what a click on one of their links does.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "kelvad/support/ProblemGuide.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// Problem ids that the table of contents lists.
constexpr std::int32_t kFirstListedProblem = 0;
// GetProblemAddress has its own limit of 15, so a new problem id beyond it needs both constants
// raised.
constexpr std::int32_t kLastListedProblem = 15;

std::u16string localized(const char16_t* key, const char16_t* defaultText) {
    return vanto::lookupText(vanto::String(key), vanto::String(defaultText)).toStdU16String();
}

// Digits and the minus sign are plain ASCII, so widening each character on its own is exact.
std::u16string decimal(std::int32_t value) {
    std::u16string text;
    const std::string digits = std::to_string(value);
    text.assign(digits.begin(), digits.end());
    return text;
}

bool isSpace(char16_t c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A whole number at the start of the text as "%d" reads it: blanks, a sign, digits; what
// follows is ignored. Values beyond 32 bits stay at the nearest limit.
std::optional<std::int32_t> readDecimal(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // A text without digits gives no value rather than 0, which matters because 0 is a listed
    // problem id. "-" and "abc" end here, while " 12abc" reads as 12.
    if (at >= text.size() || text[at] < u'0' || text[at] > u'9') {
        return std::nullopt;
    }
    // 2147483648, the magnitude of the lowest 32-bit value, one more than the highest.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // Limiting after every digit keeps the next multiplication by ten well within 64 bits,
        // however long the number is.
        value = std::min<std::int64_t>(value * 10 + (text[at] - u'0'), kLimit);
    }
    // The negative side may use the full limit and reach -2147483648; the positive side stops at
    // 2147483647, so the cast below loses nothing.
    value = negative ? -value : std::min<std::int64_t>(value, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

// The number after the prefix, when the address starts with it and a number follows.
std::optional<std::int32_t> numberAfter(std::u16string_view address, std::u16string_view prefix) {
    if (!address.starts_with(prefix)) {
        return std::nullopt;
    }
    return readDecimal(address.substr(prefix.size()));
}

// "%02x%02x%02x" of red, green and blue of a colour 0x00BBGGRR.
std::u16string hexColour(std::uint32_t colour) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text;
    // Red sits in the lowest byte, so it is written first: 0x00FF8000 gives "0080ff". The top byte
    // is ignored.
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t part = (colour >> shift) & 0xFF;
        text += kDigits[part >> 4];
        text += kDigits[part & 0xF];
    }
    return text;
}

std::u16string problemItem(std::int32_t id, const std::u16string& heading) {
    // The address has the same form as GetProblemAddress produces, and GenerateHTML reads the id
    // back from it.
    return u"<li><a href=\"problem/" + decimal(id) + u"\">" + heading + u"</a></li>";
}

}  // namespace

std::u16string CProblemGuide::GenerateHTML(const std::u16string& address,
                                           const SProblemGuidePageLook& look) const {
    // A prefix without a number, such as "suggestion/x", fails this test and the ones below and
    // ends at the table of contents.
    if (const auto id = numberAfter(address, u"suggestion/")) {
        return BuildSuggestionPage(*id, look);
    }
    // "problems/7" does not match here because the slash is part of the prefix, so the order of
    // these tests does not matter.
    if (const auto id = numberAfter(address, u"problem/")) {
        return BuildProblemPage(*id, look);
    }
    constexpr std::u16string_view kProblems = u"problems/";
    if (std::u16string_view(address).starts_with(kProblems)) {
        std::set<std::int32_t> ids;
        std::u16string_view rest = std::u16string_view(address).substr(kProblems.size());
        for (;;) {
            const std::size_t comma = rest.find(u',');
            // Without a comma the length is npos, and substr takes the whole rest as the last
            // piece.
            const auto id = readDecimal(rest.substr(0, comma));
            // The first piece without a number ends the list but keeps what was read:
            // "problems/7,x,12" shows only problem 7. A trailing comma ends it the same way.
            if (!id) {
                break;
            }
            ids.insert(*id);
            if (comma == std::u16string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
        return BuildOccurredProblemsPage(ids, look);
    }
    return BuildContentsPage(look);
}

std::u16string CProblemGuide::BuildPageHeader(const SProblemGuidePageLook& look) {
    // Both colours are needed; with only one, text and background could end up too alike to read.
    if (!look.background || !look.foreground) {
        return u"<html><head></head><body>";
    }
    const std::u16string text = hexColour(*look.foreground);
    // Links and visited links get the text colour too, as the browser's own link colours may not
    // suit the skin's background.
    return u"<html><head></head><body bgcolor=\"#" + hexColour(*look.background) + u"\" text=\"#" +
           text + u"\" link=\"#" + text + u"\" vlink=\"#" + text + u"\">";
}

std::u16string CProblemGuide::BuildPageFooter(const SProblemGuidePageLook& look) {
    std::u16string footer = u"<p />";
    if (look.furtherAssistance) {
        footer += localized(u"CProblemGuide.Footer.FurtherAssistance",
                            u"For further assistance click <a href=\"suggestion/3\">here</a>.");
        footer += u"<p />";
    }
    // Closes the body and html elements that BuildPageHeader opened, so the footer has to be the
    // last part of every page.
    footer += u"<a href=\"\">";
    footer += localized(u"CProblemGuide.Overview", u"Go to Table of Contents");
    footer += u"</a></body></html>";
    return footer;
}

std::u16string CProblemGuide::BuildListIntro() {
    return localized(u"CProblemGuide.List",
                     u"Click on the following topics to read more about them:<br />\n"
                     u"<font size=\"-1\">(Tip: You can leave this window open, while using the "
                     u"application.)</font>");
}

std::u16string CProblemGuide::BuildContentsPage(const SProblemGuidePageLook& look) const {
    std::u16string page = BuildPageHeader(look) + u"<p><b>";
    page += localized(u"CProblemGuide.Title", u"Troubleshooting: Table of Contents");
    page += u"</b></p><p>" + BuildListIntro() + u"</p><p><ol>";
    // The map is ordered by id, which gives the numbered list its order.
    for (const auto& [id, problem] : m_problems) {
        // A problem outside the range is left out of this list, yet its page can still be opened
        // by its address.
        if (id >= kFirstListedProblem && id <= kLastListedProblem) {
            page += problemItem(id, problem.heading);
        }
    }
    return page + u"</ol></p>" + BuildPageFooter(look);
}

std::u16string CProblemGuide::BuildOccurredProblemsPage(const std::set<std::int32_t>& ids,
                                                        const SProblemGuidePageLook& look) const {
    // A lone -1 is what one unmatched engine message leaves in the set. With {-1, 7} the list page
    // is built, and -1 is looked up like any other id.
    if (ids.empty() || (ids.size() == 1 && *ids.begin() == -1)) {
        return BuildContentsPage(look);
    }
    std::u16string page = BuildPageHeader(look) + u"<p><b>";
    page += localized(u"CProblemGuide.SetOfProblems.Title",
                      u"Troubleshooting: List of occurred Problems");
    page += u"</b></p><p>" + BuildListIntro() + u"</p><p><ol>";
    for (const std::int32_t id : ids) {
        // Only the catalogue decides here, not the range of the table of contents. If no id is
        // known, the page has an empty list.
        const auto found = m_problems.find(id);
        if (found != m_problems.end()) {
            page += problemItem(id, found->second.heading);
        }
    }
    return page + u"</ol></p>" + BuildPageFooter(look);
}

std::u16string CProblemGuide::BuildProblemPage(std::int32_t id,
                                               const SProblemGuidePageLook& look) const {
    // An unknown id gives an empty entry, so the page still has its frame, with no heading,
    // description or suggestions.
    const ProblemEntry problem = GetProblem(id);
    std::u16string page = BuildPageHeader(look) + u"<p><b>" + problem.heading + u"</b><br />" +
                          u"<br />" + problem.description + u"</p><p>";
    page += localized(u"CProblemGuide.Suggestions",
                      u"Here are some things that you could try to solve the problem");
    page += u":</p><ol>";
    for (const std::int32_t suggestion : problem.suggestions) {
        // Shows the localized heading, as the pages do throughout; a linked suggestion missing
        // from the catalogue would appear as a link without text.
        page += u"<li><a href=\"suggestion/" + decimal(suggestion) + u"\">" +
                GetSuggestion(suggestion).heading + u"</a></li>";
    }
    return page + u"</ol>" + BuildPageFooter(look);
}

std::u16string CProblemGuide::BuildSuggestionPage(std::int32_t id,
                                                  const SProblemGuidePageLook& look) const {
    // As with problems, an unknown id leaves heading and description empty while header and footer
    // remain.
    const Entry suggestion = GetSuggestion(id);
    return BuildPageHeader(look) + u"<p><b>" + suggestion.heading + u"</b></p><p />" +
           suggestion.description + BuildPageFooter(look);
}

SProblemGuideLink CProblemGuide::ClassifyLink(const std::u16string& address) {
    using EKind = SProblemGuideLink::EKind;
    if (const auto command = numberAfter(address, u"command://")) {
        if (*command == kProblemReportCommand || *command == kDriveSettingsCommand) {
            return {EKind::kPostCommand, *command};
        }
        // The number is passed along, but the kind tells the window to do nothing with it.
        return {EKind::kIgnore, *command};
    }
    const std::u16string_view text = address;
    // The comparison is case-sensitive and wants the scheme at the very start of the address.
    if (text.starts_with(u"http://") || text.starts_with(u"https://")) {
        return {EKind::kOpenExternal, 0};
    }
    // Other schemes end up here as well; GenerateHTML does not know them and shows the table of
    // contents.
    return {EKind::kNavigate, 0};
}
