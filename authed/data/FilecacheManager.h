#pragma once
// The cache of scratch folders for disc encoding: folders with random numeric names below one
// root, dropped when empty or a day old, and deleted when a new encoding needs their space.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/filename.h>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Random.h"

namespace authed {

// What the cache asks of the machine; the defaults ask the system.
struct SFilecacheSystem {
    std::function<wxDateTime()> now;
    // The free bytes of the volume that holds the path; none when it cannot be asked.
    std::function<std::optional<std::uint64_t>(const std::string& path)> freeBytes;
    std::function<bool(const std::string& path)> isOnFat32;
};

// GUI thread only.
class CFilecacheManager : public vanto::CObject {
public:
    class CCachedDir;

    explicit CFilecacheManager(SFilecacheSystem system = {});
    ~CFilecacheManager() override;

    // Moves the cache to the folder (which need not exist yet) and scans it.
    void setRoot(const wxFileName& folder);
    const wxFileName& getRoot() const { return m_root; }
    // Lists the root's subfolders again, with their sizes and creation times.
    void rescan();
    // Deletes the listed folders that are empty or a day old and drops them from the list.
    void purge();
    // After purge, a new folder with a name not in use; out is its path.
    void createFolder(wxFileName& out);
    // As createFolder, on a volume with at least needed bytes free: listed folders are deleted
    // first when it has less. False when the volume cannot be asked or the space not be had.
    bool createFolderWithSpace(std::uint64_t needed, wxFileName& out);
    // Deletes listed folders from the end of the list until their sizes sum to more than needed.
    // They stay listed until the next rescan.
    void freeSpace(std::uint64_t needed);
    // Whether the root lies on a FAT volume (files below 4 GiB only).
    bool isOnFat32() const { return m_onFat32; }

    const std::vector<vanto::P<CCachedDir>>& getCachedDirs() const { return m_cachedDirs; }

private:
    void createRootIfMissing() const;
    wxFileName newFolderName();
    void createNewFolder(wxFileName& out);

    wxFileName m_root;
    std::vector<vanto::P<CCachedDir>> m_cachedDirs;
    vanto::P<vanto::CMersenneTwisterRandomNumberGenerator> m_random;
    bool m_onFat32 = false;
    SFilecacheSystem m_system;
};

}  // namespace authed

// The program's one file cache, made on first use.
template <>
struct vanto::TGlobalObjectCreator<authed::CFilecacheManager> {
    static void create(vanto::P<authed::CFilecacheManager>& out);
};

namespace authed {

inline vanto::P<CFilecacheManager>& getFilecacheManager() {
    return vanto::globalObject<CFilecacheManager>();
}

}  // namespace authed
