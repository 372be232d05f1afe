#pragma once
// Name converters: the identifiers that one directory tree of a disc image gives its entries.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

// Kinds of names a converter makes.
enum NameKind : int32_t {
    kNameFile = 0,
    kNameDirectory = 1,
    kNameLabel = 2,
};

// Turns the names of a tree's nodes into unique identifiers (interface id 29). key is any
// object identity chosen by the caller; the same key always yields the same identifier from one
// converter.
class INameConverter : public IInterface {
public:
    // Length of the identifier in bytes, or -1 when none can be made.
    virtual int32_t GetNameLength(const void* key, IString* name, int32_t kind) = 0;
    // Writes the identifier (no terminator) into buffer, which holds GetNameLength bytes.
    virtual bool WriteName(const void* key, void* buffer, IString* name, int32_t kind) = 0;
    // The identifier as a text object with one reference, or none.
    virtual IString* GetNameString(const void* key, IString* name, int32_t kind) = 0;
};

// Makes fresh converters of one naming rule (interface id 30).
class INameConverterFactory : public IInterface {
public:
    // A new converter with one reference.
    virtual INameConverter* CreateNameConverter() = 0;
};

}  // namespace vorx
