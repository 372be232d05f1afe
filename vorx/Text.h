#pragma once
// Engine text objects: one text in a narrow and a UTF-16 form.

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

class IString : public IInterface {
public:
    // Number of UTF-16 characters up to the terminating 0.
    virtual int32_t GetLength() = 0;
    // The narrow (Windows-1252) text, 0-terminated.
    virtual const char* GetText() = 0;
    // The UTF-16 text, 0-terminated.
    virtual const char16_t* GetWideText() = 0;
};

}  // namespace vorx
