#pragma once
// Comma-separated text as RFC 4180 writes it.

#include <string>
#include <vector>

namespace vanto {

// The field as a comma-separated file holds it: in quotes, quotes doubled, when it has a comma,
// a quote, a carriage return or a line feed; else as it is.
std::u16string csvField(const std::u16string& field);
// The fields joined by commas, each quoted when it must be.
std::u16string csvLine(const std::vector<std::u16string>& fields);

}  // namespace vanto
