// Texts the application hands to the outside: percent-encoded query values and the folder of
// the default skin's images.
#include <string>

#include "kelvad/app/KelvadApp.h"

namespace {

bool staysAsItIs(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

vanto::String CKelvadApp::PercentEncode(const vanto::String& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string narrow = text.toUTF8().toStdString();
    std::string encoded;
    encoded.reserve(narrow.size() * 3);
    for (const char c : narrow) {
        const auto byte = static_cast<unsigned char>(c);
        if (staysAsItIs(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return vanto::String::fromUTF8Bytes(encoded);
}

vanto::String CKelvadApp::GetFallbackSkinFolder() const {
    // No skin is loaded by this program yet: the default skin's images below the skins folder.
    const vanto::String skins = GetFolder(7, 4);
    if (skins.toUTF8().toStdString().empty()) {
        return vanto::String(u"");
    }
    std::string folder = skins.toUTF8().toStdString();
    if (folder.back() != '/') {
        folder += '/';
    }
    return vanto::String::fromUTF8Bytes(folder + "default/images/");
}
