#include "kelvad/app/NumberFormat.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>

#include <locale.h>

namespace {

// The most decimals a number is shown with.
constexpr int kMaxDecimals = 9;

// Inserts the separator between groups of the integer digits of a plainly printed number
// ("-1234567.25" -> "-1,234,567" + "." + "25").
std::string applyFormat(const std::string& plain, const SNumberFormat& format) {
    std::size_t begin = 0;
    std::string out;
    if (!plain.empty() && (plain[0] == '-' || plain[0] == '+')) {
        out += plain[0];
        begin = 1;
    }
    std::size_t end = plain.find('.', begin);
    const bool hasFraction = end != std::string::npos;
    if (!hasFraction) {
        end = plain.size();
    }
    const std::size_t digits = end - begin;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && format.grouping > 0 && !format.thousandsSeparator.empty() &&
            (digits - i) % static_cast<std::size_t>(format.grouping) == 0) {
            out += format.thousandsSeparator;
        }
        out += plain[begin + i];
    }
    if (hasFraction) {
        out += format.decimalSeparator;
        out.append(plain, end + 1, std::string::npos);
    }
    return out;
}

}  // namespace

std::optional<SNumberFormat> userNumberFormat() {
    const locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        return std::nullopt;
    }
    // localeconv answers for the calling thread's locale: switch to the user's one for the
    // read and back again.
    const locale_t previous = ::uselocale(user);
    const struct lconv* const conventions = std::localeconv();
    SNumberFormat format;
    format.decimalSeparator = conventions->decimal_point ? conventions->decimal_point : ".";
    if (format.decimalSeparator.empty()) {
        format.decimalSeparator = ".";
    }
    format.thousandsSeparator = conventions->thousands_sep ? conventions->thousands_sep : "";
    const char* const grouping = conventions->grouping;
    if (grouping != nullptr && grouping[0] > 0 && grouping[0] != CHAR_MAX) {
        format.grouping = grouping[0];
    }
    ::uselocale(previous);
    ::freelocale(user);
    return format;
}

std::string formatInteger(std::int64_t value, const SNumberFormat& format) {
    char plain[32];
    std::snprintf(plain, sizeof plain, "%lld", static_cast<long long>(value));
    return applyFormat(plain, format);
}

std::string formatDecimal(double value, int decimals, const SNumberFormat& format) {
    if (!std::isfinite(value)) {
        char plain[16];
        std::snprintf(plain, sizeof plain, "%f", value);
        return plain;
    }
    decimals = decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
    // The largest doubles print with over 300 digits.
    char plain[400];
    // Printed in the C conventions whatever the thread's locale: the separators are ours.
    const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = c ? ::uselocale(c) : static_cast<locale_t>(nullptr);
    std::snprintf(plain, sizeof plain, "%.*f", decimals, value);
    if (c) {
        ::uselocale(previous);
        ::freelocale(c);
    }
    return applyFormat(plain, format);
}
