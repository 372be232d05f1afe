/*
 * Typed front ends to one cast template, one function per interface. A const object comes back as
 * a non-const interface pointer, which the caller may use only while it keeps the object alive.
 */
#include "kuv2/Casts.h"

#include "vanto/core/Cast.h"

namespace kuv2::common {

IVideoSource* castToVideoSource(const vanto::IBase* object) {
    return vanto::interfaceCast<IVideoSource>(object);
}

IAudioSource* castToAudioSource(const vanto::IBase* object) {
    return vanto::interfaceCast<IAudioSource>(object);
}

IVideoFormat* castToVideoFormat(const vanto::IBase* object) {
    return vanto::interfaceCast<IVideoFormat>(object);
}

IAudioFormat* castToAudioFormat(const vanto::IBase* object) {
    return vanto::interfaceCast<IAudioFormat>(object);
}

}  // namespace kuv2::common
