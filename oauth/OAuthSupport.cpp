#include "oauth/OAuthSupport.h"

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/URI.h"

namespace oauth {

using vanto::String;

Parameters parseParameters(const std::string& text) {
    Parameters parameters;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string name = pair.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            parameters.emplace_back(
                vanto::CURI::unescape(String::fromUTF8Bytes(name)).toStdString(),
                vanto::CURI::unescape(String::fromUTF8Bytes(value)).toStdString());
        }
        start = end + 1;
    }
    return parameters;
}

std::string parameterValue(const Parameters& parameters, const std::string& name) {
    for (const auto& [key, value] : parameters) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

vanto::P<vanto::IURI> parseReachedURL(const String& url) {
    try {
        return vanto::newObject<vanto::CURI>(url);
    } catch (const vanto::CException&) {
        return nullptr;
    }
}

std::string escapeQueryValue(const String& value) {
    return vanto::CURI::escape(value, "").toStdString();
}

vanto::P<vanto::IValueStore> openTokenStore(const char* storeGUID, const String& storeName) {
    const String path =
        String::fromUTF8Bytes(std::string("HKEY_CURRENT_USER/Software/Quilmont/common/") +
                              storeGUID + "/" + storeName.toStdString());
    const auto uri = vanto::newObject<vanto::CURI>("registry", path, String(vanto::null),
                                                   String(vanto::null), String(vanto::null),
                                                   String(vanto::null), String(vanto::null));
    return vanto::globalObject<vanto::IValueStoreManager>()->createValueStore(
        uri, vanto::kValueStoreReadWrite);
}

}  // namespace oauth
