#include "legacy/fs/WriteSpeedDescriptor.h"

#include <algorithm>

#include "vorx/DiscTypes.h"

double WriteSpeedUnitKBs(int32_t discType) {
    return vorx::speedUnitKBs(discType);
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
