#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/data/ChunkStreams.h"

namespace vanto {

// A counted UTF-16 text of a language file; a count of 0 on disk means "absent".
class CResString {
public:
    CResString() = default;
    explicit CResString(std::u16string text) : m_text(std::move(text)), m_present(true) {}
    bool isPresent() const { return m_present; }
    // The text; the empty text when absent.
    String toString() const;
    const std::u16string& units() const { return m_text; }

    // Reads the count and the units; the last unit is taken as the terminator whatever it
    // holds. A count beyond what the stream holds raises before anything is allocated.
    static CResString read(chf::IStream& stream);

private:
    std::u16string m_text;
    bool m_present = false;
};

// A language tag such as "en-US", split at "-"; a private-use tag keeps "x-" with its
// next part ("x-klingon-foo": "x-klingon", "foo").
class CLanguageTag {
public:
    CLanguageTag() = default;
    explicit CLanguageTag(std::u16string text);
    String getText() const;
    const std::u16string& units() const { return m_text; }
    const std::vector<std::u16string>& getParts() const { return m_parts; }
    // The number of equal leading parts, compared without regard to case.
    int matchingParts(const CLanguageTag& other) const;
    // Whether a resource set of this language serves a request for the wanted tag under a
    // match kind: 1 any common part; 4 every part of this tag; 6 both tags alike; else every
    // part of the wanted tag.
    bool matches(const CLanguageTag& wanted, int kind) const;

private:
    std::u16string m_text;
    std::vector<std::u16string> m_parts;
};

struct CResourceEntry {
    std::uint32_t hash = 0;
    CResString key;
    CResString text;
    CResString alternativeText;
    CResString fourthText;
    std::uint32_t flags = 0;
    CResourceEntry* next = nullptr;
};

// The entries of a language file in a chained hash table that doubles when it holds more
// than 0.8 entries a bucket. Duplicate keys stay entries of their own.
class CResourceTable {
public:
    CResourceTable();

    static std::uint32_t hash(const CResString& key);
    void clear();
    void insert(std::unique_ptr<CResourceEntry> entry);
    std::size_t getCount() const { return m_entries.size(); }
    std::size_t getBucketCount() const { return m_buckets.size(); }
    // The most recently inserted entry with the key, or null.
    const CResourceEntry* find(const String& key) const;

    // The cursor: begin places it before the first bucket; next moves to the next entry of
    // the chain or to the head of the next non-empty bucket, false after the last.
    void begin();
    bool next();
    String getKey() const;
    String getText() const;
    String getAlternativeText() const;

private:
    std::vector<CResourceEntry*> m_buckets;
    std::vector<std::unique_ptr<CResourceEntry>> m_entries;
    std::ptrdiff_t m_cursorBucket = -1;
    const CResourceEntry* m_cursorEntry = nullptr;
};

// The reader of a language resource file: a chunk file with the magic "URESFILE" whose
// header chunks describe the language and whose "STMP" chunks hold the entries.
class CResourceFile {
public:
    // Opens the file, checks the magic and reads the header chunks.
    void readHeader(const String& path);
    // The same, then the resource sets into the entry table.
    void load(const String& path);
    void readHeader(chf::IStream& stream);
    void load(chf::IStream& stream);
    // Reads the resource sets that carry the identifier (when given, without regard to case)
    // and match the language (when given, under the match kind) into the table.
    void loadSets(chf::IStream& stream, const std::u16string* identifier,
                  const CLanguageTag* language, int matchKind);

    const CLanguageTag& getLanguageTag() const { return m_languageTag; }
    String getLanguageText2() const { return m_lang[1].toString(); }
    String getLanguageText3() const { return m_lang[2].toString(); }
    String getApplicationId1() const { return m_apid[0].toString(); }
    String getApplicationId2() const { return m_apid[1].toString(); }
    String getComment() const { return m_comment.toString(); }
    String getAuthor() const;
    const std::map<std::u16string, std::u16string>& getDictionary() const { return m_dictionary; }
    int getVersion() const { return m_version; }
    CResourceTable& getTable() { return m_table; }

private:
    CLanguageTag m_languageTag;
    CResString m_lang[3];
    CResString m_apid[2];
    CResString m_comment;
    std::map<std::u16string, std::u16string> m_dictionary;
    int m_version = 0;
    CResourceTable m_table;
};

}  // namespace vanto
