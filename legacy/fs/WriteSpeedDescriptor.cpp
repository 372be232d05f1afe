#include "legacy/fs/WriteSpeedDescriptor.h"

#include <algorithm>

#include "kelvad/engine/EngineServices.h"

double WriteSpeedUnitKBs(int32_t discType) {
    switch (GetDiscTypeCategory(discType)) {
        case 1:  // DVD
        case 3:  // HD DVD
            return 1385.0;
        case 2:  // BD
            return 4496.0;
        default:
            return 176.0;
    }
}

CWriteSpeedDescriptor::CWriteSpeedDescriptor(int32_t discType, double speedKBs)
    : discType_(discType), speedKBs_(speedKBs), speedX_(speedKBs / WriteSpeedUnitKBs(discType)) {}

void SortWriteSpeedDescriptors(std::vector<vorx::IWriteSpeedDescriptor*>& speeds) {
    std::erase_if(speeds, [](vorx::IWriteSpeedDescriptor* s) { return s == nullptr; });
    std::stable_sort(speeds.begin(), speeds.end(),
                     [](vorx::IWriteSpeedDescriptor* a, vorx::IWriteSpeedDescriptor* b) {
                         return a->GetSpeedKBs() > b->GetSpeedKBs();
                     });
    std::vector<vorx::IWriteSpeedDescriptor*> kept;
    kept.reserve(speeds.size());
    for (vorx::IWriteSpeedDescriptor* s : speeds) {
        if (!kept.empty() && kept.back()->GetSpeedKBs() == s->GetSpeedKBs()) {
            s->Release();
        } else {
            kept.push_back(s);
        }
    }
    speeds.swap(kept);
}
