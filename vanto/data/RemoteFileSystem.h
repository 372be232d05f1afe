#pragma once

#include <cstdint>

#include "vanto/data/FileSystem.h"

namespace vanto {

namespace gui {
class IWindow;
}

// A file system of an online service, which the user connects to (logs in) first.
class IRemoteFileSystem : public virtual IFileSystem {
public:
    static constexpr std::int32_t kConnected = 0;
    static constexpr std::int32_t kFailed = 1;
    static constexpr std::int32_t kLoginNotCompleted = 2;

    virtual bool isConnected() = 0;
    // Logs in with the parent of the login window: kConnected, kFailed, or
    // kLoginNotCompleted when the user ended the login.
    virtual std::int32_t connect(gui::IWindow* parent) = 0;
};

}  // namespace vanto
