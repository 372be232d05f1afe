// What the capacity display of the compilation pages asks the application: the disc types the
// engine writes, the medium in the chosen drive and the disc group of a compilation's size.
#include "kelvad/app/KelvadApp.h"
#include "vorx/Drive.h"

namespace {

// The facts of the disc in the drive; none without a disc.
vorx::Ref<vorx::IDiscInfo> mediumInfoOf(vorx::IDrive* drive) {
    const auto device = vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice);
    const auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
    return vorx::query<vorx::IDiscInfo>(disc.get(), vorx::kIdDiscInfo);
}

}  // namespace

void CKelvadApp::GetWriteableDiscTypes(std::vector<std::int32_t>& out) const {
    m_engine.GetWriteableDiscTypes(out);
}

std::int32_t CKelvadApp::GetCurrentMediumType() const {
    if (!m_currentDrive) {
        return -1;
    }
    const vorx::Ref<vorx::IDiscInfo> info = mediumInfoOf(m_currentDrive.get());
    return info ? info->GetDiscType() : -1;
}

std::int64_t CKelvadApp::GetMediumCapacity() const {
    if (!m_currentDrive) {
        return 0;
    }
    const vorx::Ref<vorx::IDiscInfo> info = mediumInfoOf(m_currentDrive.get());
    const vorx::Ref<vorx::IDiscImageCreator> creator = GetDiscImageCreator();
    if (!info || !creator) {
        return 0;
    }
    return creator->ConvertBlocksToBytes(info->GetCapacity());
}

std::int32_t CKelvadApp::GetDiscGroupForSize(std::int32_t discType, std::int64_t sizeBytes) const {
    return m_engine.GetDiscSizeClass(discType, sizeBytes);
}
