#pragma once

#include <string>
#include <typeinfo>

#include "vanto/core/IBase.h"
#include "vanto/core/Referencable.h"

namespace vanto {

// The ordinary base of framework classes: the reference count plus the one IBase part.
// It offers every interface it implements (queryCast answers true without delegates).
class CObject : public CReferencable, public virtual IBase {
public:
    CObject() noexcept = default;
    CObject(const CObject&) noexcept = default;
    CObject& operator=(const CObject&) noexcept = default;
    ~CObject() override = default;

    void addRef() const noexcept override { CReferencable::addRef(); }
    void release() const noexcept override { CReferencable::release(); }
    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override;

    // "class " and the qualified name of the dynamic type, then " object".
    String toString() const override;
};

// toString of any framework object.
String objectToString(const IBase& object);

// The readable name of a type as the system prints it: "class vanto::CFoo" for classes,
// the plain name ("int") for other types.
std::string readableTypeName(const std::type_info& type);

}  // namespace vanto
