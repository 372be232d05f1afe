#pragma once

#include "vanto/core/Errors.h"
#include "vanto/core/IURI.h"
#include "vanto/core/String.h"

namespace vanto {

// An error of a stream: a URI error (title "Error") whose message has every "%URI%" replaced
// by the URI's text. Copies share the URI reference of the error they copy.
class CStreamError : public CURIError {
public:
    explicit CStreamError(const String& message = String(null), const IURI* uri = nullptr);
};

// A stream ended before the bytes asked for. "Unexpected end of data stream." without a URI;
// with one the message names the URI and the error keeps a clone of it.
class CEndOfStreamError : public CStreamError {
public:
    explicit CEndOfStreamError(const IURI* uri = nullptr);
};

// An operation on a closed stream: "The stream has been closed."
class CStreamClosedError : public CStreamError {
public:
    CStreamClosedError();
};

}  // namespace vanto
