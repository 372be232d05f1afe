#pragma once

#include <string>

namespace twjumplist {

// The UTF-16 text of UTF-8 bytes that end at their first zero byte (a null pointer is the empty
// text). A malformed sequence (a stray continuation byte, a lead byte 11111xxx, too few or
// wrong continuation bytes, an overlong form, a value above U+10FFFF) gives nothing for its
// lead byte and the decoding goes on at the next byte; surrogate code points are dropped;
// code points above U+FFFF become surrogate pairs.
std::u16string utf8ToWide(const char* text);

}  // namespace twjumplist
