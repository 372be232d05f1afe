#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "vanto/core/Mutex.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The system image list of this process: the icon-theme names that "winsysicon" URIs stand
// for, each under the index it got when it was first asked for. Indexes stay valid for the
// life of the process. Safe on any thread.
class CSystemImageList {
public:
    CSystemImageList();

    // The index of the name, added at the end when it is new. -1 for an empty name.
    std::int32_t indexOf(const String& iconName);
    // The name at the index; the null text for an index that was never given out.
    String nameAt(std::int32_t index);

    static CSystemImageList& get();

private:
    P<IMutex> m_lock;
    std::vector<String> m_names;
    std::map<std::u16string, std::int32_t> m_indexes;
};

}  // namespace vanto::win32
