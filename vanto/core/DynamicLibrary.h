#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A loaded shared library; it is unloaded when the last reference goes.
class IDynamicLibrary : public virtual IBase {
public:
    // The address of the exported symbol, null when the library has none of that name.
    virtual void* getSymbol(const String& name) const = 0;
    virtual bool isLoaded() const = 0;
};

class IDynamicLibraryLoader : public virtual IBase {
public:
    // The library at the path (a name without a folder is searched the system's way); null
    // when it cannot be loaded.
    virtual P<IDynamicLibrary> loadLibrary(const String& path) = 0;
};

template <>
struct TGlobalObjectCreator<IDynamicLibraryLoader> {
    static void create(P<IDynamicLibraryLoader>& out);
};

// The process-wide library loader.
P<IDynamicLibraryLoader>& getDynamicLibraryLoader();

}  // namespace vanto
