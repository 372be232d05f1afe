#pragma once
// One way a rewritable disc's recordable area can be formatted (interface id 136).

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

// Sizes and addresses are counts of blocks. The first area runs from its start for its length,
// the second likewise; a format that resumes an interrupted one has its flag set.
class IRAAreaFormat : public IInterface {
public:
    virtual uint8_t GetKind() = 0;
    virtual uint8_t GetFlag() = 0;
    virtual uint64_t GetCapacity() = 0;
    virtual uint64_t GetBlockSize() = 0;
    virtual uint64_t GetUnitBlocks() = 0;
    virtual uint64_t GetFirstStart() = 0;
    virtual uint64_t GetFirstEnd() = 0;
    virtual uint64_t GetFirstLength() = 0;
    virtual uint64_t GetSecondLength() = 0;
    virtual uint64_t GetSecondEnd() = 0;
    virtual uint64_t GetSecondStart() = 0;
};

}  // namespace vorx
