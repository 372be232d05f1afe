/*
 * Opens converting streams for the files the engine asks for and answers what those files are
 * called on the disc. Streams and names draw on the same settings object, so a name's extension
 * follows the format the stream delivers. The three name calls share one conversion step and keep
 * nothing between calls; the engine's text is converted afresh each time.
 */
#include "kelvad/audio/AudioConverterReadStreamCreator.h"

#include <cstring>
#include <string>

#include "vorx/Objects.h"

using vorx::Ref;

CAudioConverterReadStreamCreator::CAudioConverterReadStreamCreator(
    std::shared_ptr<const SAudioConversionServices> services, vorx::IMultiFormatSettings& settings)
    : m_services(std::move(services)), m_settings(settings) {}

CAudioConverterReadStreamCreator::~CAudioConverterReadStreamCreator() = default;

int32_t CAudioConverterReadStreamCreator::AddRef() {
    return m_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t CAudioConverterReadStreamCreator::Release() {
    // Release order makes this holder's writes visible to the thread that drops the last reference
    // and deletes. The result stays in a local because no member may be touched after the delete.
    const int32_t left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool CAudioConverterReadStreamCreator::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdReadStreamCreator) {
        *out = static_cast<vorx::IReadStreamCreator*>(this);
    } else if (id == vorx::kIdNameConverter) {
        *out = static_cast<vorx::INameConverter*>(this);
    } else {
        return false;
    }
    AddRef();
    return true;
}

vorx::IReadStream* CAudioConverterReadStreamCreator::CreateReadStream(vorx::IString* text,
                                                                      int32_t option) {
    vorx::IManager* const manager = m_services->manager.get();
    const auto source = manager && text
                            ? Ref<vorx::IReadStreamLocator>::adopt(manager->CreateSourceNode(text))
                            : Ref<vorx::IReadStreamLocator>();
    if (!source) {
        return nullptr;
    }
    // No feedback object is passed on, and detach hands the stream's one reference to the caller.
    return createConvertingStream(*m_services, &m_settings, source.get(), nullptr, option).detach();
}

Ref<vorx::IString> CAudioConverterReadStreamCreator::convertedText(vorx::IString* name) {
    const char16_t* wide = name ? name->GetWideText() : nullptr;
    if (!wide) {
        return {};
    }
    // With conversion off the caller gets the same text object with one more reference, not a
    // copy.
    if (!m_settings.IsConversionEnabled()) {
        return Ref<vorx::IString>::share(name);
    }
    const std::u16string converted = convertedFileName(m_settings, wide);
    return Ref<vorx::IString>::adopt(
        vorx::makeWideText(converted.c_str(), static_cast<int32_t>(converted.size())));
}

int32_t CAudioConverterReadStreamCreator::GetNameLength(const void*, vorx::IString* name, int32_t) {
    const auto text = convertedText(name);
    const char* narrow = text ? text->GetText() : nullptr;
    // Counts bytes, not characters; -1 means no name, which keeps it apart from an empty name's 0.
    return narrow ? static_cast<int32_t>(std::strlen(narrow)) : -1;
}

// The buffer's size is not passed, so it must hold at least what GetNameLength gave for the same
// name under unchanged settings: 8 bytes for "song.mp3".
bool CAudioConverterReadStreamCreator::WriteName(const void*, void* buffer, vorx::IString* name,
                                                 int32_t) {
    const auto text = convertedText(name);
    const char* narrow = text ? text->GetText() : nullptr;
    if (!narrow || !buffer) {
        return false;
    }
    std::memcpy(buffer, narrow, std::strlen(narrow));
    return true;
}

vorx::IString* CAudioConverterReadStreamCreator::GetNameString(const void*, vorx::IString* name,
                                                               int32_t) {
    return convertedText(name).detach();
}
