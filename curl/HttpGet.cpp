#include "curl/HttpGet.h"

namespace curl {

CHttpGet::CHttpGet(const vanto::String& url) {
    setURL(url);
}

bool CHttpGet::onData(const void* data, std::int32_t length) {
    m_body.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
    return true;
}

}  // namespace curl
