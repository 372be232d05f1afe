#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Variant.h"
#include "vanto/data/VariantContainers.h"

struct _ts;

namespace vanto::python {

// The embedded Python interpreter of the process. Texts reach scripts as str, numbers as int
// or float, arrays as tuples and maps as dicts with str keys; results come back as variants:
// str and bytes (UTF-8) as texts, bool, float, int (32-bit when it fits, else 64-bit), tuples
// and lists as arrays, dicts as maps keyed by the str() of each key, every other object
// (None, a module, an instance, an int beyond 64 bits) as a CPyObjectVariant.
// Every operation may run on any thread: each holds the interpreter's lock and Python's
// global interpreter lock for its whole run. Failures raise CPythonError.
class IPythonInterpreter : public virtual IBase {
public:
    // Starts Python once for the process with its home folder (the folder that holds
    // "lib/python3.x/" and its "lib-dynload/"); later calls change nothing.
    virtual void initialize(const IURI& home) = 0;
    // Appends the local path of the location (a folder or a zip archive) to sys.path.
    virtual void addSystemPath(const IURI& location) = 0;
    // The module, imported by its dotted name.
    virtual P<IVariant> importModule(const String& name) = 0;
    // Calls the attribute of the target (a CPyObjectVariant) with the arguments (none when
    // null or empty); a call that raised answers a CVariantNull after printing the error.
    virtual P<IVariant> callFunction(const IVariant* target, const String& name,
                                     const CVariantArray* arguments) = 0;
};

class CPythonInterpreter : public CObject, public IPythonInterpreter {
public:
    CPythonInterpreter();
    // Ends Python when this object started it; variants still held are left alone then.
    ~CPythonInterpreter() override;

    void initialize(const IURI& home) override;
    void addSystemPath(const IURI& location) override;
    P<IVariant> importModule(const String& name) override;
    P<IVariant> callFunction(const IVariant* target, const String& name,
                             const CVariantArray* arguments) override;

private:
    P<IMutex> m_lock;
    bool m_started = false;
    _ts* m_mainThread = nullptr;
};

// The home folder of the Python the program is linked with.
P<IURI> linkedPythonHome();

}  // namespace vanto::python

template <>
struct vanto::TGlobalObjectCreator<vanto::python::IPythonInterpreter> {
    static void create(vanto::P<vanto::python::IPythonInterpreter>& out);
};
