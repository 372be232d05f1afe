#pragma once

#include <string>

#include "curl/HttpBase.h"

namespace curl {

// A GET whose whole body is kept in memory and read as UTF-8 text after perform.
class CHttpGet : public CHttpBase {
public:
    explicit CHttpGet(const vanto::String& url);

    // The body decoded as a whole, so that a character split between two chunks stays whole.
    vanto::String getBodyText() const { return vanto::String::fromUTF8Bytes(m_body); }
    bool onData(const void* data, std::int32_t length) override;

private:
    std::string m_body;
};

}  // namespace curl
