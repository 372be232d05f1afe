#pragma once

#include "vanto/data/Variant.h"

struct _object;

namespace vanto::python {

// A Python object that has no variant form (a module, an instance, None, ...). It holds one
// Python reference, taken and dropped with the interpreter's lock held; an object still held
// when the interpreter has ended is left alone (the interpreter's memory is gone with it).
class CPyObjectVariant : public IVariant, public CObject {
public:
    // Adds a Python reference to the object; the caller holds the interpreter's lock.
    explicit CPyObjectVariant(_object* object);
    ~CPyObjectVariant() override;

    // The object's address in lower-case hexadecimal without a prefix.
    String toText() const override;
    // A new variant on the same Python object.
    P<IVariant> clone() const override;

    // The object; valid while this variant lives.
    _object* getObject() const { return m_object; }

private:
    _object* m_object;
};

}  // namespace vanto::python
