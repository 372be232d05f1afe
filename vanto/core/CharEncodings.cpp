#include "vanto/core/CharEncodings.h"

#include "vanto/core/GlobalObjFactory.h"

namespace vanto {
namespace {

template <class T>
void createEncoding(P<T>& out) {
    out = newObject<T>();
}

// The single object of encoding T, kept by the object registry under the accessor's key.
template <class T>
P<T>& encodingSingleton(const std::uint32_t* key) {
    const P<CGlobalObjFactory> registry = CGlobalObjFactory::instance();
    return registry->get<T>(key, &createEncoding<T>);
}

}  // namespace

P<CUTF8CharEncoding>& getUTF8CharEncoding() {
    static std::uint32_t key = 0;
    return encodingSingleton<CUTF8CharEncoding>(&key);
}

P<CUTF16CharEncoding>& getUTF16CharEncoding() {
    static std::uint32_t key = 0;
    return encodingSingleton<CUTF16CharEncoding>(&key);
}

P<CUTF32CharEncoding>& getUTF32CharEncoding() {
    static std::uint32_t key = 0;
    return encodingSingleton<CUTF32CharEncoding>(&key);
}

P<CCPCharEncoding>& getCPCharEncoding() {
    static std::uint32_t key = 0;
    return encodingSingleton<CCPCharEncoding>(&key);
}

P<CLatin1CharEncoding>& getLatin1CharEncoding() {
    static std::uint32_t key = 0;
    return encodingSingleton<CLatin1CharEncoding>(&key);
}

ICharEncoding* charEncodingOfTag(std::uint32_t tag) {
    switch (tag) {
        case kTagUTF8:
            return getUTF8CharEncoding().get();
        case kTagUTF16:
            return getUTF16CharEncoding().get();
        case kTagUTF32:
            return getUTF32CharEncoding().get();
        case kTagCodePage:
            return getCPCharEncoding().get();
        case kTagLatin1:
            return getLatin1CharEncoding().get();
        default:
            return nullptr;
    }
}

}  // namespace vanto
