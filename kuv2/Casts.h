#pragma once

#include "kuv2/Format.h"
#include "kuv2/Source.h"
#include "vanto/core/IBase.h"

namespace kuv2::common {

// The interface of an object by the framework's cast protocol: the object's queryCast is
// asked, a named delegate answers in its place, else the object itself, else the first entry
// of its delegate list (whose own delegates are not followed). Null for null and for objects
// without the interface; never throws; no reference is added.
IVideoSource* castToVideoSource(const vanto::IBase* object);
IAudioSource* castToAudioSource(const vanto::IBase* object);
IVideoFormat* castToVideoFormat(const vanto::IBase* object);
IAudioFormat* castToAudioFormat(const vanto::IBase* object);

}  // namespace kuv2::common
