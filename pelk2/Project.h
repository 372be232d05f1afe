#pragma once
// Projects of the C interface: a data project (its data tree written to a disc) and an erase
// project (a rewritable disc erased), with the settings of the write and its progress callback.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pelk2/DataTree.h"
#include "pelk2/Disc.h"
#include "pelk2/EngineHost.h"
#include "pelk2/Handle.h"

namespace pelk2 {

// Setters may be called from any thread (one lock); PELK_ProjectWrite runs one write of a
// project at a time and blocks the calling thread, which receives the progress callbacks.
// Failures answer false and set the thread's last error.
class CProject final : public PELK_Object {
public:
    enum class Kind { data, erase };

    // Throws std::bad_alloc.
    CProject(std::shared_ptr<CEngineHost> host, Kind kind);

    Kind kind() const { return m_kind; }
    bool setType(int type);
    // 1 closes the disc after writing (no session may follow), 0 leaves it open.
    bool setFinalizePolicy(int policy);
    // 0 disc at once, 1 track at once.
    bool setWriteMode(int mode);
    bool setDestDisc(CRealDisc& disc);
    // speed in multiples of the medium's 1x rate (unit 1); 0 or less the fastest.
    bool setWriteSpeed(double speed, int unit);
    void setOpenTray(bool openTray);
    // The write speeds of the destination disc (unit 1), ended by 0.0, kept until the next
    // call; null without a destination disc.
    const double* writeSpeeds(int unit);
    bool setUdfVersion(int version);
    bool prepareVideoTs(const std::u16string& folder);
    void setProgressCallback(PELK_ProgressCallback callback, void* userValue);
    // The virtual disc of a data project.
    std::unique_ptr<CVirtualDisc> virtualDisc();
    // Writes the data project or erases the disc; blocks until the engine ends.
    bool write();

private:
    // What a write works with, taken under the lock.
    struct Settings {
        vorx::Ref<vorx::IDrive> drive;
        vorx::Ref<vorx::IDisc> disc;
        int32_t discType = -1;
        int finalize = 1;
        int writeMode = 0;
        double speed = 0;
        bool openTray = false;
        PELK_ProgressCallback callback = nullptr;
        void* userValue = nullptr;
    };
    Settings settings();
    bool writeData(const Settings& s, CWriteRun& run);
    bool eraseDisc(const Settings& s, CWriteRun& run);
    bool requireData();

    const std::shared_ptr<CEngineHost> m_host;
    const Kind m_kind;
    const std::shared_ptr<CDataTree> m_tree;  // data projects only
    std::mutex m_lock;
    Settings m_settings;
    int64_t m_destCapacityBytes = 0;
    std::vector<double> m_speeds;
    std::mutex m_writing;
};

}  // namespace pelk2
