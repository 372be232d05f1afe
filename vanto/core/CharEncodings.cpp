#include "vanto/core/CharEncodings.h"

#include <atomic>

#include "vanto/core/GlobalObjFactory.h"

namespace vanto {
namespace {

template <class T>
void createEncoding(P<T>& out) {
    out = newObject<T>();
}

// The single object of encoding T, kept by the object registry under the accessor's key. Its
// address is kept until the registry releases its singletons, so that making a text does not
// look the encoding up under the registry's lock every time.
template <class T>
P<T>& encodingSingleton(const std::uint32_t* key) {
    static std::atomic<P<T>*> known{nullptr};
    static std::atomic<std::uint64_t> knownGeneration{0};
    const std::uint64_t generation = CGlobalObjFactory::generation();
    // The address is read again after its generation: a refresh in between (which clears the
    // address before it stores the new generation) shows as two different addresses.
    P<T>* const cached = known.load(std::memory_order_acquire);
    if (cached != nullptr && knownGeneration.load(std::memory_order_acquire) == generation &&
        known.load(std::memory_order_acquire) == cached) {
        return *cached;
    }
    P<T>& found = CGlobalObjFactory::instance()->get<T>(key, &createEncoding<T>);
    known.store(nullptr, std::memory_order_release);
    knownGeneration.store(generation, std::memory_order_release);
    known.store(&found, std::memory_order_release);
    return found;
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
