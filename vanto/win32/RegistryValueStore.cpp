/*
 * Presents one registry key as a value store: typed values are turned into stored bytes and back,
 * and subkeys open as further stores. The optional key set by the constructor steers everything
 * that follows: without it, reads find nothing and writes or removals raise an error. Setters end
 * in setRawValue and getters start from query, where the access bits are checked before the shared
 * CRegistry is called. No value is cached here, so two stores over the same key and registry see
 * each other's changes. The factory at the end turns a URI into a root key and a path for such a
 * store.
 */
#include "vanto/win32/RegistryValueStore.h"

#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// Size of the fallback block that assignTo passes to loadBinary; it plays no part in the size of
// blocks that are copied normally.
constexpr std::int32_t kAssignBinaryDefaultSize = 1024;

// Being noreturn, it lets callers go on without a return or break after it, as the switch in
// raiseRemoval does. That holds only as long as throwWin32Error throws on every path.
[[noreturn]] void fail(std::uint32_t code) {
    throwWin32Error(code, String(null));
}

// A null pointer is fine when size is 0: the range is then empty and nothing is read. With any
// other size, data must point to that many readable bytes.
std::vector<std::uint8_t> bytesOf(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    return std::vector<std::uint8_t>(begin, begin + size);
}

// Writes each UTF-16 unit low byte first, whatever the byte order of the host, then two zero
// bytes. "A" becomes 41 00 00 00, and the empty string is still two bytes long, which is how
// getString tells it from a value without text.
RegistryValue stringValue(const String& text) {
    const std::u16string units = text.toStdU16String();
    RegistryValue value{kRegSz, {}};
    value.data.reserve((units.size() + 1) * 2);
    for (const char16_t unit : units) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

// The text of string bytes: the UTF-16LE units without the final (terminating) one.
String textOf(const std::vector<std::uint8_t>& data) {
    // Needs at least two bytes, since a smaller size would make the unsigned subtraction wrap;
    // callers test size() > 1 first. Six bytes give 6 / 2 - 1 = 2 units. The last unit is dropped
    // without being looked at, an odd trailing byte is ignored, and nulls inside the text are
    // kept.
    const std::size_t units = data.size() / 2 - 1;
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

// Reads four bytes unchecked, so the caller must have verified the length. Each byte is widened to
// unsigned before the shift, because a byte of 0x80 or more shifted by 24 would not fit a signed
// int. 01 02 00 00 gives 513.
std::uint32_t littleEndian32(const std::vector<std::uint8_t>& data) {
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

// The same with the first byte as the highest: 00 00 02 01 gives 513. Four bytes are again the
// caller's duty.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& data) {
    return static_cast<std::uint32_t>(data[3]) | static_cast<std::uint32_t>(data[2]) << 8 |
           static_cast<std::uint32_t>(data[1]) << 16 | static_cast<std::uint32_t>(data[0]) << 24;
}

RegistryValue fixedValue(std::uint32_t type, const void* data, std::size_t size) {
    return RegistryValue{type, bytesOf(data, size)};
}

// Appends to a copy, so the base path stays as it was. Empty levels vanish in the split: "A\\B"
// with a doubled separator adds two levels, and a path without any named level returns the base
// unchanged, which hasGroup and removeGroup detect by comparing sizes.
RegistryPath joined(const RegistryPath& base, const String& keyPath) {
    RegistryPath path = base;
    for (String& level : splitRegistryPath(keyPath)) {
        path.push_back(std::move(level));
    }
    return path;
}

}  // namespace

RegistryKey registryRootKey(const String& baseKeyName, const P<CRegistry>& registry) {
    static const struct {
        const char* name;
        RegistryRoot root;
    } kBaseKeys[] = {
        {"HKEY_CURRENT_USER", RegistryRoot::kCurrentUser},
        {"HKEY_LOCAL_MACHINE", RegistryRoot::kLocalMachine},
        {"HKEY_CLASSES_ROOT", RegistryRoot::kClassesRoot},
        {"HKEY_USERS", RegistryRoot::kUsers},
    };
    for (const auto& entry : kBaseKeys) {
        if (baseKeyName == entry.name) {
            // The process-wide registry is fetched only once the name has matched and no registry
            // was given, so a caller with its own registry never brings the global one into play.
            return RegistryKey{registry ? registry : globalObject<CRegistry>(), entry.root, {}};
        }
    }
    throw CError(lookupText("vanto.win32.CRegistryValueStore.unknownBaseKey",
                            "Unknown registry base key: %KEY%")
                     .replaceAll("%KEY%", baseKeyName));
}

CRegistryValueStore::CRegistryValueStore(const RegistryKey& rootKey, const String& keyPath,
                                         std::int32_t accessMode)
    : m_accessMode(accessMode) {
    RegistryKey key{rootKey.registry, rootKey.root, joined(rootKey.path, keyPath)};
    // m_key is assigned only after the key has been created or found, so a set m_key means the key
    // existed at that moment. It is not watched afterwards: another store may remove the key while
    // this one lives.
    if ((accessMode & kValueStoreWrite) != 0) {
        key.registry->createKey(key.root, key.path);
        m_key = std::move(key);
    } else if (key.registry->keyExists(key.root, key.path)) {
        m_key = std::move(key);
    }
}

void CRegistryValueStore::load(const P<IInStream>&) {
    throw CMethodNotImplementedError("CRegistryValueStore::load", this);
}

void CRegistryValueStore::store(const P<IOutStream>&) {
    throw CMethodNotImplementedError("CRegistryValueStore::store", this);
}

std::int32_t CRegistryValueStore::getAccessMode() {
    return m_accessMode;
}

void CRegistryValueStore::requireRead() const {
    if ((m_accessMode & kValueStoreRead) == 0) {
        fail(kErrorAccessDenied);
    }
}

void CRegistryValueStore::requireWrite() const {
    if ((m_accessMode & kValueStoreWrite) == 0) {
        fail(kErrorAccessDenied);
    }
}

void CRegistryValueStore::setRawValue(const String& name, const RegistryValue& value) {
    // A store without a key was opened without the write bit, so this gives the same error as the
    // right check below; it must still come first to keep m_key from being dereferenced while
    // empty.
    if (!m_key) {
        fail(kErrorAccessDenied);
    }
    requireWrite();
    m_key->registry->setValue(m_key->root, m_key->path, name, value);
}

void CRegistryValueStore::setString(const String& key, const String& value) {
    setRawValue(key, stringValue(value));
}

void CRegistryValueStore::setInt(const String& key, std::int32_t value) {
    // The shifts work on the unsigned pattern, so negative numbers keep their two's complement
    // bytes: -2 is stored as FE FF FF FF and getInt casts it back to -2.
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    setRawValue(key, fixedValue(kRegDword, bytes, sizeof bytes));
}

void CRegistryValueStore::setInt64(const String& key, std::int64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
    setRawValue(key, fixedValue(kRegQword, bytes, sizeof bytes));
}

void CRegistryValueStore::setBool(const String& key, bool value) {
    setInt(key, value ? 1 : 0);
}

void CRegistryValueStore::setDouble(const String& key, double value) {
    // The bytes are copied in the host's own order, unlike the integers, and getDouble copies them
    // back the same way. The kind is shared with byte blocks, so any eight-byte block can also be
    // read as a double.
    setRawValue(key, fixedValue(kRegBinary, &value, sizeof value));
}

void CRegistryValueStore::storeMemoryBlock(const String& key, const P<IMemoryBlock>& block) {
    // A null block is stored as an empty value and does not remove the entry; loadBinary later
    // reports it as found, with a block of size 0.
    storeBinary(key, block ? block->getData() : nullptr, block ? block->getSize() : 0);
}

void CRegistryValueStore::storeBinary(const String& key, const void* bytes, std::int32_t count) {
    // A negative count is treated as 0; converted to size_t it would otherwise become a huge
    // length.
    setRawValue(key, fixedValue(kRegBinary, bytes, count > 0 ? count : 0));
}

std::optional<RegistryValue> CRegistryValueStore::query(const String& name) const {
    // The missing key is tested before the read right, so a store without a key answers with
    // defaults even when it lacks the read bit, where one with a key raises access denied.
    if (!m_key) {
        return std::nullopt;
    }
    requireRead();
    return m_key->registry->queryValue(m_key->root, m_key->path, name);
}

std::optional<RegistryValue> CRegistryValueStore::queryFixed(const String& name, std::uint32_t type,
                                                             std::size_t size) const {
    auto value = query(name);
    if (!value) {
        return std::nullopt;
    }
    // Length is checked before kind, so a long value of another kind raises too: getInt on a
    // ten-byte string fails instead of giving the default. A value that passes both tests has
    // exactly size bytes, which lets callers index them freely.
    if (value->data.size() > size) {
        fail(kErrorMoreData);  // the value does not fit the kind's buffer
    }
    if (value->type != type || value->data.size() != size) {
        return std::nullopt;
    }
    return value;
}

namespace {

template <class T>
T answer(const std::optional<T>& value, const T& defaultValue, bool* found) {
    // The flag is the only way to tell a stored value from an equal default; callers that don't
    // need it pass null.
    if (found != nullptr) {
        *found = value.has_value();
    }
    return value ? *value : defaultValue;
}

}  // namespace

String CRegistryValueStore::getString(const String& key, const String& defaultValue, bool* found) {
    std::optional<String> text;
    // Expandable strings do not count as strings here and read as missing. A lone byte is also
    // missing, while two bytes are a found, empty text.
    if (const auto value = query(key); value && value->type == kRegSz && value->data.size() > 1) {
        text = textOf(value->data);
    }
    return answer(text, defaultValue, found);
}

std::int32_t CRegistryValueStore::getInt(const String& key, std::int32_t defaultValue,
                                         bool* found) {
    std::optional<std::int32_t> number;
    if (const auto value = queryFixed(key, kRegDword, 4)) {
        number = static_cast<std::int32_t>(littleEndian32(value->data));
    }
    return answer(number, defaultValue, found);
}

std::int64_t CRegistryValueStore::getInt64(const String& key, std::int64_t defaultValue,
                                           bool* found) {
    std::optional<std::int64_t> number;
    if (const auto value = queryFixed(key, kRegQword, 8)) {
        std::uint64_t bits = 0;
        // Starts at the highest byte and shifts it up as lower ones follow: for 02 01 and six zero
        // bytes, bits goes from 0 to 1 and then to 1 * 256 + 2 = 258.
        for (int i = 7; i >= 0; --i) {
            bits = bits << 8 | value->data[i];
        }
        number = static_cast<std::int64_t>(bits);
    }
    return answer(number, defaultValue, found);
}

bool CRegistryValueStore::getBool(const String& key, bool defaultValue, bool* found) {
    std::optional<bool> flag;
    if (const auto value = queryFixed(key, kRegDword, 4)) {
        // Any non-zero number counts as true, so a value written by setInt as 5 reads as true, and
        // one written by setBool reads through getInt as 1 or 0.
        flag = littleEndian32(value->data) != 0;
    }
    return answer(flag, defaultValue, found);
}

double CRegistryValueStore::getDouble(const String& key, double defaultValue, bool* found) {
    std::optional<double> number;
    if (const auto value = queryFixed(key, kRegBinary, sizeof(double))) {
        double result;
        std::memcpy(&result, value->data.data(), sizeof result);
        number = result;
    }
    return answer(number, defaultValue, found);
}

P<IMemoryBlock> CRegistryValueStore::loadBinary(const String& key,
                                                const P<IMemoryBlock>& defaultValue, bool* found) {
    std::optional<P<IMemoryBlock>> block;
    if (const auto value = query(key); value && value->type == kRegBinary) {
        P<IMemoryBlock> bytes;
        newMemoryBlock(static_cast<std::int32_t>(value->data.size()), bytes);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!value->data.empty()) {
            std::memcpy(bytes->getData(), value->data.data(), value->data.size());
        }
        block = bytes;
    }
    return answer(block, defaultValue, found);
}

P<IValueStore> CRegistryValueStore::openGroup(const String& key, std::int32_t accessMode) {
    if (!m_key) {
        return nullptr;
    }
    // The mode asked for applies to the group alone and is not limited by this store's own: with
    // the write bit the subkey is created even from a store opened for reading. An empty name
    // opens this same key again.
    const P<CRegistryValueStore> group = newObject<CRegistryValueStore>(*m_key, key, accessMode);
    if (!group->m_key) {
        return nullptr;
    }
    return group;
}

bool CRegistryValueStore::hasKey(const String& key) {
    if (!m_key || (m_accessMode & kValueStoreRead) == 0) {
        return false;
    }
    // Any kind of value counts, so true here does not promise that a particular getter will find
    // it.
    return m_key->registry->queryValue(m_key->root, m_key->path, key).has_value();
}

bool CRegistryValueStore::hasGroup(const String& key) {
    if (!m_key) {
        return false;
    }
    const RegistryPath path = joined(m_key->path, key);
    // Without the size test, a name with no levels would ask about this store's own key and be
    // answered with true.
    return path.size() > m_key->path.size() && m_key->registry->keyExists(m_key->root, path);
}

P<IConstEnum> CRegistryValueStore::getKeys() {
    if (!m_key) {
        return enumerateTexts({});
    }
    requireRead();
    // The names are collected in one call, so values added or removed during the enumeration do
    // not change it.
    return enumerateTexts(m_key->registry->valueNames(m_key->root, m_key->path));
}

P<IConstEnum> CRegistryValueStore::getGroups() {
    if (!m_key) {
        return enumerateTexts({});
    }
    requireRead();
    return enumerateTexts(m_key->registry->subkeyNames(m_key->root, m_key->path));
}

namespace {

void raiseRemoval(CRegistry::Removal removal) {
    switch (removal) {
        case CRegistry::Removal::kRemoved:
            return;
        case CRegistry::Removal::kNotFound:
            fail(kErrorFileNotFound);
        case CRegistry::Removal::kReadOnly:
            fail(kErrorAccessDenied);
    }
}

}  // namespace

void CRegistryValueStore::removeKey(const String& key) {
    if (!m_key) {
        fail(kErrorFileNotFound);
    }
    requireWrite();
    raiseRemoval(m_key->registry->removeValue(m_key->root, m_key->path, key));
}

void CRegistryValueStore::removeGroup(const String& key) {
    if (!m_key) {
        fail(kErrorFileNotFound);
    }
    requireWrite();
    const RegistryPath path = joined(m_key->path, key);
    // Guards the store's own key: with no level added, the path would still be that key, and
    // removeKey would delete it with everything below.
    if (path.size() == m_key->path.size()) {
        fail(kErrorFileNotFound);  // no subkey named
    }
    raiseRemoval(m_key->registry->removeKey(m_key->root, path));
}

void CRegistryValueStore::flush() {}

void CRegistryValueStore::reload() {}

void CRegistryValueStore::assignTo(IValueStore& target) {
    auto* registryTarget = interfaceCast<CRegistryValueStore>(&target);
    const P<IConstEnum> names = getKeys();
    while (names->hasMore()) {
        const String name = nextText(*names);
        const auto value = query(name);
        // The names were listed earlier, so a value can be gone by now if another thread or
        // process removed it. The copy then stops with an exception, and what was already written
        // to the target stays.
        if (!value) {
            CStringFormat message("CRegistryValueStore::assignTo failed with '%d'");
            message.doInt(kErrorFileNotFound, true);
            throw CException(message.toString(), String(null));
        }
        switch (value->type) {
            case kRegSz:
                // The text "failed" reaches the target when the stored string has fewer than two
                // bytes, since getString then falls back to its default. The -1 in the integer
                // cases works likewise for values that are too short; too long ones raise
                // kErrorMoreData.
                target.setString(name, getString(name, "failed", nullptr));
                break;
            case kRegExpandSz:
                // getString and getInt treat this kind as missing, so the bytes are either passed
                // on raw or decoded here.
                if (registryTarget != nullptr) {
                    registryTarget->setRawValue(name, *value);
                } else {
                    target.setString(name, value->data.size() > 1 ? textOf(value->data) : String());
                }
                break;
            case kRegBinary: {
                P<IMemoryBlock> fallback;
                newMemoryBlock(kAssignBinaryDefaultSize, fallback);
                target.storeMemoryBlock(name, loadBinary(name, fallback, nullptr));
                break;
            }
            case kRegDword:
                target.setInt(name, getInt(name, -1, nullptr));
                break;
            case kRegDwordBigEndian:
                if (registryTarget != nullptr) {
                    registryTarget->setRawValue(name, *value);
                } else {
                    target.setInt(name, value->data.size() == 4
                                            ? static_cast<std::int32_t>(bigEndian32(value->data))
                                            : -1);
                }
                break;
            case kRegQword:
                target.setInt64(name, getInt64(name, -1, nullptr));
                break;
            // Values of other kinds are passed over without an error, even when the target is a
            // registry store.
            default:
                break;
        }
    }
    const P<IConstEnum> groups = getGroups();
    while (groups->hasMore()) {
        const String name = nextText(*groups);
        const P<IValueStore> source = openGroup(name, kValueStoreRead);
        // Opening for writing creates the subkey in a registry target, so groups without values
        // are carried over as well. Each pair then copies its own level and recurses; a group that
        // either side cannot open is skipped with all below it.
        const P<IValueStore> destination = target.openGroup(name, kValueStoreWrite);
        if (source && destination) {
            source->assignTo(*destination);
        }
    }
}

CRegistryValueStoreFactory::CRegistryValueStoreFactory(const P<CRegistry>& registry)
    : m_registry(registry) {}

P<IValueStore> CRegistryValueStoreFactory::createValueStore(const P<IURI>& uri,
                                                            std::int32_t accessMode) {
    if (!uri || !uri->isScheme("registry")) {
        return nullptr;
    }
    const std::u16string path = uri->getPath().toStdU16String();
    const std::size_t slash = path.find(u'/');
    const std::u16string baseKey = path.substr(0, slash);
    // The test for npos is needed because npos + 1 wraps to 0, and substr(0) would repeat the base
    // key as the key path. "HKEY_CURRENT_USER/A/B" splits into the base key and "A/B", which the
    // loop turns into "A\B".
    std::u16string keyPath =
        slash == std::u16string::npos ? std::u16string() : path.substr(slash + 1);
    for (char16_t& unit : keyPath) {
        if (unit == u'/') {
            unit = u'\\';
        }
    }
    const RegistryKey root = registryRootKey(
        String(baseKey.data(), static_cast<std::int32_t>(baseKey.size())), m_registry);
    // Unlike openGroup, this returns a store even when the key is missing and the mode lacks the
    // write bit; it is simply empty.
    return newObject<CRegistryValueStore>(
        root, String(keyPath.data(), static_cast<std::int32_t>(keyPath.size())), accessMode);
}

}  // namespace vanto::win32
