/*
 * Keeps the drives an instance found and wraps one of them with a readable name and path.
 * enumerate fills the list and drive hands out references from it, so a CDrive stays usable after
 * a later enumeration replaces the list.
 */
#include "pelk2/Instance.h"

#include <algorithm>
#include <vector>

#include "vorx/engine/ProjectSource.h"

namespace pelk2 {
namespace {

// The text of a field of the drive record: up to its first zero, trailing blanks cut.
std::string fieldText(const std::vector<uint8_t>& record, uint32_t at, uint32_t length) {
    // The caller must keep at + length inside the record. A full field has no zero, so the search
    // stops at length. Leading blanks are cut as well.
    const auto* begin = reinterpret_cast<const char*>(record.data() + at);
    std::string text(begin, std::find(begin, begin + length, '\0'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

CInstance::CInstance()
    : m_host(CEngineHost::create()), m_images(std::make_shared<CImageCache>(m_host)) {}

bool CInstance::enumerate() {
    vorx::engine::CEngineManager* manager = m_host->manager();
    manager->rescanDrives();
    // Gathered without m_lock, so other calls answer from the old list during the scan. Null
    // drives are left out, so an index can differ from the manager's.
    std::vector<vorx::Ref<vorx::IDrive>> drives;
    const int32_t count = manager->GetDriveCount();
    for (int32_t i = 0; i < count; ++i) {
        if (auto drive = vorx::Ref<vorx::IDrive>::adopt(manager->GetDrive(i))) {
            drives.push_back(std::move(drive));
        }
    }
    std::lock_guard guard(m_lock);
    m_drives = std::move(drives);
    return true;
}

int CInstance::driveCount() {
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_drives.size());
}

vorx::Ref<vorx::IDrive> CInstance::drive(int index) {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= static_cast<int>(m_drives.size())) {
        return {};
    }
    return m_drives[static_cast<size_t>(index)];
}

CDrive::CDrive(std::shared_ptr<CEngineHost> host, vorx::Ref<vorx::IDrive> drive)
    : m_host(std::move(host)), m_drive(std::move(drive)) {
    std::vector<uint8_t> record(vorx::driveinfo::kSize, 0);
    // If the query fails, name and path stay empty.
    if (m_drive->GetInfo(record.data(), vorx::driveinfo::kSize)) {
        using namespace vorx::driveinfo;
        const std::string vendor = fieldText(record, kVendor, 8);
        const std::string product = fieldText(record, kProduct, 16);
        const std::string name =
            vendor.empty() || product.empty() ? vendor + product : vendor + " " + product;
        m_name = vorx::engine::utf16Of(name);
        m_path = vorx::engine::utf16Of(fieldText(record, kPath, kPathField));
    }
}

bool CDrive::openTray() {
    return m_drive->OpenTray();
}

// Closing needs a second interface; a drive that lacks it gives false.
bool CDrive::closeTray() {
    auto device = vorx::query<vorx::IDriveDevice>(m_drive.get(), vorx::kIdDriveDevice);
    return device && device->CloseTray();
}

}  // namespace pelk2
