#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vanto::win32 {

// Secrets kept for the current user (tokens of online services): AES-256-GCM under a random
// per-user key in "dataprotection.key" beside the user's settings ($XDG_CONFIG_HOME/tarnwell),
// made once with O_EXCL and mode 0600. A key file that others can read, or that is not a
// regular file of the user, is refused (CError): the secrets would not be the user's alone.
// A record is the version byte 1, a fresh 12-byte nonce, the cipher text and the 16-byte tag.
// Any thread; the key is read once per process.
std::vector<std::uint8_t> protectData(const std::string& plain);
// The plain bytes, or nothing when the record is not one of ours or does not decrypt under
// this user's key (a changed or foreign record is never taken as plain text). CError when
// the key file cannot be read or made.
std::optional<std::string> unprotectData(const std::vector<std::uint8_t>& record);

// The key file's path.
std::string dataProtectionKeyFile();

}  // namespace vanto::win32
