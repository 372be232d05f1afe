#pragma once
// The engine instance and its drives.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pelk2/EngineHost.h"
#include "pelk2/Handle.h"
#include "pelk2/ImageFile.h"
#include "vorx/Drive.h"

namespace pelk2 {

// An engine instance: its engine manager and the drives of its last enumeration, in the
// engine's order. Any thread; the drive list is guarded by a lock.
class CInstance final : public PELK_Object {
public:
    // Throws std::bad_alloc when the engine cannot be made.
    CInstance();

    // Lists the machine's drives again; the list of the previous enumeration is replaced.
    bool enumerate();
    int driveCount();
    // The drive at index, none outside the list.
    vorx::Ref<vorx::IDrive> drive(int index);
    const std::shared_ptr<CEngineHost>& host() const { return m_host; }
    // The image files open through this instance's projects and streams.
    const std::shared_ptr<CImageCache>& images() const { return m_images; }

private:
    const std::shared_ptr<CEngineHost> m_host;
    const std::shared_ptr<CImageCache> m_images;
    std::mutex m_lock;
    std::vector<vorx::Ref<vorx::IDrive>> m_drives;
};

// An opened drive: its name "VENDOR PRODUCT" from the drive's inquiry data and its path (the
// device node, or the name the drive layer gave a drive of the program's own).
class CDrive final : public PELK_Object {
public:
    CDrive(std::shared_ptr<CEngineHost> host, vorx::Ref<vorx::IDrive> drive);

    const std::u16string& name() const { return m_name; }
    const std::u16string& path() const { return m_path; }
    vorx::IDrive* drive() const { return m_drive.get(); }
    const std::shared_ptr<CEngineHost>& host() const { return m_host; }
    bool openTray();
    bool closeTray();

private:
    const std::shared_ptr<CEngineHost> m_host;
    const vorx::Ref<vorx::IDrive> m_drive;
    std::u16string m_name;
    std::u16string m_path;
};

}  // namespace pelk2
