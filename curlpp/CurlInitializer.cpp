#include "curlpp/CurlInitializer.h"

#include <curl/curl.h>

#include "curlpp/CurlException.h"
#include "vanto/core/ScopedLock.h"

namespace curlpp {

CCURLInitializer::CCURLInitializer() : m_mutex(vanto::createMutex()) {}

CCURLInitializer::~CCURLInitializer() {
    if (m_initialized) {
        curl_global_cleanup();
    }
}

void CCURLInitializer::init() {
    vanto::CScopedLock lock(m_mutex);
    if (!m_initialized) {
        checkCurlCode(curl_global_init(CURL_GLOBAL_ALL));
        m_initialized = true;
    }
}

vanto::P<CCURLInitializer>& getCurlInitializer() {
    return vanto::globalObject<CCURLInitializer>();
}

}  // namespace curlpp

void vanto::TGlobalObjectCreator<curlpp::CCURLInitializer>::create(
    vanto::P<curlpp::CCURLInitializer>& out) {
    out = vanto::newObject<curlpp::CCURLInitializer>();
}
