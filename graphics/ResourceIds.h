#pragma once

#include <cstdint>

namespace graphics {

// The ids under which elements and other resources are shared in stored documents: drawn from
// the framework's unique-number generator into 1 ... 2^63 - 1, so that a signed 64-bit
// attribute holds them and every one counts as shared (0 marks a resource that is not). Any
// thread.
std::int64_t drawResourceId();
// The id a drawn number gives: its low 63 bits; 0 (draw again) when they are all 0.
std::int64_t resourceIdFromNumber(std::uint64_t number);

}  // namespace graphics
