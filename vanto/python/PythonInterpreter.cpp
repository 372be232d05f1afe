/*
 * Starts and ends the embedded Python and runs script work in it. initialize checks the folders,
 * starts Python and then gives up the global interpreter lock, so that later operations can take
 * it through CPythonGuard on the calling thread. The pythonRunning flag is shared with the
 * variants: script operations refuse to work until it is set, and the destructor clears it before
 * ending Python.
 */
#include "vanto/python/PythonInterpreter.h"

#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/python/PyObjectVariant.h"
#include "vanto/python/PythonConversion.h"
#include "vanto/python/PythonError.h"
#include "vanto/python/PythonState.h"

namespace vanto::python {

std::atomic<bool>& pythonRunning() {
    // Made at its first use, so static objects of other files can read it in whatever order they
    // are built.
    static std::atomic<bool> running{false};
    return running;
}

namespace {

std::string localPath(const IURI& uri) {
    return getSystem()->getLocalPath(uri, false).toStdString();
}

P<IURI> below(const IURI& home, const char* relative) {
    return newObject<CURI>(home, CURI(String::fromUTF8Bytes(relative)));
}

// The texts of the configuration; CPythonError with the status's message when Python refuses.
void check(const PyStatus& status, PyConfig& config) {
    if (PyStatus_Exception(status)) {
        // The throw skips the PyConfig_Clear at the end of initialize, so the configuration is
        // freed here.
        PyConfig_Clear(&config);
        const std::string detail = status.err_msg ? status.err_msg : "unknown error";
        throw CPythonError(String::fromUTF8Bytes("initialization failed: " + detail));
    }
}

// Scripts run only in a started interpreter.
void requireRunning() {
    if (!pythonRunning().load()) {
        throw CPythonError(u"python is not initialized");
    }
}

}  // namespace

CPythonInterpreter::CPythonInterpreter() : m_lock(createMutex()) {}

CPythonInterpreter::~CPythonInterpreter() {
    // An object whose initialize found Python already running did not start it and must not end
    // it.
    if (!m_started) {
        return;
    }
    // Finalising needs the thread state and the global interpreter lock that initialize gave up.
    PyEval_RestoreThread(m_mainThread);
    // From here on no variant drops a reference: the objects go with the interpreter.
    pythonRunning().store(false);
    Py_FinalizeEx();
}

void CPythonInterpreter::initialize(const IURI& home) {
    if (Py_IsInitialized()) {
        return;
    }
    if (!getSystem()->folderExists(home)) {
        throw CPythonError(u"initialization failed: python home uri is not a directory");
    }
    // The standard library and the extension modules stand where the home's Python keeps
    // them; both must be there before Python starts, since it imports from them at once.
    const P<IURI> library = below(home, TW_PYTHON_LIBRARY);
    // The literals join at compile time, so the macro has to end in a slash.
    const P<IURI> extensions = below(home, TW_PYTHON_LIBRARY "lib-dynload/");
    for (const P<IURI>& folder : {library, extensions}) {
        if (!getSystem()->folderExists(*folder)) {
            throw CFileNotFoundError(folder.get());
        }
    }

    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    // Set after the preset, which would overwrite them. Without the site module no site-packages
    // folder joins sys.path, imports write no __pycache__, and signals such as Ctrl+C stay with
    // the host program.
    config.site_import = 0;
    config.use_environment = 0;
    config.user_site_directory = 0;
    config.write_bytecode = 0;
    config.install_signal_handlers = 0;
    config.parse_argv = 0;
    const std::string program = localPath(*getSystem()->getApplicationUri());
    check(PyConfig_SetBytesString(&config, &config.program_name, program.c_str()), config);
    check(PyConfig_SetBytesString(&config, &config.home, localPath(home).c_str()), config);
    check(Py_InitializeFromConfig(&config), config);
    PyConfig_Clear(&config);
    // Reached only after a successful start; a refused one leaves the destructor nothing to end.
    m_started = true;
    pythonRunning().store(true);
    // Every later operation takes the global interpreter lock on its own thread.
    m_mainThread = PyEval_SaveThread();
}

void CPythonInterpreter::addSystemPath(const IURI& location) {
    // Must come before the guard, whose PyGILState_Ensure needs a started Python.
    requireRunning();
    CPythonGuard guard(m_lock);
    const std::string path = localPath(location);
    // Borrowed from sys, hence no holder; entry is owned here, and the list adds its own
    // reference.
    PyObject* const list = PySys_GetObject("path");
    CPyRef entry(
        PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size())));
    if (list == nullptr || !entry || PyList_Append(list, entry.get()) != 0) {
        PyErr_Print();
        throw CPythonError(u"adding system path failed: failed to add library path");
    }
}

P<IVariant> CPythonInterpreter::importModule(const String& name) {
    requireRunning();
    CPythonGuard guard(m_lock);
    CPyRef module(PyImport_ImportModule(name.toStdString().c_str()));
    if (!module) {
        PyErr_Print();
        throw CPythonError(String(u"could not import module: ") + name);
    }
    return newObject<CPyObjectVariant>(module.get());
}

P<IVariant> CPythonInterpreter::callFunction(const IVariant* target, const String& name,
                                             const CVariantArray* arguments) {
    requireRunning();
    // Declared before the holders, so it is destroyed after them and their references are dropped
    // with both locks still held.
    CPythonGuard guard(m_lock);
    if (target == nullptr) {
        throw CPythonError(u"CPythonInterpreter::callFunction: module must not be null");
    }
    const auto* object = interfaceCast<const CPyObjectVariant>(target);
    if (object == nullptr) {
        throw CPythonError(u"CPythonInterpreter::callFunction: target is no python object");
    }
    CPyRef function(PyObject_GetAttrString(object->getObject(), name.toStdString().c_str()));
    if (!function) {
        // A pending Python error would disturb the next call into Python.
        PyErr_Clear();
        throw CPythonError(String(u"could not find function: ") + name);
    }
    CPyRef tuple(arguments != nullptr && arguments->getCount() > 0 ? variantToPython(*arguments)
                                                                   : nullptr);
    CPyRef result(PyObject_CallObject(function.get(), tuple.get()));
    if (PyErr_Occurred()) {
        PyErr_Print();
    }
    // After a raised error result is null, which pythonToVariant turns into CVariantNull; None is
    // an object and comes back wrapped.
    return pythonToVariant(result.get());
}

P<IURI> linkedPythonHome() {
    return uriOfNativePath(String::fromUTF8Bytes(TW_PYTHON_HOME));
}

}  // namespace vanto::python

void vanto::TGlobalObjectCreator<vanto::python::IPythonInterpreter>::create(
    vanto::P<vanto::python::IPythonInterpreter>& out) {
    out = vanto::newObject<vanto::python::CPythonInterpreter>();
}
