#pragma once

#include <type_traits>
#include <typeinfo>

#include "vanto/core/Exception.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// The interface T of an object, or null when the object does not offer it. The object is
// asked first (queryCast); a named delegate answers in its place when followDelegate is
// set; otherwise the object itself and then its delegate list are tried. No reference is
// added.
template <class T>
T* interfaceCast(const IBase* object, bool followDelegate = true) {
    if (!object) {
        return nullptr;
    }
    IBase* delegate = nullptr;
    const CDelegateNode* delegates = nullptr;
    if (!object->queryCast(typeid(T), delegate, delegates)) {
        return nullptr;
    }
    if (delegate && followDelegate) {
        return interfaceCast<T>(delegate, true);
    }
    if (auto* result = dynamic_cast<T*>(const_cast<IBase*>(object))) {
        return result;
    }
    for (const CDelegateNode* node = delegates; node; node = node->next) {
        if (auto* result = interfaceCast<T>(node->object, false)) {
            return result;
        }
    }
    return nullptr;
}

template <class T, class U>
T* interfaceCast(const P<U>& object, bool followDelegate = true) {
    return interfaceCast<T>(static_cast<const IBase*>(object.get()), followDelegate);
}

// As interfaceCast, but an object that does not offer T raises CCastError. A null object
// gives null without an error.
template <class T>
T* strictCast(const IBase* object) {
    if (!object) {
        return nullptr;
    }
    T* result = nullptr;
    if constexpr (std::is_same_v<std::remove_const_t<T>, IBase>) {
        IBase* delegate = nullptr;
        const CDelegateNode* delegates = nullptr;
        if (object->queryCast(typeid(IBase), delegate, delegates)) {
            result = delegate ? strictCast<T>(delegate) : const_cast<IBase*>(object);
        }
    } else {
        result = interfaceCast<T>(object, true);
    }
    if (!result) {
        throw CCastError(object, typeid(T));
    }
    return result;
}

template <class T, class U>
T* strictCast(const P<U>& object) {
    return strictCast<T>(static_cast<const IBase*>(object.get()));
}

}  // namespace vanto
