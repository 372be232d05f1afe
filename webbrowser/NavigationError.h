#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "vanto/core/String.h"

namespace webbrowser {

// Result codes of failed navigations and their names.
const std::map<std::int32_t, const char*>& inetErrorNames();
// The name of the code, else "Status = <code>" (HTTP statuses among them).
vanto::String navigationErrorMessage(std::int32_t status);
// The result code for an error of the browser engine, by its error domain and code; empty for
// a load the engine cancelled itself (a refused navigation, a newer one). See README.
std::optional<std::int32_t> inetErrorOf(const vanto::String& domain, std::int32_t code);
// A certificate the engine did not accept.
std::int32_t inetCertificateError();

}  // namespace webbrowser
