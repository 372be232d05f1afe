#pragma once
// What every in-process portal shares: its text parameters, its listeners, its request lock,
// and the progress record it hands to its listeners.

#include <cstdint>
#include <map>

#include "portal/Portal.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"

namespace portal {

class CCallbackData : public vanto::CObject, public ICallbackData {
public:
    CCallbackData(std::int32_t kind, const vanto::String& name, std::int64_t total,
                  std::int64_t done, std::int64_t speed)
        : m_kind(kind), m_name(name), m_total(total), m_done(done), m_speed(speed) {}
    std::int32_t getKind() const override { return m_kind; }
    vanto::String getName() const override { return m_name; }
    std::int64_t getTotal() const override { return m_total; }
    std::int64_t getDone() const override { return m_done; }
    std::int64_t getSpeed() const override { return m_speed; }

private:
    const std::int32_t m_kind;
    const vanto::String m_name;
    const std::int64_t m_total;
    const std::int64_t m_done;
    const std::int64_t m_speed;
};

// The base of every portal. It answers as a portal without a login (login and isAvailable
// true, no file system, logout does nothing); providers with more replace those. Parameters
// and listeners are set on one thread; the request lock is the providers' to take around
// their own requests.
class CPortalBase : public vanto::CObject, public virtual IPortal {
public:
    CPortalBase();
    ~CPortalBase() override;

    bool login(vanto::gui::IWindow* parent) override;
    bool isAvailable() const override { return true; }
    void setParam(std::int32_t id, const vanto::String& value) override;
    vanto::String getParam(std::int32_t id, const vanto::String& defaultValue) const override;
    vanto::P<vanto::IFileSystem> createFileSystem() override;
    void logout() override {}
    void addListener(IPortalListener* listener) override;
    void addOwnedListener(IPortalListener* listener) override;
    void removeListener(IPortalListener* listener) override;
    void removeAllListeners() override;

    // Tells each listener in entry order; false at the first listener that answers false
    // (the later ones are not told), true otherwise and without listeners.
    bool notifyListeners(ICallbackData& data);
    // The record of an HTTP client's progress report (direction 1 upload, else download)
    // handed to the listeners; the answer goes back to the client, which aborts on false.
    bool notifyTransfer(const vanto::String& name, std::int32_t direction, std::int64_t total,
                        std::int64_t done, std::int64_t speed);

protected:
    const vanto::P<vanto::IMutex>& getRequestLock() const { return m_requestLock; }

private:
    std::map<std::int32_t, vanto::String> m_params;
    vanto::P<vanto::TFrailArray<IPortalListener>> m_listeners;
    vanto::P<vanto::IMutex> m_requestLock;
};

}  // namespace portal
