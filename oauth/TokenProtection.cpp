#include "oauth/TokenProtection.h"

#include <string>
#include <vector>

#include "vanto/core/HexBase64.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/win32/DataProtection.h"

namespace oauth {

vanto::String protectToken(const vanto::String& token) {
    const std::vector<std::uint8_t> record = vanto::win32::protectData(token.toStdString());
    return vanto::base64Encode(record.data(), static_cast<std::int32_t>(record.size()));
}

std::optional<vanto::String> unprotectToken(const vanto::String& stored) {
    if (stored.isNull() || stored.isEmpty()) {
        return std::nullopt;
    }
    const std::string text = stored.toStdString();
    const vanto::P<vanto::IMemoryBlock> bytes =
        vanto::base64Decode(text.data(), static_cast<std::int32_t>(text.size()));
    const std::vector<std::uint8_t> record(bytes->getData(), bytes->getData() + bytes->getSize());
    const std::optional<std::string> plain = vanto::win32::unprotectData(record);
    if (!plain) {
        return std::nullopt;
    }
    return vanto::String::fromUTF8Bytes(*plain);
}

}  // namespace oauth
