#pragma once
// Numbers as the user's language writes them: the decimal and thousands separators and the
// digit grouping of the user's LC_NUMERIC locale.

#include <cstdint>
#include <optional>
#include <string>

// How the user's locale writes a number. Only the first group size counts and repeats over
// the whole integer part (a locale grouping of 3, then 2 is taken as groups of 3); 0 means
// no grouping. Texts are UTF-8.
struct SNumberFormat {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator;
    int grouping = 0;
};

// The number format of the user's locale: LC_NUMERIC from the environment (LC_ALL,
// LC_NUMERIC, LANG) read through localeconv on the calling thread, whatever the process's
// own LC_NUMERIC is (the program keeps that at "C" for the numbers it writes to files).
// None when the environment names a locale the system does not have; errno tells why.
// Any thread.
std::optional<SNumberFormat> userNumberFormat();

// The integer with the format's separators and grouping ("-1,234,567").
std::string formatInteger(std::int64_t value, const SNumberFormat& format);
// The number rounded once to the given decimals (0-9; others are clamped) with the format's
// separators and grouping; infinities and NaN as the C library prints them.
std::string formatDecimal(double value, int decimals, const SNumberFormat& format);
