#include "kelvad/status/EngineFormatList.h"

#include "kelvad/enginetexts/EngineTexts.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Text.h"

namespace {

vanto::String stringOf(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str());
}

}  // namespace

namespace engineformats {

std::u16string adoptText(vorx::IString* text) {
    const auto held = vorx::Ref<vorx::IString>::adopt(text);
    return engineTextOf(held.get());
}

std::vector<std::u16string> extensionsOf(vorx::IFileFormat& format) {
    std::vector<std::u16string> extensions;
    const auto list = vorx::Ref<vorx::IEnum>::adopt(format.EnumExtensions());
    while (list && list->HasMore()) {
        const auto text = vorx::Ref<vorx::IString>::adopt(
            static_cast<vorx::IString*>(list->Next(vorx::kIdString)));
        if (text) {
            extensions.push_back(engineTextOf(text.get()));
        }
    }
    return extensions;
}

}  // namespace engineformats

CEngineFormatList::CEngineFormatList(vorx::Ref<vorx::IEnum> formats)
    : m_formats(std::move(formats)) {}

std::optional<kelvat::SEngineFileFormat> CEngineFormatList::Next() {
    while (m_formats && m_formats->HasMore()) {
        const auto format = vorx::Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(m_formats->Next(vorx::kIdFileFormat)));
        if (!format) {
            continue;
        }
        kelvat::SEngineFileFormat entry;
        entry.identifier = stringOf(engineformats::adoptText(format->GetIdentifier()));
        entry.name = stringOf(engineformats::adoptText(format->GetName()));
        for (const std::u16string& extension : engineformats::extensionsOf(*format)) {
            entry.extensions.push_back(stringOf(extension));
        }
        return entry;
    }
    return std::nullopt;
}

void CEngineFormatList::Rewind() {
    if (m_formats) {
        m_formats->Reset();
    }
}
