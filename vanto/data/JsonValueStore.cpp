/*
 * Keeps named values in one variant map and moves them between that map and JSON text. A root
 * store fills the map through reload, setters and removals change it, and flush prints it whole
 * over the file. openGroup wraps a nested map in another store of the same class, so a change made
 * through a group goes out with the root's flush. Replacing the root's map, by load or reload,
 * cuts that link: groups opened before keep the old sub-maps.
 */
#include "vanto/data/JsonValueStore.h"

#include <limits>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/TextFileReader.h"
#include "vanto/data/VariantCreation.h"

namespace vanto {
namespace {

// The map of a JSON text; an empty map for text that gives no object.
P<CVariantMap> mapOfText(const String& text) {
    CJsonParser parser;
    const P<IVariant> root = parser.parse(text);
    if (auto* map = interfaceCast<CVariantMap>(root.get())) {
        return P<CVariantMap>(map);
    }
    return newVariantMap();
}

template <class T>
const T* kindOf(const P<IVariant>& value) {
    return interfaceCast<T>(value.get());
}

}  // namespace

// The map starts empty and stays so without the read bit, since reload then returns at once; a
// later flush writes just what was set in the meantime.
CJsonValueStore::CJsonValueStore(const P<IURI>& uri, std::int32_t mode)
    : m_mode(mode), m_uri(uri ? uri->clone() : nullptr), m_map(newVariantMap()) {
    reload();
}

// Holds the parent's own map and no URI, so flush and reload have no file to work on and access
// errors carry a null URI.
CJsonValueStore::CJsonValueStore(const P<CVariantMap>& map, std::int32_t mode)
    : m_mode(mode), m_map(map) {}

void CJsonValueStore::requireRead() const {
    if ((m_mode & kValueStoreRead) == 0) {
        throw CFileAccessDeniedError("No read access", m_uri.get());
    }
}

void CJsonValueStore::requireWrite() const {
    if ((m_mode & kValueStoreWrite) == 0) {
        throw CFileAccessDeniedError("No write access", m_uri.get());
    }
}

void CJsonValueStore::load(const P<IInStream>& stream) {
    CTextFileReader reader(stream, kTextUTF8);
    // Parsed before any member changes, so text that fails to parse leaves map and URI as they
    // were. With the URI gone, later flush and reload calls leave the file alone.
    P<CVariantMap> content = mapOfText(reader.getText());
    m_uri = nullptr;
    m_map = std::move(content);
}

void CJsonValueStore::store(const P<IOutStream>& stream) {
    const std::string text = jsonValueToString(m_map, m_indent).toStdString();
    stream->write(text.data(), static_cast<std::int32_t>(text.size()));
    stream->flush();
}

std::int32_t CJsonValueStore::getAccessMode() {
    return m_mode;
}

void CJsonValueStore::setString(const String& key, const String& value) {
    requireWrite();
    m_map->setString(key, value);
}

void CJsonValueStore::setInt(const String& key, std::int32_t value) {
    requireWrite();
    m_map->setInt64(key, value);
}

void CJsonValueStore::setInt64(const String& key, std::int64_t value) {
    requireWrite();
    m_map->setInt64(key, value);
}

void CJsonValueStore::setBool(const String& key, bool value) {
    requireWrite();
    m_map->setBool(key, value);
}

void CJsonValueStore::setDouble(const String& key, double value) {
    requireWrite();
    m_map->setDouble(key, value);
}

void CJsonValueStore::storeMemoryBlock(const String&, const P<IMemoryBlock>&) {
    // The access check comes first: without the write bit the caller gets the access error, not
    // this one.
    requireWrite();
    throw CException("Not implemented", String(null));
}

void CJsonValueStore::storeBinary(const String&, const void*, std::int32_t) {
    requireWrite();
    throw CException("Not implemented", String(null));
}

String CJsonValueStore::getString(const String& key, const String& defaultValue, bool* found) {
    // found reports that the key exists, not that its kind fits: with the number 7 under the key,
    // the result is the default and found is true. The other getters do the same.
    const P<IVariant> value = m_map->get(key);
    if (found != nullptr) {
        *found = m_map->hasKey(key);
    }
    if (const auto* text = kindOf<CVariantString>(value)) {
        return text->getText();
    }
    return defaultValue;
}

std::int32_t CJsonValueStore::getInt(const String& key, std::int32_t defaultValue, bool* found) {
    // Narrowed only after the 64-bit read: 2147483648 is one above the largest 32-bit value and
    // gives the default, with found still true.
    const std::int64_t value = getInt64(key, defaultValue, found);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(value);
}

std::int64_t CJsonValueStore::getInt64(const String& key, std::int64_t defaultValue, bool* found) {
    requireRead();
    const P<IVariant> value = m_map->get(key);
    if (found != nullptr) {
        *found = m_map->hasKey(key);
    }
    if (const auto* number = kindOf<CVariantInt64>(value)) {
        return number->getValue();
    }
    return defaultValue;
}

bool CJsonValueStore::getBool(const String& key, bool defaultValue, bool* found) {
    requireRead();
    const P<IVariant> value = m_map->get(key);
    if (found != nullptr) {
        *found = m_map->hasKey(key);
    }
    if (const auto* flag = kindOf<CVariantBoolean>(value)) {
        return flag->getValue();
    }
    if (const auto* text = kindOf<CVariantString>(value)) {
        // An exact comparison: the text "TRUE" gives false, not the default, which is left for
        // missing keys and other kinds.
        return text->getText() == "true";
    }
    return defaultValue;
}

double CJsonValueStore::getDouble(const String& key, double defaultValue, bool* found) {
    requireRead();
    const P<IVariant> value = m_map->get(key);
    if (found != nullptr) {
        *found = m_map->hasKey(key);
    }
    if (const auto* number = kindOf<CVariantDouble>(value)) {
        return number->getValue();
    }
    // An integral double may have been written as an integer (by older versions, or by hand).
    if (const auto* number = kindOf<CVariantInt64>(value)) {
        // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(number->getValue());
    }
    return defaultValue;
}

P<IMemoryBlock> CJsonValueStore::loadBinary(const String&, const P<IMemoryBlock>&, bool*) {
    requireRead();
    throw CMethodNotImplementedError("CJsonValueStore::loadBinary", this);
}

P<IValueStore> CJsonValueStore::openGroup(const String& key, std::int32_t accessMode) {
    // An existing group needs the read bit in the requested mode, even for a caller that only
    // wants to write.
    if (const P<CVariantMap> group = m_map->getMap(key)) {
        if ((accessMode & kValueStoreRead) == 0) {
            throw CFileAccessDeniedError("No read access", m_uri.get());
        }
        return newObject<CJsonValueStore>(group, accessMode);
    }
    // A missing group is created only when both the requested mode and this store's own mode have
    // the write bit. A request without it gets null rather than an error.
    if ((accessMode & kValueStoreWrite) == 0) {
        return nullptr;
    }
    requireWrite();
    const P<CVariantMap> group = newVariantMap();
    // Entered at once, so a group that is still empty already counts as a key here and is written
    // by the root's next flush.
    m_map->set(key, group.get());
    return newObject<CJsonValueStore>(group, accessMode);
}

bool CJsonValueStore::hasKey(const String& key) {
    return m_map->hasKey(key);
}

bool CJsonValueStore::hasGroup(const String& key) {
    return static_cast<bool>(m_map->getMap(key));
}

P<IConstEnum> CJsonValueStore::getKeys() {
    std::vector<String> keys;
    m_map->forEach([&](const String& key, const IVariant*) { keys.push_back(key); });
    return enumerateTexts(keys);
}

P<IConstEnum> CJsonValueStore::getGroups() {
    std::vector<String> groups;
    m_map->forEach([&](const String& key, const IVariant* value) {
        if (interfaceCast<CVariantMap>(value) != nullptr) {
            groups.push_back(key);
        }
    });
    return enumerateTexts(groups);
}

void CJsonValueStore::removeKey(const String& key) {
    requireWrite();
    m_map->remove(key);
}

// Removes whatever stands under the key, map or plain value, just as removeKey does.
void CJsonValueStore::removeGroup(const String& key) {
    requireWrite();
    m_map->remove(key);
}

void CJsonValueStore::flush() {
    requireWrite();
    if (!m_uri) {
        return;
    }
    replaceFileContent(*m_uri, [this](IOutStream& out) { store(P<IOutStream>(&out)); });
}

void CJsonValueStore::reload() {
    // Returning here keeps the map as it is. Past this point, changes not yet flushed are lost
    // once the read succeeds.
    if (!m_uri || (m_mode & kValueStoreRead) == 0) {
        return;
    }
    // The content is replaced only once the file has been read and parsed.
    P<CVariantMap> content;
    if (globalObject<IPathes>()->fileExists(*m_uri)) {
        CJsonParser parser;
        const P<IVariant> root = parser.parseURI(m_uri);
        if (auto* map = interfaceCast<CVariantMap>(root.get())) {
            content = P<CVariantMap>(map);
        }
    }
    m_map = content ? content : newVariantMap();
}

void CJsonValueStore::assignTo(IValueStore& target) {
    // Collected before any write, because a target that shares this map would otherwise change it
    // while it is being walked.
    std::vector<std::pair<String, P<IVariant>>> entries;
    m_map->forEach([&](const String& key, const IVariant* value) {
        entries.emplace_back(key, P<IVariant>(const_cast<IVariant*>(value)));
    });
    for (const auto& [key, value] : entries) {
        if (const auto* number = kindOf<CVariantInt64>(value)) {
            target.setInt64(key, number->getValue());
        } else if (const auto* unsignedNumber = kindOf<CVariantUInt64>(value)) {
            target.setInt64(key, static_cast<std::int64_t>(unsignedNumber->getValue()));
        } else if (const auto* text = kindOf<CVariantString>(value)) {
            target.setString(key, text->getText());
        } else if (const auto* number = kindOf<CVariantDouble>(value)) {
            target.setDouble(key, number->getValue());
        } else if (const auto* flag = kindOf<CVariantBoolean>(value)) {
            target.setBool(key, flag->getValue());
        } else if (kindOf<CVariantMap>(value) != nullptr) {
            const P<IValueStore> source = openGroup(key, kValueStoreRead);
            // Both bits are asked for because openGroup of this class creates a missing group only
            // with the write bit and opens an existing one only with the read bit. Nothing is
            // removed from the target, so the two contents merge.
            const P<IValueStore> destination = target.openGroup(key, kValueStoreReadWrite);
            if (source && destination) {
                source->assignTo(*destination);
            }
        }
    }
}

P<IValueStore> CJsonValueStoreFactory::createValueStore(const P<IURI>& uri,
                                                        std::int32_t accessMode) {
    if (!uri || !uri->isScheme("file") || !uri->isExtension(".json")) {
        return nullptr;
    }
    return newObject<CJsonValueStore>(uri, accessMode);
}

}  // namespace vanto
