/*
 * These helpers turn text between the forms that the engine message texts need: localized strings,
 * ASCII, engine strings and filled-in patterns. They keep no state and return new strings, except
 * replaceAll, which edits its argument in place.
 */
#include "kelvad/engine/feedback/MessageTextSupport.h"

#include <cstdio>

#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// The widest field the minutes-and-seconds pattern may ask for.
constexpr size_t kMaxTimeFieldDigits = 2;

}  // namespace

std::u16string localized(std::u16string_view key, std::u16string_view defaultText) {
    const std::u16string keyText(key);
    const std::u16string defaultCopy(defaultText);
    return vanto::lookupText(vanto::String::copyOf(keyText.c_str()),
                             vanto::String::copyOf(defaultCopy.c_str()))
        .toStdU16String();
}

// Each byte becomes one UTF-16 unit without decoding, so a UTF-8 sequence would come out as
// several wrong characters.
std::u16string asciiText(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string wideText(const vorx::Ref<vorx::IString>& string) {
    const char16_t* text = string ? string->GetWideText() : nullptr;
    return text != nullptr ? std::u16string(text) : std::u16string();
}

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // An empty search text matches at every position, so the loop below would not end.
    if (from.empty()) {
        return;
    }
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // The search goes on behind the inserted text, so replacing "%" by "%%" turns "5%" into
        // "5%%" and stops.
        at += to.size();
    }
}

std::u16string formatMinutesSeconds(std::u16string_view pattern, int minutes, int seconds) {
    const int numbers[] = {minutes, seconds};
    size_t used = 0;
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        const bool zeroPad = j < pattern.size() && pattern[j] == u'0';
        j += zeroPad ? 1 : 0;
        int width = 0;
        size_t digits = 0;
        while (j < pattern.size() && pattern[j] >= u'0' && pattern[j] <= u'9' &&
               digits < kMaxTimeFieldDigits) {
            width = width * 10 + (pattern[j++] - u'0');
            ++digits;
        }
        if (j < pattern.size() && pattern[j] == u'd' && used < std::size(numbers)) {
            char text[32];
            std::snprintf(text, sizeof text, zeroPad ? "%0*d" : "%*d", width, numbers[used++]);
            out += asciiText(text);
            i = j;
        } else {
            // Only the percent sign is copied; i stays, so the next rounds copy the rest. A third
            // "%d" or a "%123d" thus comes out unchanged.
            out += u'%';
        }
    }
    return out;
}
