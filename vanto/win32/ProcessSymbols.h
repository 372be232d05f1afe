#pragma once

namespace vanto::win32 {

// Whether the running program has the C symbol of that name: the program itself or one of the
// shared libraries it was linked with (or loaded since) defines it. Any thread; raises nothing.
bool isSymbolInProcess(const char* name);

}  // namespace vanto::win32
