#pragma once
// Shortened, unique UDF file identifiers: a name that is too long or already taken keeps
// what fits of its base and extension with "-" and eight characters of a hash between them.
// Characters that the target file systems refuse become "_".

#include <cstdint>

// False when a code unit is below 0x20 or one of * \ : ; ? / < > |.
bool IsValidName(const char16_t* name, int32_t length);
uint64_t HashName(const char16_t* name, int32_t length);
// Writes the shortened form into output and answers its length, at most 254 for a width of
// 8 bits and 127 otherwise; output must hold that many code units. A counter above 0 always
// gives a hashed name (counter n and n + 1 differ by one in the hash's value).
int32_t ShortenName(const char16_t* name, int32_t length, int32_t characterWidth, uint32_t counter,
                    char16_t* output);
