#pragma once
// Small text helpers of the engine message texts.

#include <string>
#include <string_view>

#include "vorx/Interface.h"
#include "vorx/Text.h"

// The text of the key in the user's language, the default when there is none.
std::u16string localized(std::u16string_view key, std::u16string_view defaultText);
// An ASCII text as UTF-16.
std::u16string asciiText(std::string_view text);
// The wide text of an engine string; empty for none.
std::u16string wideText(const vorx::Ref<vorx::IString>& string);
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);
// The pattern (a text of the user's language such as "%02d:%02d") with its first two "%d"
// conversions (flag 0 and a width of up to two digits allowed) replaced by minutes and seconds
// and "%%" by "%"; anything else stays as it stands, so a translated pattern is never a format.
std::u16string formatMinutesSeconds(std::u16string_view pattern, int minutes, int seconds);
