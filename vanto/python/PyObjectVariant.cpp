/*
 * Keeps a Python object alive behind a variant. The constructor counts on the caller's global
 * interpreter lock, while the destructor and clone take it themselves, and only while Python runs.
 */
#include "vanto/python/PyObjectVariant.h"

#include <cstdint>
#include <cstdio>

#include "vanto/python/PythonState.h"

namespace vanto::python {

CPyObjectVariant::CPyObjectVariant(PyObject* object) : m_object(object) {
    Py_XINCREF(m_object);
}

CPyObjectVariant::~CPyObjectVariant() {
    if (m_object == nullptr || !pythonRunning().load()) {
        return;
    }
    const PyGILState_STATE state = PyGILState_Ensure();
    Py_DECREF(m_object);
    PyGILState_Release(state);
}

String CPyObjectVariant::toText() const {
    // Two hex digits a byte and the closing zero: 17 characters for an 8-byte pointer.
    char text[2 * sizeof(void*) + 1];
    std::snprintf(text, sizeof text, "%jx",
                  static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(m_object)));
    return String::fromUTF8Bytes(text);
}

P<IVariant> CPyObjectVariant::clone() const {
    if (!pythonRunning().load()) {
        // A null object needs no reference count.
        return newObject<CPyObjectVariant>(nullptr);
    }
    const PyGILState_STATE state = PyGILState_Ensure();
    P<IVariant> copy = newObject<CPyObjectVariant>(m_object);
    PyGILState_Release(state);
    return copy;
}

}  // namespace vanto::python
