#pragma once
// The data tree of a data project as its virtual disc shows it: folders and files added by
// their paths on the disc, the title, the file systems the project type and UDF version call
// for, and the VIDEO_TS folder of a DVD-Video.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pelk2/DiscVolume.h"
#include "vorx/engine/DataProject.h"

namespace pelk2 {

// Shared by a data project and the virtual discs it hands out; any thread, one lock.
// Operations that fail answer a PELK_Error code and set the thread's last error, naming the
// item that was refused; success answers 0.
class CDataTree {
public:
    // Project types: 0 and 1 a data disc, 12 a DVD-Video disc (ISO 9660 and UDF, no Joliet).
    static constexpr int kTypeDefault = 0;
    static constexpr int kTypeData = 1;
    static constexpr int kTypeDvdVideo = 12;

    // Throws std::bad_alloc when the engine gives no project.
    explicit CDataTree(vorx::IManager* manager);

    int createFolder(const std::u16string& path);
    // source is a local file; its size is taken now, its data when the disc is written.
    int addFile(const std::u16string& source, const std::u16string& path);
    int setTitle(const std::u16string& title);
    // Adds the files of the local folder as /VIDEO_TS (and an empty /AUDIO_TS when there is
    // none) and lays them out for DVD-Video players when the disc is written.
    int prepareVideoTs(const std::u16string& folder);
    int setType(int type);
    // 1 UDF 1.02, 2 UDF 1.50, 3 UDF 2.00, 4 UDF 2.01, 5 UDF 2.50, 6 UDF 2.60; 0 the disc
    // type's own choice.
    int setUdfVersion(int version);

    std::u16string title();
    // Characters a title may have: 16 where the disc gets a Joliet tree, else 32.
    int maxTitleLength();
    bool isEmpty();
    int64_t estimatedBytes();
    // The entries of the folder at path; false when there is no such folder.
    bool list(const std::u16string& path, std::vector<ListedEntry>& entries);
    vorx::engine::CDataProject_Impl* project() const { return m_project.get(); }

private:
    // The folder at names (the root for none), none when missing; lock held.
    vorx::engine::CDataNode* folderAt(const std::vector<std::u16string>& names);
    // The parent folder of path and the last name; fails with the code set; lock held.
    int placeOf(const std::u16string& path, vorx::engine::CDataNode*& parent, std::u16string& name);
    void applyFileSystems();
    bool hasJoliet() const { return m_type != kTypeDvdVideo; }

    std::mutex m_lock;
    const vorx::Ref<vorx::engine::CDataProject_Impl> m_project;
    int m_type = kTypeDefault;
    int m_udf = 0;
};

}  // namespace pelk2
