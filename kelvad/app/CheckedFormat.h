#pragma once
// printf-style formatting of user texts whose directives come from a language file: every
// directive is checked against the value it formats before anything is written.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One value for a directive: integers for d, i and u, floating point for f, texts for s.
using FormatValue = std::variant<std::int64_t, double, std::string>;

// The text with its directives ("%", flags "-+ #0", width, precision, length letters, then one
// of d i u f s) replaced by the values in order and "%%" by "%". None when a directive does not
// fit its value, a directive is malformed, or the counts differ: a translated text can then
// never read a value as something it is not. UTF-8 in and out.
std::optional<std::string> formatChecked(std::string_view format,
                                         std::span<const FormatValue> values);
