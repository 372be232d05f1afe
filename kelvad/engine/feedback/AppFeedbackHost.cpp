/*
 * Answers the questions of the feedback sink and the message texts by passing them on to the
 * engine, the registry, the application services or the text tables. Engine functions are looked
 * up by exported name at the moment of the call, and the manager is fetched anew for each message
 * operation. Where a source is missing, the answer is a neutral one, such as false, an empty text,
 * the unchanged input or the caller's default. The profile values go through sectionPath(), which
 * puts them below the application's own key, and are written as eight bytes, lowest first, under
 * the current user.
 */
#include "kelvad/engine/feedback/AppFeedbackHost.h"

#include <wx/numformatter.h>

#include <cctype>
#include <optional>

#include "kelvad/engine/feedback/MessageTextSupport.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/ProblemGuide.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/String.h"
#include "vanto/win32/Registry.h"
#include "vorx/DiscTypes.h"
#include "vorx/EntryPoints.h"

namespace {

using GetManEntry = vorx::IManager* (*)();
using XmlEntry = vorx::IInterface* (*)(int32_t, vorx::IProperties*);
using SpeedEntry = double (*)(double, int32_t);

// The cast is unchecked: T must match the signature and calling convention of the exported
// function. Callers test the result for null before they call it.
template <class T>
T entryPoint(const char* name) {
    return reinterpret_cast<T>(vorx::findExportedName(vorx::exportedNames(), name));
}

// The key of a section below the application's key; none without an application.
std::optional<vanto::win32::RegistryPath> sectionPath(const std::u16string& section) {
    IAppServices* services = getAppServices();
    if (services == nullptr) {
        return std::nullopt;
    }
    vanto::win32::RegistryPath path =
        vanto::win32::splitRegistryPath(vanto::String::copyOf(services->GetRegistryKey().c_str()));
    // The section may have several levels of its own, which are appended in order: a key with the
    // levels A, B and a section with C, D give A, B, C, D.
    for (const vanto::String& level :
         vanto::win32::splitRegistryPath(vanto::String::copyOf(section.c_str()))) {
        path.push_back(level);
    }
    return path;
}

}  // namespace

vorx::Ref<vorx::IManager> CAppFeedbackHost::GetEngineManager() {
    const auto getMan = entryPoint<GetManEntry>("VORX_GetMan");
    return getMan != nullptr ? vorx::Ref<vorx::IManager>::adopt(getMan())
                             : vorx::Ref<vorx::IManager>();
}

bool CAppFeedbackHost::IsErrorMessage(int32_t id) {
    const vorx::Ref<vorx::IManager> manager = GetEngineManager();
    return manager && manager->IsErrorMessage(id);
}

bool CAppFeedbackHost::IsInfoMessage(int32_t id) {
    const vorx::Ref<vorx::IManager> manager = GetEngineManager();
    return manager && manager->IsInfoMessage(id);
}

bool CAppFeedbackHost::IsDebugMessage(int32_t id) {
    const vorx::Ref<vorx::IManager> manager = GetEngineManager();
    return manager && manager->IsDebugMessage(id);
}

std::u16string CAppFeedbackHost::GetMessageText(int32_t id, vorx::IProperties* values) {
    const vorx::Ref<vorx::IManager> manager = GetEngineManager();
    return manager ? wideText(vorx::Ref<vorx::IString>::adopt(manager->GetMessageText(id, values)))
                   : std::u16string();
}

std::u16string CAppFeedbackHost::FormatMessageText(const std::u16string& text,
                                                   vorx::IProperties* values) {
    const vorx::Ref<vorx::IManager> manager = GetEngineManager();
    // The text comes back with its placeholders unfilled here, as it also does when the engine
    // returns no string, so the caller has something to show in both cases.
    if (!manager) {
        return text;
    }
    const auto string = vorx::Ref<vorx::IString>::adopt(manager->CreateString(text.c_str(), -1));
    const auto filled =
        vorx::Ref<vorx::IString>::adopt(manager->FormatMessageText(string.get(), values));
    return filled ? wideText(filled) : text;
}

std::u16string CAppFeedbackHost::ExpandString(const std::u16string& text, int32_t flags) {
    return expandString(text, flags);
}

std::u16string CAppFeedbackHost::FormatNumber(int64_t value) {
    const wxString text = wxNumberFormatter::ToString(static_cast<wxLongLong_t>(value),
                                                      wxNumberFormatter::Style_WithThousandsSep);
    std::u16string out;
    for (const wxUniChar c : text) {
        out += static_cast<char16_t>(c.GetValue());
    }
    return out;
}

std::u16string CAppFeedbackHost::GetDiscTypeName(int32_t discType) {
    // Only numbers from 0 to kDiscTypeCount - 1 may reach discTypeName(). The -1 that the message
    // texts use for a missing disc type ends here as "unknown disc".
    if (discType < 0 || discType >= vorx::kDiscTypeCount) {
        return localized(u"disctype.unknown", u"unknown disc");
    }
    const std::string name = vorx::discTypeName(discType);
    // "DVD+R DL" is "disctype.dvd+r_dl".
    std::u16string key = u"disctype.";
    for (const char c : name) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        key += c == ' ' ? u'_' : static_cast<char16_t>(std::tolower(static_cast<unsigned char>(c)));
    }
    return localized(key, asciiText(name));
}

double CAppFeedbackHost::KBSSpeedToXSpeed(int32_t discType, double speedKBs) {
    // The entry point takes the speed first and the disc type second, the reverse of this method's
    // parameters.
    const auto convert = entryPoint<SpeedEntry>("VORX_KBSSpeedToXSpeed");
    return convert != nullptr ? convert(speedKBs, discType) : 0.0;
}

int64_t CAppFeedbackHost::GetProfileInt64(const std::u16string& section, const std::u16string& name,
                                          int64_t defaultValue) {
    const std::optional<vanto::win32::RegistryPath> path = sectionPath(section);
    if (!path) {
        return defaultValue;
    }
    try {
        const auto value = vanto::globalObject<vanto::win32::CRegistry>()->queryValue(
            vanto::win32::RegistryRoot::kCurrentUser, *path, vanto::String::copyOf(name.c_str()));
        // The size is checked but not the registry type, so a four-byte value is accepted as well.
        // More than eight bytes would shift past the 64 bits of the result.
        if (!value || value->data.size() > 8) {
            return defaultValue;
        }
        uint64_t number = 0;
        // Lowest byte first: the bytes 2C 01 give 0x012C, or 300. Shorter data is filled up with
        // zero bits, so four bytes of FF read as 4294967295 and not as -1, and empty data reads as
        // 0 rather than as the default.
        for (size_t i = 0; i < value->data.size(); ++i) {
            number |= uint64_t{value->data[i]} << (8 * i);
        }
        return static_cast<int64_t>(number);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

bool CAppFeedbackHost::WriteProfileInt64(const std::u16string& section, const std::u16string& name,
                                         int64_t value) {
    const std::optional<vanto::win32::RegistryPath> path = sectionPath(section);
    if (!path) {
        return false;
    }
    vanto::win32::RegistryValue stored{vanto::win32::kRegQword, std::vector<uint8_t>(8)};
    for (size_t i = 0; i < 8; ++i) {
        // The value is shifted as unsigned, so a negative one keeps its bit pattern: -1 is stored
        // as eight bytes FF, which GetProfileInt64() reads back as -1.
        stored.data[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
    try {
        vanto::globalObject<vanto::win32::CRegistry>()->setValue(
            vanto::win32::RegistryRoot::kCurrentUser, *path, vanto::String::copyOf(name.c_str()),
            stored);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

vorx::Ref<vorx::IString> CAppFeedbackHost::GetXmlFromMessageId(int32_t id,
                                                               vorx::IProperties* values) {
    const auto record = entryPoint<XmlEntry>("VORX_GetXMLFromMessageID");
    if (record == nullptr) {
        return {};
    }
    // `object` holds the record while its string interface is asked for; the string is returned
    // under a reference of its own.
    const auto object = vorx::Ref<vorx::IInterface>::adopt(record(id, values));
    return vorx::query<vorx::IString>(object.get(), vorx::kIdString);
}

int32_t CAppFeedbackHost::GetProblemNumber(int32_t, int32_t id, vorx::IProperties* values) {
    // The first parameter is not used; the id and the values alone select the problem.
    return CProblemGuide::MatchEngineError(id, values);
}

CSessionReport* CAppFeedbackHost::GetSessionReport() {
    IAppServices* services = getAppServices();
    // Null without registered services, so callers must test the pointer, as CFeedback_Impl does
    // before it adds its speeds.
    return services != nullptr ? services->GetSessionReport() : nullptr;
}
