#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// What the media watch reads of the optical drives. Called on the watching thread.
class IOpticalMediaProbe : public virtual IBase {
public:
    // The device nodes of the optical drives ("/dev/sr0", ...).
    virtual std::vector<std::string> drives() = 0;
    // Whether a medium is in the drive.
    virtual bool hasMedium(const std::string& node) = 0;
    // Whether a file system of the drive is mounted.
    virtual bool isMounted(const std::string& node) = 0;
};

// The system's optical drives (/sys/block/sr*). A medium is in a drive when its device node
// answers the drive-status question with a disc, or, when the node cannot be opened (no
// access to it), when the drive's size is not 0.
P<IOpticalMediaProbe> systemOpticalMediaProbe();

// Media arriving and going in optical drives that are not mounted: the volume monitor's
// mount-table watch never sees them (a blank or audio disc, a disc not mounted yet). The
// state at construction is the starting point; each sample gives the device nodes whose medium
// came (not mounted then) or went since the sample before, in the order of the drives. A
// medium that came while mounted is left to the mount table, its going too.
class COpticalMediaWatch {
public:
    explicit COpticalMediaWatch(P<IOpticalMediaProbe> probe);

    std::vector<std::pair<std::string, bool>> sample();

private:
    struct SDrive {
        bool medium = false;
        // Its coming was told with the device node.
        bool told = false;
    };
    P<IOpticalMediaProbe> m_probe;
    std::map<std::string, SDrive> m_drives;
};

}  // namespace vanto::win32
