#pragma once
// Variants to Python objects and back; the caller holds the global interpreter lock.

#include "vanto/data/Variant.h"

struct _object;

namespace vanto::python {

// A new Python reference; CPythonError for a variant kind without a Python form.
_object* variantToPython(const IVariant& value);
// The variant of the object (CVariantNull for none).
P<IVariant> pythonToVariant(_object* object);

}  // namespace vanto::python
