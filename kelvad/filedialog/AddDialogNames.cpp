/*
 * Turns a selection into name-box text, turns such text back into names, and tells a repeated OK
 * from a new one. Joining and splitting both use double quotes as the border between names, so
 * several non-empty names come back as the same list as long as none holds a quote itself. The
 * guard compares against the text and time of the last accepted OK.
 */
#include "kelvad/filedialog/AddDialogNames.h"

namespace kelvat {

namespace {

bool isWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

}  // namespace

std::u16string joinSelectionNames(const std::vector<std::u16string>& names) {
    std::vector<const std::u16string*> shown;
    for (const std::u16string& name : names) {
        if (!name.empty()) {
            shown.push_back(&name);
        }
    }
    const bool quoted = names.size() > 1;
    std::u16string text;
    for (const std::u16string* name : shown) {
        if (!text.empty()) {
            text += u' ';
        }
        text += quoted ? u"\"" + *name + u"\"" : *name;
    }
    return text;
}

std::vector<std::u16string> splitTypedNames(const std::u16string& text) {
    std::vector<std::u16string> names;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        if (!first) {
            while (at < text.size() && isWhiteSpace(text[at])) {
                ++at;
            }
            if (at >= text.size()) {
                break;
            }
        }
        first = false;
        std::u16string name;
        if (text[at] == u'"') {
            const std::size_t close = text.find(u'"', at + 1);
            if (close == std::u16string::npos) {
                name = text.substr(at + 1);
                at = text.size();
            } else {
                // For "a.iso" the quotes are at 0 and 6, so 6 - 0 - 1 = 5 characters are taken and
                // the scan goes on at 7.
                name = text.substr(at + 1, close - at - 1);
                at = close + 1;
            }
        } else {
            name = text.substr(at);
            at = text.size();
        }
        while (at < text.size() && text[at] == u' ') {
            ++at;
        }
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

bool CRepeatGuard::IsRepeat(const std::u16string& text, std::int64_t nowMs) const {
    // The window's end is included: 4000 ms later is still a repeat, 4001 ms is not. m_any keeps
    // an empty text from matching before the first Accepted.
    return m_any && text == m_text && nowMs - m_timeMs <= kWindowMs;
}

void CRepeatGuard::Accepted(const std::u16string& text, std::int64_t nowMs) {
    m_text = text;
    m_timeMs = nowMs;
    m_any = true;
}

}  // namespace kelvat
