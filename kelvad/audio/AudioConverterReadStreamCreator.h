#pragma once
// The read-stream creator of an MP3/WMA disc's project volume: makes the converting read stream
// of every file the engine asks for and, as the volume's name converter, gives converted files
// the extension of the output format.

#include <atomic>
#include <cstdint>
#include <memory>

#include "kelvad/audio/AudioConverterReadStream.h"
#include "vorx/NameConverter.h"
#include "vorx/Populate.h"

// Answers ids 0 and 47 with its read-stream creator, 29 with its name converter (both views on
// one object, one interlocked count: the engine may release it on its own threads). Holds the
// services (with the engine manager) as long as it lives; the settings are the caller's and
// outlive it. The name converter's key and kind are not used.
class CAudioConverterReadStreamCreator final : public vorx::IReadStreamCreator,
                                               public vorx::INameConverter {
public:
    CAudioConverterReadStreamCreator(std::shared_ptr<const SAudioConversionServices> services,
                                     vorx::IMultiFormatSettings& settings);

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    // The converting stream of the file text names; none when the manager cannot locate it or
    // the stream cannot be set up (then reported to the settings). Throws what the stream's
    // Prepare throws (CAudioConverterException 1 and 7).
    vorx::IReadStream* CreateReadStream(vorx::IString* text, int32_t option) override;

    // The converted name (convertedFileName) in the engine's narrow form, without terminator.
    int32_t GetNameLength(const void* key, vorx::IString* name, int32_t kind) override;
    bool WriteName(const void* key, void* buffer, vorx::IString* name, int32_t kind) override;
    // The converted name as a text object of its own (terminated): made from the wide name, so
    // that no character outside the narrow code page is lost on the way.
    vorx::IString* GetNameString(const void* key, vorx::IString* name, int32_t kind) override;

private:
    ~CAudioConverterReadStreamCreator();
    // The converted name as an engine text (a reference), none for no name.
    vorx::Ref<vorx::IString> convertedText(vorx::IString* name);

    std::atomic<int32_t> m_count{1};
    const std::shared_ptr<const SAudioConversionServices> m_services;
    vorx::IMultiFormatSettings& m_settings;
};
