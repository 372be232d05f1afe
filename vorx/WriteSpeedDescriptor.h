#pragma once
// One write speed that the engine may offer for a disc type (interface id 146).

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

class IWriteSpeedDescriptor : public IInterface {
public:
    virtual int32_t GetDiscType() = 0;
    // The speed in multiples of the disc type's 1X.
    virtual double GetSpeedX() = 0;
    // The speed in kB/s.
    virtual double GetSpeedKBs() = 0;
};

}  // namespace vorx
