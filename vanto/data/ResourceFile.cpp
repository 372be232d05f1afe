/*
 * Loads the texts of a language file from a chunk stream into a hash table, along with the header
 * that describes them. The header pass and the pass over the resource sets each open a chunk file
 * of their own over the same stream and put its position back afterwards, so that one can follow
 * the other. Language tags, split into parts, decide which sets are taken. The table owns its
 * entries, while bucket chains, cursor and lookup results are plain pointers that clearing
 * invalidates.
 */
#include "vanto/data/ResourceFile.h"

#include <algorithm>
#include <exception>

#include "vanto/core/CaseFolding.h"
#include "vanto/data/ChunkFile.h"
#include "vanto/data/ChunkFileStream.h"

namespace vanto {

namespace {

using chf::CChunkFileError;
using chf::chunkId;

constexpr int kLang = chunkId("lang");
constexpr int kApid = chunkId("apid");
constexpr int kCmnt = chunkId("cmnt");
constexpr int kXdid = chunkId("xdid");
constexpr int kVers = chunkId("vers");
constexpr int kStmp = chunkId("STMP");
constexpr int kRsid = chunkId("RSID");
constexpr int kData = chunkId("data");
constexpr char kMagic[] = "URESFILE";
constexpr char16_t kAuthorKey[] = u"ZUB_LANG_AUTHOR";
constexpr std::size_t kInitialBuckets = 1000;
// The smallest entry on disk: flags and four absent texts.
constexpr std::int64_t kMinEntryBytes = 4 + 4 * 4;
// The smallest dictionary pair: two absent texts.
constexpr std::int64_t kMinPairBytes = 2 * 4;

std::uint32_t readUInt32(chf::IStream& stream) {
    std::uint8_t b[4];
    stream.read(b, 4);
    // Little-endian: bytes 2C 01 00 00 give 300. Widening before the shift keeps b[3] out of an
    // int's sign bit.
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// A count of items of at least minBytes each that the rest of the stream cannot hold is an
// error, raised before anything is allocated for them.
void checkCount(chf::IStream& stream, std::uint64_t count, std::int64_t minBytes) {
    const std::int64_t left = stream.getSize() - stream.getPosition();
    // Dividing the bytes left avoids an overflow of count * minBytes: with 50 left and a minimum
    // of 20, two items pass and three raise. A negative rest is caught first, as the cast would
    // make it a huge limit.
    if (left < 0 || count > static_cast<std::uint64_t>(left / minBytes)) {
        throw CChunkFileError(CChunkFileError::kReadBeyondEnd);
    }
}

bool equalIgnoringCase(const std::u16string& a, const std::u16string& b) {
    // The size test comes first because std::equal takes its length from a alone and would read
    // past a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

// Moves the iterator to the first chunk with the id, from the body's start.
bool findChunk(chf::CChunkIterator& it, int id) {
    // Rewinding makes a lookup independent of chunk order. On success the iterator stays on the
    // chunk, so the caller can open its stream directly.
    it.rewind();
    while (it.next()) {
        if (it.getChunkId() == id) {
            return true;
        }
    }
    return false;
}

chf::Ref<chf::CChunkFile> openResourceFile(chf::IStream& stream) {
    chf::Ref<chf::CChunkFile> file = chf::openChunkFile(&stream);
    if (std::string(file->getMagic()) != kMagic) {
        throw std::exception();
    }
    return file;
}

chf::Ref<chf::CVantoFileStream> openPath(const String& path) {
    return chf::Ref<chf::CVantoFileStream>::adopt(new chf::CVantoFileStream(path, 1));
}

}  // namespace

// --- CResString ---------------------------------------------------------------------------

String CResString::toString() const {
    return String::copyOf(m_text.c_str());
}

CResString CResString::read(chf::IStream& stream) {
    const std::uint32_t count = readUInt32(stream);
    if (count == 0) {
        return CResString();
    }
    checkCount(stream, count, 2);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 2);
    // The block length is an int, while the count allows almost 8 GiB, so the bytes are fetched in
    // blocks of at most 1 GiB.
    for (std::size_t done = 0; done < bytes.size();) {
        const auto block = static_cast<int>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        stream.read(bytes.data() + done, block);
        done += static_cast<std::size_t>(block);
    }
    // The count includes the terminator: 3 gives two units, and 1 gives a text that is present but
    // empty, unlike the absent text of count 0.
    std::u16string text(count - 1, u'\0');
    for (std::size_t i = 0; i + 1 < count; ++i) {
        text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return CResString(std::move(text));
}

// --- CLanguageTag -------------------------------------------------------------------------

CLanguageTag::CLanguageTag(std::u16string text) : m_text(std::move(text)) {
    // start is where the current part begins, from is where the search for its dash begins. For
    // "x-klingon-foo" the search starts at 2 and finds the dash at 9, so units 0 to 8 form the
    // first part.
    std::size_t start = 0;
    std::size_t from = 0;
    if (m_text.size() >= 2 && (m_text[0] == u'x' || m_text[0] == u'X') && m_text[1] == u'-') {
        from = 2;  // a private-use tag keeps "x-" with its next part
    }
    // Without this return the loop would add one empty part, and two empty tags would then count
    // as having a part in common.
    if (m_text.empty()) {
        return;
    }
    for (;;) {
        const std::size_t dash = m_text.find(u'-', from);
        m_parts.push_back(m_text.substr(start, dash == std::u16string::npos ? dash : dash - start));
        if (dash == std::u16string::npos) {
            break;
        }
        start = from = dash + 1;
    }
}

String CLanguageTag::getText() const {
    return String::copyOf(m_text.c_str());
}

int CLanguageTag::matchingParts(const CLanguageTag& other) const {
    const std::size_t n = std::min(m_parts.size(), other.m_parts.size());
    int m = 0;
    while (static_cast<std::size_t>(m) < n && equalIgnoringCase(m_parts[m], other.m_parts[m])) {
        ++m;
    }
    return m;
}

bool CLanguageTag::matches(const CLanguageTag& wanted, int kind) const {
    const int m = matchingParts(wanted);
    // This must precede the switch: a tag without parts has own == 0 and would otherwise pass kind
    // 4 for any request.
    if (m == 0) {
        return false;
    }
    const int own = static_cast<int>(m_parts.size());
    const int theirs = static_cast<int>(wanted.m_parts.size());
    // For a set tagged "en" and a request for "en-US", m is 1, own 1 and theirs 2: kinds 1 and 4
    // accept, kind 6 and the default refuse.
    switch (kind) {
        case 1:
            return true;
        case 4:
            return m >= own;
        case 6:
            return m == own && m == theirs;
        default:
            return m >= theirs;
    }
}

// --- CResourceTable -----------------------------------------------------------------------

CResourceTable::CResourceTable() : m_buckets(kInitialBuckets, nullptr) {}

std::uint32_t CResourceTable::hash(const CResString& key) {
    std::uint32_t h = 0;
    for (const char16_t c : key.units()) {
        // The right shift works on a signed value and copies the top bit in; the sums wrap modulo
        // 2^32. "ab" gives 97 ^ (3104 + 24 + 98) = 3323, which is bucket 323 of 1000.
        const auto shifted = static_cast<std::uint32_t>(static_cast<std::int32_t>(h) >> 2);
        h ^= (h << 5) + shifted + c;
    }
    return h;
}

// The cursor is reset too, because it could otherwise point to a freed entry.
void CResourceTable::clear() {
    m_buckets.assign(kInitialBuckets, nullptr);
    m_entries.clear();
    begin();
}

void CResourceTable::insert(std::unique_ptr<CResourceEntry> entry) {
    entry->hash = hash(entry->key);
    CResourceEntry*& head = m_buckets[entry->hash % m_buckets.size()];
    entry->next = head;
    head = entry.get();
    m_entries.push_back(std::move(entry));
    // With 1000 buckets the 801st entry triggers the doubling to 2000. Only the links change; the
    // entries stay where they are in memory, so pointers to them remain valid.
    if (static_cast<double>(m_entries.size()) > 0.8 * static_cast<double>(m_buckets.size())) {
        std::vector<CResourceEntry*> grown(m_buckets.size() * 2, nullptr);
        for (CResourceEntry* chain : m_buckets) {
            while (chain) {
                CResourceEntry* const next = chain->next;
                CResourceEntry*& newHead = grown[chain->hash % grown.size()];
                chain->next = newHead;
                newHead = chain;
                chain = next;
            }
        }
        m_buckets = std::move(grown);
    }
}

const CResourceEntry* CResourceTable::find(const String& key) const {
    const CResString wanted(key.toStdU16String());
    for (const CResourceEntry* e = m_buckets[hash(wanted) % m_buckets.size()]; e; e = e->next) {
        // Different keys can share a bucket, so the units decide, and they must agree in case.
        if (e->key.units() == wanted.units()) {
            return e;
        }
    }
    return nullptr;
}

void CResourceTable::begin() {
    m_cursorBucket = -1;
    m_cursorEntry = nullptr;
}

bool CResourceTable::next() {
    if (m_cursorEntry && m_cursorEntry->next) {
        m_cursorEntry = m_cursorEntry->next;
        return true;
    }
    while (++m_cursorBucket < static_cast<std::ptrdiff_t>(m_buckets.size())) {
        if (m_buckets[m_cursorBucket]) {
            m_cursorEntry = m_buckets[m_cursorBucket];
            return true;
        }
    }
    // Parking the index at the bucket count keeps repeated calls after the end returning false
    // without the index creeping on.
    m_cursorBucket = static_cast<std::ptrdiff_t>(m_buckets.size());
    m_cursorEntry = nullptr;
    return false;
}

String CResourceTable::getKey() const {
    return m_cursorEntry ? m_cursorEntry->key.toString() : String();
}

String CResourceTable::getText() const {
    return m_cursorEntry ? m_cursorEntry->text.toString() : String();
}

String CResourceTable::getAlternativeText() const {
    return m_cursorEntry ? m_cursorEntry->alternativeText.toString() : String();
}

// --- CResourceFile ------------------------------------------------------------------------

void CResourceFile::readHeader(const String& path) {
    readHeader(*openPath(path));
}

void CResourceFile::load(const String& path) {
    load(*openPath(path));
}

void CResourceFile::readHeader(chf::IStream& stream) {
    const std::int64_t start = stream.getPosition();
    auto file = openResourceFile(stream);
    chf::CChunkIterator& it = *file;

    // "lang" must come first, after any "RSID" chunks.
    it.rewind();
    while (it.next()) {
        if (it.getChunkId() == kRsid) {
            continue;
        }
        if (it.getChunkId() == kLang) {
            auto body = it.openChunkStream();
            for (CResString& text : m_lang) {
                text = CResString::read(*body);
            }
            m_languageTag = CLanguageTag(m_lang[0].units());
        }
        // The loop ends here whatever the chunk was, so a "lang" behind another chunk is passed
        // over and the tag keeps its earlier value.
        break;
    }
    if (findChunk(it, kApid)) {
        auto body = it.openChunkStream();
        for (CResString& text : m_apid) {
            text = CResString::read(*body);
        }
    }
    if (findChunk(it, kCmnt)) {
        m_comment = CResString::read(*it.openChunkStream());
    }
    if (findChunk(it, kXdid)) {
        auto body = it.openChunkStream();
        const std::uint32_t count = readUInt32(*body);
        checkCount(*body, count, kMinPairBytes);
        for (std::uint32_t i = 0; i < count; ++i) {
            const CResString key = CResString::read(*body);
            const CResString value = CResString::read(*body);
            if (!key.isPresent()) {
                continue;
            }
            // Pairs apply in file order: a later value replaces an earlier one, and an absent
            // value removes the key.
            if (value.isPresent()) {
                m_dictionary[key.units()] = value.units();
            } else {
                m_dictionary.erase(key.units());
            }
        }
    }
    if (findChunk(it, kVers)) {
        m_version = static_cast<int>(readUInt32(*it.openChunkStream()));
    }
    file.reset();
    // Back to the entry position, so that a following pass can open the chunk file again from the
    // same place.
    stream.seek(start);
}

void CResourceFile::load(chf::IStream& stream) {
    readHeader(stream);
    loadSets(stream, nullptr, nullptr, 0);
}

void CResourceFile::loadSets(chf::IStream& stream, const std::u16string* identifier,
                             const CLanguageTag* language, int matchKind) {
    const std::int64_t start = stream.getPosition();
    auto file = openResourceFile(stream);
    file->rewind();
    while (file->next()) {
        if (file->getChunkId() != kStmp) {
            continue;
        }
        auto set = file->openChunk();
        // Without an identifier each set counts as identified; otherwise one of the "RSID" chunks
        // ahead of the set's other chunks has to equal it.
        bool identified = identifier == nullptr;
        bool leadingIds = true;
        bool hasLanguage = false;
        bool languageMatches = false;
        while (set->next()) {
            const int id = set->getChunkId();
            if (id == kRsid && leadingIds) {
                if (identifier &&
                    equalIgnoringCase(CResString::read(*set->openChunkStream()).units(),
                                      *identifier)) {
                    identified = true;
                }
                continue;
            }
            leadingIds = false;
            if (id == kLang && language) {
                hasLanguage = true;
                const CLanguageTag tag(CResString::read(*set->openChunkStream()).units());
                languageMatches = languageMatches || tag.matches(*language, matchKind);
            }
        }
        // A set without any "lang" chunk passes whatever language is requested.
        if (!identified || (language && hasLanguage && !languageMatches)) {
            continue;
        }
        if (!findChunk(*set, kData)) {
            continue;
        }
        auto data = set->openChunkStream();
        // The table starts afresh for each accepted set, so the last accepted one remains. When
        // none is accepted, the earlier contents stay.
        m_table.clear();
        const std::uint32_t count = readUInt32(*data);
        checkCount(*data, count, kMinEntryBytes);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto entry = std::make_unique<CResourceEntry>();
            // Bit 1 is cleared on reading, so flags of 7 are stored as 5.
            entry->flags = readUInt32(*data) & ~2u;
            entry->key = CResString::read(*data);
            entry->text = CResString::read(*data);
            entry->alternativeText = CResString::read(*data);
            entry->fourthText = CResString::read(*data);
            m_table.insert(std::move(entry));
        }
    }
    file.reset();
    stream.seek(start);
}

String CResourceFile::getAuthor() const {
    const auto found = m_dictionary.find(kAuthorKey);
    return found == m_dictionary.end() ? String::copyOf(u"")
                                       : String::copyOf(found->second.c_str());
}

}  // namespace vanto
