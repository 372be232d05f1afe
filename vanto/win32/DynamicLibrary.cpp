#include "vanto/win32/DynamicLibrary.h"

#include <dlfcn.h>

#include <string>

namespace vanto {

void TGlobalObjectCreator<IDynamicLibraryLoader>::create(P<IDynamicLibraryLoader>& out) {
    out = newObject<win32::CDynamicLibraryLoader>();
}

P<IDynamicLibraryLoader>& getDynamicLibraryLoader() {
    return globalObject<IDynamicLibraryLoader>();
}

}  // namespace vanto

namespace vanto::win32 {

CDynamicLibrary::CDynamicLibrary(const String& path) : CDynamicLibrary(path, false) {}

CDynamicLibrary::CDynamicLibrary(const String& path, bool keepLoaded) {
    const std::string file = path.toStdString();
    // A zero inside the path would make dlopen read a shorter, other path.
    if (!file.empty() && file.find('\0') == std::string::npos) {
        m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0));
    }
}

CDynamicLibrary::~CDynamicLibrary() {
    if (m_handle) {
        ::dlclose(m_handle);
    }
}

void* CDynamicLibrary::getSymbol(const String& name) const {
    const std::string symbol = name.toStdString();
    if (!m_handle || symbol.empty() || symbol.find('\0') != std::string::npos) {
        return nullptr;
    }
    return ::dlsym(m_handle, symbol.c_str());
}

P<IDynamicLibrary> CDynamicLibraryLoader::loadLibrary(const String& path) {
    P<CDynamicLibrary> library = newObject<CDynamicLibrary>(path);
    if (!library->isLoaded()) {
        return nullptr;
    }
    return library;
}

}  // namespace vanto::win32
