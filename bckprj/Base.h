#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/core/Referencable.h"

namespace bckprj {

// The root interface of the backup project library's objects: a reference count and nothing
// else. It is separate from the framework's vanto::IBase; callers hold these objects with
// vanto::P<T> like framework objects. Every operation that returns an object returns it with
// a reference of the caller's own.
class IBase {
public:
    virtual void addRef() const noexcept = 0;
    virtual void release() const noexcept = 0;

protected:
    ~IBase() = default;
};

// Base of every implementation class of the library: the framework's atomic count, starting
// at one for the creator. Interfaces derive from IBase virtually, so an object has one count
// whatever number of interfaces it implements.
class CBase : public virtual IBase, public vanto::CReferencableBase {
public:
    void addRef() const noexcept override { vanto::CReferencableBase::addRef(); }
    void release() const noexcept override { vanto::CReferencableBase::release(); }

protected:
    CBase() noexcept = default;
    CBase(const CBase&) noexcept : vanto::CReferencableBase() {}
};

// A new object of class T, its creator's reference taken over by the pointer.
template <class T, class... Args>
vanto::P<T> makeObject(Args&&... args) {
    return vanto::P<T>(new T(std::forward<Args>(args)...), vanto::adopt);
}

}  // namespace bckprj
