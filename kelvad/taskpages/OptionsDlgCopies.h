#pragma once
// How the write-options dialog reads the number of copies typed into its copies field: a
// plain function, kept apart from the window. Any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace optionsdlg {

// The number of copies typed into the copies field, brought into lowest..highest; none for a
// text that is not a number.
std::optional<std::int32_t> readCopies(std::string_view text, std::int32_t lowest,
                                       std::int32_t highest);

}  // namespace optionsdlg
