#pragma once
// Reads an encrypted disc's archive file (".zubsec": "ZUBSECURE", then one archive part) back
// with the archive library's readers: every file item's name and bytes, unlocked with the
// password when the archive is encrypted. What a restore of the disc's archive would find.

#include <unistd.h>
#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zubarc/ArchiveReader.h"
#include "zubarc/Crypto.h"
#include "zubarc/DecryptingStream.h"
#include "zubarc/tests/MemoryStreams.h"

namespace cryptedtest {

struct SArchiveContent {
    bool encrypted = false;
    // Item name -> bytes.
    std::map<std::string, std::string> files;
};

// Whether the archive file's part is encrypted, as the archive library's probe finds it.
inline bool isEncrypted(const std::string& bytes) {
    char pattern[] = "/tmp/zubsecXXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) {
        throw std::runtime_error("no temporary file");
    }
    ::close(fd);
    std::ofstream(pattern, std::ios::binary) << bytes;
    bool encrypted = false;
    const bool probed = zubarc::probeArchiveFile(pattern, "ZUBSECURE", encrypted);
    std::remove(pattern);
    if (!probed) {
        throw std::runtime_error("the archive library does not take the file");
    }
    return encrypted;
}

// Throws std::runtime_error for a file without the marker, a wrong or missing password, and
// the archive library's errors for a damaged archive.
inline SArchiveContent readArchiveFile(const std::string& bytes, const std::string& password) {
    static constexpr std::string_view kMagic = "ZUBSECURE";
    if (bytes.compare(0, kMagic.size(), kMagic) != 0) {
        throw std::runtime_error("no ZUBSECURE marker");
    }
    zubarc::test::Bytes part(bytes.begin() + static_cast<std::ptrdiff_t>(kMagic.size()),
                             bytes.end());
    zubarc::test::MemoryMultiPartStream source({part});
    SArchiveContent content;
    content.encrypted = isEncrypted(bytes);
    zubarc::IMultiPartStream* top = &source;
    std::unique_ptr<zubarc::CDecryptingStream> decrypting;
    zubarc::CAESBlockCipher cipher;
    zubarc::CSHA1Hash hash;
    if (content.encrypted) {
        decrypting = std::make_unique<zubarc::CDecryptingStream>(&source);
        decrypting->setNextPartNumber(0);
        decrypting->prepare();
        decrypting->setCipher(&cipher);
        decrypting->setHash(&hash);
        bool unlocked = false;
        for (std::int32_t i = 0; !unlocked && i < decrypting->getKeyRecordCount(); ++i) {
            zubarc::CAESBlockCipher recordCipher;
            const zubarc::CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(
                decrypting->getRecordSaltLength(i), decrypting->getRecordIterationCount(i));
            unlocked = decrypting->unlockKeyRecord(password.c_str(), i, &recordCipher, &deriver);
        }
        if (!unlocked) {
            throw std::runtime_error("wrong password");
        }
        top = decrypting.get();
    }
    zubarc::CArchiveReader reader(top, true, true, 0);
    std::vector<char> buffer(1 << 16);
    while (reader.nextItem()) {
        const zubarc::CArchiveItemInfo item(*reader.getItem());
        std::string data;
        reader.beginPart(-1);
        for (;;) {
            const std::int32_t got =
                reader.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            if (got > 0) {
                data.append(buffer.data(), static_cast<std::size_t>(got));
                continue;
            }
            if (reader.isEndOfStream()) {
                break;
            }
            reader.beginPart(-1);
        }
        if (data.size() != item.getSize()) {
            throw std::runtime_error("item size does not match its data: " +
                                     std::string(item.getName()));
        }
        content.files[item.getName()] = data;
    }
    return content;
}

}  // namespace cryptedtest
