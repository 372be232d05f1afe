#pragma once

#include "vanto/core/DynamicLibrary.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

class IWin32DynamicLibrary : public IDynamicLibrary {
public:
    // The handle of the loaded library, null when loading failed.
    virtual void* getHandle() const = 0;
};

// A shared library opened with dlopen; the object owns the handle and closes it when it is
// destroyed.
class CDynamicLibrary : public CObject, public IWin32DynamicLibrary {
public:
    // Loads the library at the path (a name without "/" is searched the dynamic linker's way),
    // binding every symbol at once; not loaded when that fails.
    explicit CDynamicLibrary(const String& path);
    // The same; with keepLoaded the library stays in the process when the object goes (for a
    // library that registers types with other libraries, which must not be unloaded before exit).
    CDynamicLibrary(const String& path, bool keepLoaded);
    // Takes over a handle that dlopen returned.
    explicit CDynamicLibrary(void* handle) : m_handle(handle) {}
    ~CDynamicLibrary() override;

    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

    void* getSymbol(const String& name) const override;
    bool isLoaded() const override { return m_handle != nullptr; }
    void* getHandle() const override { return m_handle; }

private:
    void* m_handle = nullptr;
};

class CDynamicLibraryLoader : public CObject, public IDynamicLibraryLoader {
public:
    P<IDynamicLibrary> loadLibrary(const String& path) override;
};

}  // namespace vanto::win32
