/*
 * Turns a list of in-memory items into backup part files. Small builders fill in an item's kind,
 * data and extra blocks, and a cursor presents the list to the library's archiving stream, which
 * pulls names, times and data through it. With a password, an encrypting stream is put on top of
 * the archiving stream. The writer then draws bytes from whichever stream is on top, one part at a
 * time, and gives the files their final names once it knows how many there are.
 */
#pragma once
// Backup part files written by the archive library's writer from items given in memory: any
// names (also ones no backup of this program would write, "../x" or "/etc/x"), kinds, data,
// times and extra blocks, in the order given. The files begin with the backup's magic and are
// named as the backup names them.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"
#include "zubarc/FileItems.h"

namespace craftedarchive {

struct SItem {
    std::int32_t kind = zubarc::kItemFile;
    std::string name;
    std::string data;
    // The cursor reports this one value as creation, write and access time alike.
    std::uint64_t writeTime = zubarc::unixTimeToArchiveTime(1650000000, 987654321);
    std::vector<zubarc::ExtraDataEntry> extra;
};

inline SItem file(std::string name, std::string data, std::uint32_t mode = 0644) {
    SItem item{zubarc::kItemFile, std::move(name), std::move(data)};
    item.extra = {zubarc::makeWindowsExtraBlock(0x20, nullptr),
                  zubarc::makePosixExtraBlock(mode, 0, 0)};
    return item;
}

inline SItem folder(std::string name, std::uint32_t mode = 0755) {
    SItem item{zubarc::kItemFolder, std::move(name), {}};
    item.extra = {zubarc::makeWindowsExtraBlock(0x10, nullptr),
                  zubarc::makePosixExtraBlock(mode, 0, 0)};
    return item;
}

// A link is stored as a file item whose data is the target path. What sets it apart from a plain
// file is the 0x400 passed to the Windows block, together with mode 0777.
inline SItem link(std::string name, std::string target) {
    SItem item{zubarc::kItemFile, std::move(name), std::move(target)};
    item.extra = {zubarc::makeWindowsExtraBlock(0x400, nullptr),
                  zubarc::makePosixExtraBlock(0777, 0, 0)};
    return item;
}

class CItemsCursor final : public zubarc::IArchiveItemCursor {
public:
    explicit CItemsCursor(std::vector<SItem> items) : m_items(std::move(items)) {}

    bool supportsSavedPositions() override { return true; }
    bool getMaxRecordInfo(std::int64_t&, std::int64_t&, std::int64_t&) override { return false; }
    // The position is a heap copy of the index, so each one has to go back through
    // releasePosition(). Restoring a null position means before the first item, the same as
    // rewind().
    Position savePosition() override { return new std::int64_t(m_index); }
    void restorePosition(Position p) override { m_index = p ? *static_cast<std::int64_t*>(p) : -1; }
    void releasePosition(Position p) override { delete static_cast<std::int64_t*>(p); }
    void rewind() override { m_index = -1; }
    bool moveNext() override {
        // The index runs from -1, before the first item, to size(), after the last. It is pinned
        // at size() here, so further calls keep returning false instead of counting on.
        if (m_index + 1 >= static_cast<std::int64_t>(m_items.size())) {
            m_index = static_cast<std::int64_t>(m_items.size());
            return false;
        }
        ++m_index;
        // The list belongs to the cursor and is refilled for each item, so a reference from
        // getExtraData() shows the next item's blocks after the next move.
        m_extra.clear();
        for (const zubarc::ExtraDataEntry& entry : item().extra) {
            m_extra.add(entry);
        }
        return true;
    }
    std::int32_t getKind() const override { return item().kind; }
    const char* getName() const override { return item().name.c_str(); }
    std::uint64_t getSize() const override { return item().data.size(); }
    std::uint64_t getCreationTime() const override { return item().writeTime; }
    std::uint64_t getLastWriteTime() const override { return item().writeTime; }
    std::uint64_t getLastAccessTime() const override { return item().writeTime; }
    const zubarc::CExtraDataList& getExtraData() const override { return m_extra; }
    // The stream refers to the item's string without copying it, so the cursor has to outlive
    // every stream it creates.
    zubarc::IStream* createStream() override { return new CDataStream(item().data); }

private:
    class CDataStream final : public zubarc::IStream {
    public:
        explicit CDataStream(const std::string& data) : m_data(data) {}
        std::int64_t getSize() override { return static_cast<std::int64_t>(m_data.size()); }
        std::int32_t read(void* buffer, std::int32_t count) override {
            const std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(count), m_data.size() - m_pos);
            // A null buffer only advances the position, which is how skip() works. Near the end
            // the count is cut to what is left: with 10 bytes of data and position 8, a request
            // for 5 returns 2, and the next one returns 0.
            if (buffer != nullptr) {
                std::memcpy(buffer, m_data.data() + m_pos, n);
            }
            m_pos += n;
            return static_cast<std::int32_t>(n);
        }
        std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
        std::int64_t getPosition() override { return static_cast<std::int64_t>(m_pos); }
        bool isAtEnd() override { return m_pos == m_data.size(); }

    private:
        const std::string& m_data;
        std::size_t m_pos = 0;
    };
    // at() throws std::out_of_range while the cursor stands before the first or after the last
    // item, because -1 turns into a huge index.
    const SItem& item() const { return m_items.at(static_cast<std::size_t>(m_index)); }

    std::vector<SItem> m_items;
    std::int64_t m_index = -1;
    zubarc::CExtraDataList m_extra;
};

// Writes the items as a backup below prefix ("<prefix>.zubbak", or "<prefix>.001.zubbak" and
// on when the parts are limited to maxPart bytes); the part file names.
inline std::vector<std::string> writeBackup(const std::string& prefix, std::vector<SItem> items,
                                            std::int64_t maxPart = -1,
                                            const char* password = nullptr,
                                            std::uint64_t archiveId = 0) {
    // The streams below keep pointers to these objects. Declaring the cursor, compressors, cipher,
    // hash and random source before the streams that use them makes sure they are destroyed after
    // them.
    CItemsCursor cursor(std::move(items));
    zubarc::CZLibCompressor data;
    zubarc::CZLibCompressor index;
    zubarc::CArchivingStream archive(&cursor, &data, &index, zubarc::ArchivingSettings{});
    if (archiveId != 0) {
        archive.setArchiveId(archiveId);
    }
    zubarc::CSystemRandomDataGenerator random;
    zubarc::CAESBlockCipher cipher;
    zubarc::CSHA1Hash hash;
    const zubarc::CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, 2048);
    std::unique_ptr<zubarc::CEncryptingStream> encrypting;
    // The write loop talks to this pointer alone, so it is the same with and without encryption.
    zubarc::IMultiPartStream* top = &archive;
    if (password != nullptr) {
        encrypting = std::make_unique<zubarc::CEncryptingStream>(&archive, &cipher, &hash, &random);
        encrypting->addPasswordKey(&cipher, &deriver, password);
        top = encrypting.get();
    }
    std::vector<std::string> names;
    std::vector<std::uint8_t> buffer(1 << 20);
    do {
        // The 9 bytes of the marker count towards the part's limit: a maxPart of 1000 leaves 991
        // bytes for the stream. -1 is passed on as no limit.
        top->beginPart(maxPart < 0 ? -1 : maxPart - 9);
        // Whether the names carry numbers depends on the number of parts, which is known only
        // after the last one. Until then the files have temporary names.
        const std::string temporary = prefix + ".part" + std::to_string(names.size());
        const int handle =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (handle < 0 || ::write(handle, "ZUBBACKUP", 9) != 9) {
            throw std::runtime_error("cannot write " + temporary);
        }
        while (!top->isAtEnd()) {
            const std::int32_t got =
                top->read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            if (got <= 0) {
                break;
            }
            if (::write(handle, buffer.data(), static_cast<std::size_t>(got)) != got) {
                throw std::runtime_error("cannot write " + temporary);
            }
        }
        ::close(handle);
        names.push_back(temporary);
    } while (!top->isEndOfStream());
    // Single or numbered names, as the backup gives them.
    for (std::size_t i = 0; i < names.size(); ++i) {
        char number[16];
        // The index is padded to three digits, so the first of several parts becomes
        // prefix.001.zubbak, while a lone part becomes prefix.zubbak.
        std::snprintf(number, sizeof number, ".%03zu", i + 1);
        const std::string name =
            prefix + (names.size() == 1 ? std::string() : std::string(number)) + ".zubbak";
        std::rename(names[i].c_str(), name.c_str());
        names[i] = name;
    }
    return names;
}

}  // namespace craftedarchive
