#include "vanto/win32/ProcessSymbols.h"

#include <dlfcn.h>

namespace vanto::win32 {

bool isSymbolInProcess(const char* name) {
    return name != nullptr && *name != '\0' && ::dlsym(RTLD_DEFAULT, name) != nullptr;
}

}  // namespace vanto::win32
