#include "kelvad/app/AppSettings.h"

#include <cstring>
#include <exception>
#include <utility>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/win32/StandardFolders.h"

using vanto::String;
using vanto::win32::RegistryKey;
using vanto::win32::RegistryRoot;
using vanto::win32::RegistryValue;

namespace {

constexpr int32_t kValueStoreReadWrite = 3;

const String kGeneral("General");
const String kWriteOptions("WriteOptions");

std::vector<uint8_t> littleEndian(uint64_t value, size_t bytes) {
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        data[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return data;
}

// size / 2 UTF-16 characters of the stored bytes, ending at the first zero.
String textOf(const RegistryValue& value) {
    std::u16string text(value.data.size() / 2, u'\0');
    std::memcpy(text.data(), value.data.data(), text.size() * 2);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return String(text.c_str(), static_cast<int32_t>(text.size()));
}

uint64_t fromLittleEndian(const std::vector<uint8_t>& data, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes && i < data.size(); ++i) {
        value |= uint64_t{data[i]} << (8 * i);
    }
    return value;
}

}  // namespace

CAppSettings::CAppSettings(const vanto::P<vanto::win32::CRegistry>& registry,
                           const String& productKey, TypeNameSource typeName)
    : m_registry(registry ? registry : vanto::globalObject<vanto::win32::CRegistry>()),
      m_productKey(productKey),
      m_typeName(std::move(typeName)) {}

std::optional<RegistryKey> CAppSettings::GetSectionKey(const String& section) const {
    try {
        vanto::win32::RegistryPath path = vanto::win32::splitRegistryPath(m_productKey);
        m_registry->createKey(RegistryRoot::kCurrentUser, path);
        for (const String& level : vanto::win32::splitRegistryPath(section)) {
            path.push_back(level);
        }
        m_registry->createKey(RegistryRoot::kCurrentUser, path);
        return RegistryKey{m_registry, RegistryRoot::kCurrentUser, std::move(path)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

std::optional<RegistryValue> readValue(const std::optional<RegistryKey>& key, const String& name) {
    if (!key) {
        return std::nullopt;
    }
    try {
        return key->registry->queryValue(key->root, key->path, name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool writeValue(const std::optional<RegistryKey>& key, const String& name,
                const RegistryValue& value) {
    if (!key) {
        return false;
    }
    try {
        key->registry->setValue(key->root, key->path, name, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int32_t CAppSettings::GetProfileInt(const String& section, const String& name,
                                    int32_t defaultValue) const {
    const std::optional<RegistryValue> value = readValue(GetSectionKey(section), name);
    // Four bytes whatever the stored kind; a longer value does not fit the buffer.
    if (!value || value->data.size() > 4) {
        return defaultValue;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(fromLittleEndian(value->data, 4)));
}

bool CAppSettings::WriteProfileInt(const String& section, const String& name, int32_t value) {
    return writeValue(
        GetSectionKey(section), name,
        RegistryValue{vanto::win32::kRegDword, littleEndian(static_cast<uint32_t>(value), 4)});
}

String CAppSettings::GetProfileString(const String& section, const String& name,
                                      const String& defaultValue) const {
    const std::optional<RegistryValue> value = readValue(GetSectionKey(section), name);
    // The stored kind is not checked.
    return value ? textOf(*value) : defaultValue;
}

bool CAppSettings::WriteProfileString(const String& section, const String& name,
                                      const String& value) {
    const std::u16string text = value.toStdU16String();
    std::vector<uint8_t> data((text.size() + 1) * 2, 0);
    std::memcpy(data.data(), text.data(), text.size() * 2);
    return writeValue(GetSectionKey(section), name,
                      RegistryValue{vanto::win32::kRegSz, std::move(data)});
}

bool CAppSettings::GetProfileBinary(const String& section, const String& name,
                                    std::unique_ptr<uint8_t[]>& data, uint32_t& length) const {
    data.reset();
    length = 0;
    const std::optional<RegistryValue> value = readValue(GetSectionKey(section), name);
    if (!value) {
        return false;
    }
    length = static_cast<uint32_t>(value->data.size());
    data = std::make_unique<uint8_t[]>(length);
    std::memcpy(data.get(), value->data.data(), length);
    return true;
}

bool CAppSettings::WriteProfileBinary(const String& section, const String& name, const void* data,
                                      uint32_t length) {
    if (!data && length > 0) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    return writeValue(
        GetSectionKey(section), name,
        RegistryValue{vanto::win32::kRegBinary, std::vector<uint8_t>(bytes, bytes + length)});
}

int64_t CAppSettings::GetProfileInt64(const String& section, const String& name,
                                      int64_t defaultValue) const {
    const std::optional<RegistryValue> value = readValue(GetSectionKey(section), name);
    if (!value || value->data.size() > 8) {
        return defaultValue;
    }
    // Fewer stored bytes leave the high bytes zero.
    return static_cast<int64_t>(fromLittleEndian(value->data, 8));
}

bool CAppSettings::WriteProfileInt64(const String& section, const String& name, int64_t value) {
    return writeValue(
        GetSectionKey(section), name,
        RegistryValue{vanto::win32::kRegQword, littleEndian(static_cast<uint64_t>(value), 8)});
}

String CAppSettings::GetUserThenMachineString(const String& section, const String& name,
                                              const String& defaultValue) const {
    vanto::win32::RegistryPath path = vanto::win32::splitRegistryPath(m_productKey);
    for (const String& level : vanto::win32::splitRegistryPath(section)) {
        path.push_back(level);
    }
    for (const RegistryRoot root : {RegistryRoot::kCurrentUser, RegistryRoot::kLocalMachine}) {
        const std::optional<RegistryValue> value =
            readValue(RegistryKey{m_registry, root, path}, name);
        if (value && value->type == vanto::win32::kRegSz) {
            return textOf(*value);
        }
    }
    return defaultValue;
}

String CAppSettings::ProjectSection(const String& section) const {
    String typeName = m_typeName ? m_typeName() : String();
    if (typeName.isEmpty()) {
        typeName = "Unknown Project";
    }
    return typeName + "\\" + section;
}

int32_t CAppSettings::GetProjectProfileInt(const String& section, const String& name,
                                           int32_t defaultValue) const {
    return GetProfileInt(ProjectSection(section), name, defaultValue);
}

String CAppSettings::GetProjectProfileString(const String& section, const String& name,
                                             const String& defaultValue) const {
    return GetProfileString(ProjectSection(section), name, defaultValue);
}

void CAppSettings::WriteProjectProfileInt(const String& section, const String& name,
                                          int32_t value) {
    WriteProfileInt(ProjectSection(section), name, value);
}

void CAppSettings::WriteProjectProfileString(const String& section, const String& name,
                                             const String& value) {
    WriteProfileString(ProjectSection(section), name, value);
}

int64_t CAppSettings::GetProjectProfileInt64(const String& section, const String& name,
                                             int64_t defaultValue) const {
    return GetProfileInt64(ProjectSection(section), name, defaultValue);
}

void CAppSettings::WriteProjectProfileInt64(const String& section, const String& name,
                                            int64_t value) {
    WriteProfileInt64(ProjectSection(section), name, value);
}

String CAppSettings::SettingsStoreAddress(const String& section) const {
    String address = String("registry:HKEY_CURRENT_USER\\") + m_productKey;
    if (!section.isEmpty()) {
        address += "\\";
        address += section;
    }
    return address.replaceAll("\\", "/");
}

vanto::P<vanto::IValueStore> CAppSettings::OpenSettingsStore(const String& section) const {
    const String address = SettingsStoreAddress(section);
    // The scheme and the decoded path as parts: the product key holds spaces.
    const String path =
        address.substring(static_cast<int32_t>(std::strlen("registry:")), address.getLength());
    const vanto::P<vanto::IURI> uri = vanto::newObject<vanto::CURI>(
        String("registry"), path, String(vanto::null), String(vanto::null), String(vanto::null),
        String(vanto::null), String(vanto::null));
    return vanto::globalObject<vanto::IValueStoreManager>()->createValueStore(uri,
                                                                              kValueStoreReadWrite);
}

bool CAppSettings::IsMakerSkinMode() const {
    return GetProfileInt(kGeneral, "QuilmontSkin", 0) != 0;
}

void CAppSettings::SetTrayCloseOnVerify(bool close) {
    WriteProfileInt(kGeneral, "TrayCloseOnVerify", close ? 1 : 0);
}

bool CAppSettings::ShouldEjectAfterWrite(bool ignoreShutdown, bool writingToImage,
                                         bool shutDownAfterBurn) const {
    if (GetProfileInt("Writeoptions", "EjectCD", 1) != 1) {
        return false;
    }
    if (ignoreShutdown || writingToImage) {
        return true;
    }
    return !shutDownAfterBurn;
}

void CAppSettings::SetEjectAfterWrite(bool eject) {
    WriteProfileInt(kWriteOptions, "EjectCD", eject ? 1 : 0);
}

void CAppSettings::SetNotifyAfterShutdown(bool notify) {
    WriteProfileInt(kWriteOptions, "NotifyAfterShutdown", notify ? 1 : 0);
}

void CAppSettings::SetOnTheFly(bool onTheFly) {
    WriteProjectProfileInt(kWriteOptions, "OnTheFly", onTheFly ? 1 : 0);
}

bool CAppSettings::GetVerify() const {
    return GetProjectProfileInt(kWriteOptions, "Verify", 0) != 0;
}

void CAppSettings::SetVerify(bool verify) {
    WriteProjectProfileInt(kWriteOptions, "Verify", verify ? 1 : 0);
}

String CAppSettings::GetInitialProjectDirectory() const {
    return GetProfileString(kGeneral, "InitialProjectDirectory", GetDefaultProjectDirectory());
}

String CAppSettings::GetDefaultProjectDirectory() {
    std::string folder = vanto::win32::userDir("DESKTOP");
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return String::fromUTF8Bytes(folder + "/");
}

void CAppSettings::SetInitialProjectDirectory(const String& folder) {
    WriteProfileString(kGeneral, "InitialProjectDirectory", folder);
}

String CAppSettings::GetInitialDirectory(const String& section, const String& defaultValue) const {
    const String folder = GetProjectProfileString(section, "InitialDirectory", defaultValue);
    return folder.isEmpty() ? GetInitialProjectDirectory() : folder;
}

void CAppSettings::SetInitialDirectory(const String& section, const String& folder) {
    WriteProjectProfileString(section, "InitialDirectory", folder);
}

void CAppSettings::SetShowProblemGuide(bool show) {
    WriteProfileInt(kGeneral, "ShowProblemGuide", show ? 1 : 0);
}

bool CAppSettings::UseOldDVDModule(bool featureOn) const {
    return !featureOn || GetProfileInt(kGeneral, "UseOldDVDModule", 0) != 0;
}

void CAppSettings::SetUseOldDVDModule(bool featureOn, bool useOld) {
    if (featureOn) {
        WriteProfileInt(kGeneral, "UseOldDVDModule", useOld ? 1 : 0);
    }
}

bool CAppSettings::ConfirmRemoveEntries(int32_t n, const AskFunction& ask) {
    constexpr int32_t kRememberedYes = 1;
    constexpr int32_t kRememberedNo = 2;
    const String valueName = String("NeverAskDelete_") + String::fromInt(n);
    const int32_t remembered = GetProfileInt(kGeneral, valueName, 0);
    bool yes = false;
    if (remembered == kRememberedYes) {
        yes = true;
    } else if (remembered != kRememberedNo && ask) {
        const Answer answer = ask(vanto::lookupText("CKelvadApp.Remove.Entries", "entries"));
        yes = answer.yes;
        WriteProfileInt(kGeneral, valueName,
                        answer.dontAskAgain ? (yes ? kRememberedYes : kRememberedNo) : 0);
    }
    // Only a yes is remembered.
    if (!yes) {
        WriteProfileInt(kGeneral, valueName, 0);
    }
    return yes;
}
