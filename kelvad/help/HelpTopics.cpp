/*
 * Turns a topic text into a path and opens that path. ShowTopic leads the way: it stops with a
 * message when there is no help file, has ResolveTopic find the path in the id table or compose it
 * from the help file, and lets IsCompiledHelpPath choose between the framework's help manager and
 * the desktop opener. Stored entries contain the help file's name, so the table has to be filled
 * after the help file is set. Both openers swallow standard exceptions, which leaves the debug
 * line as the only trace of a failed opening.
 */
#include "kelvad/help/HelpTopics.h"

#include <algorithm>
#include <limits>

#include "kelvad/support/AppServices.h"
#include "vanto/core/Help.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DebugOutput.h"
#include "vanto/win32/DesktopOpen.h"

namespace {

constexpr std::uint32_t kFeatureNoHelpContents = 19;
constexpr std::u16string_view kPageSeparator = u"::/";
// Both prefixes are written in lower case because they are compared with text that has gone
// through lowerCase.
constexpr std::u16string_view kMsItStorePrefix = u"mk:@msitstore:";
constexpr std::u16string_view kMsItsPrefix = u"ms-its:";

// Changes A to Z only and keeps the length, so a prefix length or position found in the lowered
// copy also holds in the original text.
std::u16string lowerCase(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    });
    return text;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
    // A text shorter than the prefix is compared whole and does not match; substr cuts the count
    // down by itself.
    return text.substr(0, prefix.size()) == prefix;
}

vanto::String toString(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

// The leading decimal digits of the text as a number, 0 without any; a number past the range
// of ids stays at the largest id, which has no entry.
std::int32_t leadingNumber(std::u16string_view text) {
    // 64 bits leave room for one more digit after the limit is reached: 2147483647 * 10 + 9 still
    // fits and is cut back to 2147483647.
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            break;
        }
        value = std::min<std::int64_t>(value * 10 + (c - u'0'),
                                       std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(value);
}

// The framework's help names a page by a topic without its ".htm" (it adds the extension
// again, before an anchor).
vanto::String helpTopicOfPage(std::u16string page) {
    // A page of slashes only becomes empty, since find_first_not_of then gives npos and erase
    // removes everything.
    page.erase(0, page.find_first_not_of(u'/'));
    // Without an anchor this is the end of the text, so the extension is looked for right before
    // "#" or at the end: "sub/page.htm#part" has its anchor at 12, loses 4 characters from 8 on
    // and becomes "sub/page#part".
    const std::size_t anchor = std::min(page.find(u'#'), page.size());
    constexpr std::u16string_view extension = u".htm";
    if (anchor >= extension.size() &&
        lowerCase(page.substr(anchor - extension.size(), extension.size())) == extension) {
        page.erase(anchor - extension.size(), extension.size());
    }
    return toString(page);
}

}  // namespace

CHelpTopics::CHelpTopics(FeatureQuery featureEnabled)
    : m_featureEnabled(std::move(featureEnabled)) {}

void CHelpTopics::AddTopic(std::int32_t contextId, const std::u16string& page) {
    m_entries.emplace_back(contextId, m_helpFile + std::u16string(kPageSeparator) + page);
}

void CHelpTopics::Clear() {
    m_entries.clear();
}

bool CHelpTopics::HasTopic(std::int32_t contextId) const {
    if (m_helpFile.empty()) {
        return false;
    }
    // An empty feature query counts as the feature being off; calling it unchecked would throw.
    if (contextId == 0 && m_featureEnabled && m_featureEnabled(kFeatureNoHelpContents)) {
        return false;
    }
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [contextId](const auto& entry) { return entry.first == contextId; });
}

// An id text is looked up by number alone: "#150000abc" gives 150000, and "#" or "#x" gives 0, the
// contents page. An id without an entry leaves the path empty, which ShowTopic takes as nothing to
// open.
std::u16string CHelpTopics::ResolveTopic(const std::u16string& topic) const {
    // Stays -1 for a topic that is no id, so the search below matches no built-in entry and the
    // composed path is kept.
    std::int32_t contextId = -1;
    std::u16string path;
    if (!topic.empty() && topic.front() == u'#') {
        contextId = leadingNumber(std::u16string_view(topic).substr(1));
    } else if (!topic.empty()) {
        path = m_helpFile;
        if (topic.find(kPageSeparator) == std::u16string::npos) {
            path += kPageSeparator;
        }
        path += topic;
    }
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [contextId](const auto& e) { return e.first == contextId; });
    if (entry != m_entries.end()) {
        path = entry->second;
    }
    return path;
}

bool CHelpTopics::IsCompiledHelpPath(const std::u16string& path) {
    const std::u16string lower = lowerCase(path);
    // The search starts at 1 so that a bare ".chm::/" with no file name before it does not count.
    return startsWith(lower, kMsItStorePrefix) || startsWith(lower, kMsItsPrefix) ||
           (lower.size() > 1 && lower.find(u".chm::/", 1) != std::u16string::npos);
}

void CHelpTopics::ShowTopic(const std::u16string& topic) const {
    // Comes before the lookup because a table filled without a help file still yields paths such
    // as "::/rip_ripstatus.htm", which are not empty.
    if (m_helpFile.empty()) {
        if (IAppServices* const app = getAppServices()) {
            app->ShowMessageNoCaption(
                vanto::lookupText(vanto::String(u"CKelvadApp.NoHelpAvailable"),
                                  vanto::String(u"There is no help available for this program."))
                    .toStdU16String(),
                kMessageIconInformation);
        }
        return;
    }
    const std::u16string path = ResolveTopic(topic);
    if (path.empty()) {
        return;
    }
    if (IsCompiledHelpPath(path)) {
        OpenCompiledHelp(path);
    } else {
        OpenWithDesktop(path);
    }
}

void CHelpTopics::OpenCompiledHelp(const std::u16string& path) const {
    const std::u16string prefix = m_helpFile + std::u16string(kPageSeparator);
    // Only the debug line is shortened to the page; the opening below works on the full path.
    const std::u16string shown = startsWith(path, prefix) ? path.substr(prefix.size()) : path;
    vanto::win32::outputDebugString(toString(u"HelpTopic called: " + shown + u"\n"));

    // "<help file>::/<page>", the help file possibly behind an "ms-its:" style prefix.
    const std::size_t separator = path.find(kPageSeparator);
    std::u16string file = path.substr(0, separator);
    const std::u16string page =
        separator == std::u16string::npos ? std::u16string() : path.substr(separator + 3);
    // "ms-its:/h/manual.chm" becomes "/h/manual.chm", as pathToUri is given a plain path.
    for (const std::u16string_view known : {kMsItStorePrefix, kMsItsPrefix}) {
        if (startsWith(lowerCase(file), known)) {
            file.erase(0, known.size());
        }
    }
    try {
        const vanto::P<vanto::IURI> uri =
            vanto::globalObject<vanto::IPathes>()->pathToUri(toString(file));
        if (!uri) {
            return;
        }
        if (const vanto::P<vanto::IHelp> help =
                vanto::globalObject<vanto::IHelpManager>()->createHelp(*uri)) {
            // A null topic stands for a path that names no page.
            help->showTopic(page.empty() ? vanto::String(vanto::null) : helpTopicOfPage(page));
        }
    } catch (const std::exception&) {
        // Help that cannot be shown is not reported.
    }
}

void CHelpTopics::OpenWithDesktop(const std::u16string& path) const {
    vanto::win32::outputDebugString(toString(u"HelpTopic called: " + path + u"\n"));
    try {
        // A web address as it stands; anything else is a local path.
        const std::u16string lower = lowerCase(path);
        vanto::P<vanto::IURI> uri;
        if (startsWith(lower, u"http://") || startsWith(lower, u"https://") ||
            startsWith(lower, u"file:")) {
            uri = vanto::newObject<vanto::CURI>(toString(path));
        } else {
            uri = vanto::globalObject<vanto::IPathes>()->pathToUri(toString(path));
        }
        if (uri) {
            vanto::win32::openWithDesktop(*uri, m_opener);
        }
    } catch (const std::exception&) {
        // Failures of the desktop are not reported.
    }
}
