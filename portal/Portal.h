#pragma once
// A portal is the program's side of one online service; its provider makes it by name.

#include <cstdint>

#include "vanto/core/GUID.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace vanto {
namespace gui {
class IWindow;
}
}  // namespace vanto

namespace portal {

// Parameter ids of setParam and getParam.
enum EPortalParam : std::int32_t {
    kParamUploadTarget = 2,       // target URI of the form-upload portal
    kParamClientName = 10,        // client name sent to the CD database
    kParamClientVersion = 11,     // client version sent to the CD database
    kParamClientId = 100,         // OAuth client id (consumer key)
    kParamClientSecret = 101,     // OAuth client secret (consumer secret)
    kParamRedirectUri = 102,      // OAuth callback or redirect URI of the login
    kParamScope = 103,            // scope of an OAuth 2 login
    kParamConnectTextKey = 10000  // text key naming the portal's file-system connection
};

// A transfer's progress as a portal tells its listeners.
class ICallbackData : public virtual vanto::IBase {
public:
    static constexpr std::int32_t kDownload = 1;
    static constexpr std::int32_t kUpload = 2;
    virtual std::int32_t getKind() const = 0;
    // The file or item being transferred; empty when the portal names none.
    virtual vanto::String getName() const = 0;
    virtual std::int64_t getTotal() const = 0;
    virtual std::int64_t getDone() const = 0;
    // Bytes per second.
    virtual std::int64_t getSpeed() const = 0;
};

// Hears of a portal's transfers (never of logins or logouts), on the transferring thread.
class IPortalListener : public virtual vanto::IBase {
public:
    // False asks the portal to abort the transfer.
    virtual bool onProgress(ICallbackData& data) = 0;
};

// An album or photo record of a portal. Times are microseconds since 1970-01-01 UTC.
class IAlbum : public virtual vanto::IBase {
public:
    virtual vanto::String getId() const = 0;
    virtual vanto::String getName() const = 0;
    virtual std::int64_t getModifiedTime() const = 0;
    virtual std::int64_t getCreatedTime() const = 0;
};

class IPhoto : public virtual vanto::IBase {
public:
    virtual vanto::String getId() const = 0;
    virtual vanto::String getName() const = 0;
    virtual std::int64_t getModifiedTime() const = 0;
    virtual std::int64_t getCreatedTime() const = 0;
};

// A post of a portal's feed. Times are microseconds since 1970-01-01 UTC.
class IPost : public virtual vanto::IBase {
public:
    virtual vanto::String getId() const = 0;
    virtual vanto::String getMessage() const = 0;
    virtual std::int64_t getCreatedTime() const = 0;
    virtual std::int64_t getModifiedTime() const = 0;
};

// One online service. Callers reach what a service offers (the music-database search, ...)
// by an interface cast of the portal.
class IPortal : public virtual vanto::IBase {
public:
    // The portal's name; the music database answers "discogs".
    virtual vanto::String getName() const = 0;
    // The service's address (a setting of the provider); an empty URI when none is set.
    virtual vanto::P<vanto::IURI> getUri() const = 0;
    // The identifier of the portal type, one GUID per type.
    virtual vanto::P<vanto::IGUID> getId() const = 0;
    // Logs the user in; parent is the parent window of the login browser. Portals without a
    // login answer true.
    virtual bool login(vanto::gui::IWindow* parent) = 0;
    virtual bool isAvailable() const = 0;
    // Stores a text under the id, replacing an earlier value.
    virtual void setParam(std::int32_t id, const vanto::String& value) = 0;
    // The text stored under the id, or the default when the id was never set.
    virtual vanto::String getParam(std::int32_t id, const vanto::String& defaultValue) const = 0;
    // The portal's remote file system; null from portals without one.
    virtual vanto::P<vanto::IFileSystem> createFileSystem() = 0;
    virtual void logout() = 0;
    // Listeners: addListener does not hold the listener, addOwnedListener does; a listener
    // added twice has two entries; removeListener removes the first one.
    virtual void addListener(IPortalListener* listener) = 0;
    virtual void addOwnedListener(IPortalListener* listener) = 0;
    virtual void removeListener(IPortalListener* listener) = 0;
    virtual void removeAllListeners() = 0;
};

// Makes the portals of one service.
class IPortalProvider : public virtual vanto::IBase {
public:
    // The provider name, the key of CPortalManager::createPortalByName.
    virtual vanto::String getName() const = 0;
    // Whether the provider serves the URI.
    virtual bool canHandle(const vanto::IURI& uri) const = 0;
    // A new portal, held by the caller.
    virtual vanto::P<IPortal> createPortal() = 0;
};

}  // namespace portal
