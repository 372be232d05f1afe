#pragma once
// The check of a downloaded file against its detached Ed25519 signature.

#include <string>

#include "vanto/core/String.h"

namespace portal {

// True when the signature (64 raw bytes) is the Ed25519 signature of the content under the
// public key given as PEM text; false for any other key kind, a key that does not parse, an
// empty key or a signature of another length.
bool verifyEd25519Signature(const std::string& content, const std::string& signature,
                            const vanto::String& publicKeyPem);

}  // namespace portal
