#pragma once
// The host's folder service that the disc-writing component asks for its working files and its
// log file (the third argument of VORX_CreateManagerEx).

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

// Interface id of IFolderManager (one of the suite's own ids).
inline constexpr int32_t kIdFolderManager = 20100;

// Where the component keeps its temporary files and its log. The host implements it; the
// component may call it from any of its threads.
class IFolderManager : public IInterface {
public:
    // The full path of the component's log file, UTF-8; valid while the service lives.
    virtual const char* GetLogFileName() = 0;
    // Copies the temporary folder (ending with "/") with its terminating zero into buffer when
    // size (in units) is at least its length + 1 and answers the length; otherwise copies
    // nothing and answers length + 1, the size needed.
    virtual uint32_t GetTempPath(uint32_t size, char16_t* buffer) = 0;
    // Writes into out (at least kMaxTempFileName units) the temporary folder followed by up
    // to three units of prefix, the low 16 bits of unique as four upper-case hex digits and
    // ".tmp". With unique 0 a free number is chosen and the empty file is created; the
    // number used is answered. 0 when no name could be made.
    virtual uint32_t GetTempFileName(const char16_t* prefix, uint32_t unique, char16_t* out) = 0;

    // The size of the buffer GetTempFileName writes into.
    static constexpr uint32_t kMaxTempFileName = 4096;
};

}  // namespace vorx
