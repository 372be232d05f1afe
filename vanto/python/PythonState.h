#pragma once
// What the interpreter's files share: whether Python runs, and a guard that holds the
// interpreter's lock and Python's global interpreter lock.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>

#include "vanto/core/Mutex.h"
#include "vanto/core/Ptr.h"

namespace vanto::python {

// True from the start of Python to its end; a variant released outside that time drops no
// reference.
std::atomic<bool>& pythonRunning();

// Holds the lock, then Python's global interpreter lock, for its scope.
class CPythonGuard {
public:
    explicit CPythonGuard(const P<IMutex>& lock) : m_lock(lock) {
        if (m_lock) {
            m_lock->lock();
        }
        m_state = PyGILState_Ensure();
    }
    ~CPythonGuard() {
        PyGILState_Release(m_state);
        if (m_lock) {
            m_lock->unlock();
        }
    }
    CPythonGuard(const CPythonGuard&) = delete;
    CPythonGuard& operator=(const CPythonGuard&) = delete;

private:
    P<IMutex> m_lock;
    PyGILState_STATE m_state;
};

// A Python reference dropped at the end of its scope.
class CPyRef {
public:
    explicit CPyRef(PyObject* object = nullptr) : m_object(object) {}
    ~CPyRef() { Py_XDECREF(m_object); }
    CPyRef(const CPyRef&) = delete;
    CPyRef& operator=(const CPyRef&) = delete;
    PyObject* get() const { return m_object; }
    PyObject* release() {
        PyObject* object = m_object;
        m_object = nullptr;
        return object;
    }
    explicit operator bool() const { return m_object != nullptr; }

private:
    PyObject* m_object;
};

}  // namespace vanto::python
