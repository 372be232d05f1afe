#pragma once
// The settings of the archive writer chains the backup and the encrypted disc build alike: the
// writer's run and package sizes, the key derivation of a password key and the size of the
// encryption packages. Key material itself comes from the system's secure random source
// (zubarc::CSystemRandomDataGenerator).

#include <cstdint>

#include "zubarc/ArchivingStream.h"

namespace archivechain {

// The input of a compression run, the outer and inner packages and the interval of the
// compressors' sync flushes.
inline zubarc::ArchivingSettings writerSettings() {
    zubarc::ArchivingSettings settings;
    settings.runInputLimit = 8388608;
    settings.outerPackageSize = 65536;
    settings.innerPackageSize = 65536;
    settings.syncFlushInterval = 524288;
    return settings;
}

// PBKDF2-HMAC-SHA-1 of a password key: salt bytes and iterations.
inline constexpr std::int32_t kSaltLength = 16;
inline constexpr std::int32_t kIterations = 2048;
inline constexpr std::int64_t kEncryptionPackageSize = 65536;

}  // namespace archivechain
