#pragma once
// The component's last error of each thread: a code and an error object that the component
// and its host set and read. A thread that ended takes its entry with it; a new thread that
// gets the id of an ended one starts with none. Any thread.

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

// Stores code and error (a reference kept, the previous one released) as the calling thread's
// last error.
void setThreadLastError(int32_t code, IInterface* error);
// The calling thread's last error code, 0 when it stored none.
int32_t threadLastError();

}  // namespace vorx
