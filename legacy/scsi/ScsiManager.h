#pragma once
// The drive manager: the one object of the drive layer that lives for the whole run.

#include <cstdint>
#include <string>

// Stands in front of the host adapter list: counts the adapters when the writer engine starts
// its drive layer, keeps the text of the last failure and the drive-logging switch that every
// drive object copies when it is made. The global theScsiManager is built during static
// initialisation and destroyed at exit; used from the thread that starts the writer engine
// only. Reports by its results and its text; never throws.
class ScsiManager {
public:
    ScsiManager();
    virtual ~ScsiManager();
    ScsiManager(const ScsiManager&) = delete;
    ScsiManager& operator=(const ScsiManager&) = delete;

    // Initialises the host adapter list; true when at least one adapter was found. Otherwise
    // the list's text, or "No Host Adapter found", becomes the last error text.
    bool countHostAdapters(bool extendedDriveSearch);
    int16_t hostAdapterCount() const { return hostAdapterCount_; }
    const std::string& lastErrorText() const { return lastErrorText_; }

    bool isDriveLogging() const { return driveLogging_; }
    void setDriveLogging(bool flag) { driveLogging_ = flag; }

private:
    // A 256-byte field: at most 255 characters.
    static constexpr size_t kMaxErrorText = 255;

    int16_t hostAdapterCount_ = 0;
    std::string lastErrorText_;
    bool driveLogging_ = true;
};

extern ScsiManager theScsiManager;
