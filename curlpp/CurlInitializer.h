#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace curlpp {

// Initialises libcurl once per process (curl_global_init with every feature) and cleans it up
// when the object registry releases its singletons at exit. Every owner of an easy handle
// calls init before it makes one; init may be called from any thread.
class CCURLInitializer : public vanto::CObject {
public:
    CCURLInitializer();
    ~CCURLInitializer() override;

    void init();
    bool isInitialized() const { return m_initialized; }

private:
    vanto::P<vanto::IMutex> m_mutex;
    bool m_initialized = false;
};

// The process-wide initialiser, made on first use.
vanto::P<CCURLInitializer>& getCurlInitializer();

}  // namespace curlpp

template <>
struct vanto::TGlobalObjectCreator<curlpp::CCURLInitializer> {
    static void create(vanto::P<curlpp::CCURLInitializer>& out);
};
