/*
 * Converts values both ways between variants and Python objects. variantToPython tries the known
 * variant kinds in turn and hands out a new reference, whereas pythonToVariant goes by the
 * object's type and only borrows its argument. The container helpers call these two again for
 * their elements, so nested values are followed down. A failure is thrown as CPythonError, and the
 * CPyRef holders then drop the half-built container.
 */
#include "vanto/python/PythonConversion.h"

#include <cstdint>
#include <limits>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/python/PyObjectVariant.h"
#include "vanto/python/PythonError.h"
#include "vanto/python/PythonState.h"

namespace vanto::python {

namespace {

PyObject* textToPython(const String& text) {
    const std::string utf8 = text.toStdString();
    // The length is passed, so a zero character does not end the text; bytes that are not UTF-8
    // become U+FFFD instead of raising an error.
    return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
}

PyObject* arrayToPython(const CVariantArray& array) {
    CPyRef tuple(PyTuple_New(array.getCount()));
    if (!tuple) {
        PyErr_Print();
        throw CPythonError(u"could not add argument to python argumentlist");
    }
    for (std::int32_t i = 0; i < array.getCount(); ++i) {
        const IVariant* element = array.at(i);
        if (element == nullptr) {
            throw CPythonError(u"could not map variant type to native python type");
        }
        PyObject* item = variantToPython(*element);
        // PyTuple_SetItem takes the item's reference, also when it fails.
        if (PyTuple_SetItem(tuple.get(), i, item) != 0) {
            PyErr_Print();
            throw CPythonError(u"could not add argument to python argumentlist");
        }
    }
    // The reference goes to the caller; without release the holder would drop the tuple on return.
    return tuple.release();
}

PyObject* mapToPython(const CVariantMap& map) {
    CPyRef dict(PyDict_New());
    // The callback has no way to stop forEach, so after a failure the flag makes it skip the
    // remaining entries, and the error is printed once below. It starts true when the dict could
    // not be made.
    bool failed = !dict;
    map.forEach([&](const String& key, const IVariant* value) {
        if (failed) {
            return;
        }
        if (value == nullptr) {
            throw CPythonError(u"could not map variant type to native python type");
        }
        // Unlike PyTuple_SetItem, PyDict_SetItem takes references of its own, so both holders drop
        // theirs here.
        CPyRef pyKey(textToPython(key));
        CPyRef pyValue(variantToPython(*value));
        failed = !pyKey || PyDict_SetItem(dict.get(), pyKey.get(), pyValue.get()) != 0;
    });
    if (failed) {
        PyErr_Print();
        throw CPythonError(u"could not add value to python dict");
    }
    return dict.release();
}

P<IVariant> sequenceToVariant(PyObject* object) {
    const auto array = newObject<CVariantArray>();
    // These macros need a real list or tuple, which the type test in pythonToVariant guarantees.
    // The items are borrowed.
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(object);
    PyObject** items = PySequence_Fast_ITEMS(object);
    for (Py_ssize_t i = 0; i < count; ++i) {
        array->add(pythonToVariant(items[i]).get());
    }
    return array;
}

P<IVariant> dictToVariant(PyObject* object) {
    const auto map = newObject<CVariantMap>();
    // The keys are copied into a list of their own, so the loop does not walk the dict itself.
    CPyRef keys(PyDict_Keys(object));
    if (!keys) {
        PyErr_Print();
        throw CPythonError(u"could not get key from keylist");
    }
    const Py_ssize_t count = PyList_GET_SIZE(keys.get());
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* key = PyList_GET_ITEM(keys.get(), i);
        if (key == nullptr) {
            throw CPythonError(u"could not get key from keylist");
        }
        PyObject* value = PyDict_GetItemWithError(object, key);
        if (value == nullptr) {
            PyErr_Print();
            throw CPythonError(u"could not get value for key");
        }
        // The UTF-8 bytes belong to keyText, which must outlive their use. The keys 1 and "1" both
        // give the text "1".
        CPyRef keyText(PyObject_Str(key));
        const char* utf8 = keyText ? PyUnicode_AsUTF8(keyText.get()) : nullptr;
        if (utf8 == nullptr) {
            PyErr_Print();
            throw CPythonError(u"could not get string representation for key");
        }
        map->set(String::fromUTF8Bytes(utf8), pythonToVariant(value).get());
    }
    return map;
}

P<IVariant> intToVariant(PyObject* object) {
    int overflow = 0;
    // Beyond 64 bits the call sets overflow and raises no Python error. So 2147483647 becomes a
    // CVariantInt32, 2147483648 a CVariantInt64, and 2 to the power 63 keeps its Python object.
    const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
    if (overflow != 0) {
        return newObject<CPyObjectVariant>(object);
    }
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        return newObject<CVariantInt32>(static_cast<std::int32_t>(value));
    }
    return newObject<CVariantInt64>(static_cast<std::int64_t>(value));
}

}  // namespace

PyObject* variantToPython(const IVariant& value) {
    if (const auto* text = interfaceCast<const CVariantString>(&value)) {
        return textToPython(text->getText());
    }
    if (const auto* number = interfaceCast<const CVariantDouble>(&value)) {
        return PyFloat_FromDouble(number->getValue());
    }
    if (const auto* flag = interfaceCast<const CVariantBoolean>(&value)) {
        return PyBool_FromLong(flag->getValue() ? 1 : 0);
    }
    if (const auto* number = interfaceCast<const CVariantInt32>(&value)) {
        return PyLong_FromLong(number->getValue());
    }
    if (const auto* number = interfaceCast<const CVariantInt64>(&value)) {
        return PyLong_FromLongLong(number->getValue());
    }
    if (const auto* array = interfaceCast<const CVariantArray>(&value)) {
        return arrayToPython(*array);
    }
    if (const auto* map = interfaceCast<const CVariantMap>(&value)) {
        return mapToPython(*map);
    }
    if (const auto* object = interfaceCast<const CPyObjectVariant>(&value)) {
        PyObject* wrapped = object->getObject();
        // The caller gets a reference of its own; the variant keeps the one it holds.
        Py_INCREF(wrapped);
        return wrapped;
    }
    throw CPythonError(u"could not map variant type to native python type");
}

P<IVariant> pythonToVariant(PyObject* object) {
    if (object == nullptr) {
        return newObject<CVariantNull>();
    }
    // Only exact types are matched: an instance of a subclass, such as a named tuple or an enum
    // derived from int, falls through to the last line and stays a Python object. bool derives
    // from int too, but has a test of its own.
    PyTypeObject* const type = Py_TYPE(object);
    if (type == &PyBytes_Type) {
        return newObject<CVariantString>(String::fromUTF8Bytes(std::string_view(
            PyBytes_AS_STRING(object), static_cast<std::size_t>(PyBytes_GET_SIZE(object)))));
    }
    if (type == &PyUnicode_Type) {
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
        if (utf8 == nullptr) {
            // Lone surrogates have no UTF-8 form.
            PyErr_Clear();
            return newObject<CPyObjectVariant>(object);
        }
        return newObject<CVariantString>(
            String::fromUTF8Bytes(std::string_view(utf8, static_cast<std::size_t>(size))));
    }
    if (type == &PyBool_Type) {
        return newObject<CVariantBoolean>(object == Py_True);
    }
    if (type == &PyFloat_Type) {
        return newObject<CVariantDouble>(PyFloat_AS_DOUBLE(object));
    }
    if (type == &PyLong_Type) {
        return intToVariant(object);
    }
    if (type == &PyTuple_Type || type == &PyList_Type) {
        return sequenceToVariant(object);
    }
    if (type == &PyDict_Type) {
        return dictToVariant(object);
    }
    return newObject<CPyObjectVariant>(object);
}

}  // namespace vanto::python
