#pragma once

#include <typeinfo>

namespace vanto {

class String;
class IBase;

// One node of the delegate list that queryCast may hand out: the cast then asks each
// delegate in turn. The list belongs to the object that answered.
struct CDelegateNode {
    IBase* object = nullptr;
    const CDelegateNode* next = nullptr;
};

// The root interface of every framework object. Every framework interface derives from it
// virtually, so an object carries exactly one IBase part and one reference count.
class IBase {
public:
    virtual ~IBase() = default;

    virtual void addRef() const = 0;
    virtual void release() const = 0;

    // Whether this object offers the interface of the given type. The object may name one
    // delegate that answers instead, or a list of delegates to ask when it does not
    // implement the interface itself. Both out variables are null on entry.
    virtual bool queryCast(const std::type_info& type, IBase*& delegate,
                           const CDelegateNode*& delegates) const = 0;

    virtual String toString() const = 0;
};

}  // namespace vanto
