#pragma once
// The per-thread last error of the C interface: a code of PELK_Error and a text that names what
// failed (a file, a folder, a handle).

#include <string>

namespace pelk2 {

// Makes code (and detail, which may be empty) the calling thread's last error.
void setError(int code, std::u16string detail = {});
int lastError();
const std::u16string& lastErrorText();

}  // namespace pelk2
