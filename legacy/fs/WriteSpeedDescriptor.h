#pragma once
// One write speed of a disc type, in kB/s and in multiples of the medium's 1X.

#include <cstdint>
#include <vector>

#include "vorx/WriteSpeedDescriptor.h"

class CWriteSpeedDescriptor final
    : public vorx::CInterface_Impl<vorx::IWriteSpeedDescriptor, vorx::kIdWriteSpeedDescriptor> {
public:
    // 1X is 176 kB/s for the CD types, 1385 kB/s for the DVD and HD DVD types, 4496 kB/s for
    // the BD types; any other type counts as a CD type.
    CWriteSpeedDescriptor(int32_t discType, double speedKBs);

    int32_t GetDiscType() override { return discType_; }
    double GetSpeedX() override { return speedX_; }
    double GetSpeedKBs() override { return speedKBs_; }

private:
    ~CWriteSpeedDescriptor() override = default;

    int32_t discType_;
    double speedKBs_;
    double speedX_;
};

// The kB/s of 1X for a disc type.
double WriteSpeedUnitKBs(int32_t discType);

// Orders a list fastest first (by GetSpeedKBs) and drops equal speeds; the list holds one
// reference per element, and a dropped element's reference is released.
void SortWriteSpeedDescriptors(std::vector<vorx::IWriteSpeedDescriptor*>& speeds);
