#pragma once
// The converting read stream of an MP3/WMA disc: the engine reads a file of the compilation
// through it, and it delivers either the file unchanged or the bytes of a CD-audio stream
// converter that encodes the file's CD audio to the settings' output format.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "kelvad/audio/CDAudioStreamConverter.h"
#include "kelvad/support/TempFileContainer.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/MultiFormatSettings.h"
#include "vorx/Populate.h"
#include "vorx/SoundStream.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

// The four converter makers, by output kind and settings variant. The application takes
// defaultConverterMakers(); tests hand in converters of their own.
struct SConverterMakers {
    std::function<vorx::Ref<ICDAudioStreamConverter>(const SConverterServices&, vorx::IReadStream*,
                                                     double seconds)>
        mp3;
    std::function<vorx::Ref<ICDAudioStreamConverter>(const SConverterServices&, vorx::IReadStream*,
                                                     const std::u16string& identity)>
        wma;
    std::function<vorx::Ref<ICDAudioStreamConverter>(const SConverterServices&, vorx::IReadStream*,
                                                     const std::u16string& identity,
                                                     std::uint32_t lengthMs)>
        mp3Ex;
    std::function<vorx::Ref<ICDAudioStreamConverter>(const SConverterServices&, vorx::IReadStream*,
                                                     const std::u16string& identity,
                                                     std::uint32_t lengthMs)>
        wmaEx;
};

// The makers of kelvad/audio/CDAudioStreamConverter.h.
SConverterMakers defaultConverterMakers();

// The manager's own media-source information (GetMediaSourceInfo seen as IMediaSourceInfo).
vorx::Ref<vorx::IMediaSourceInfo> mediaSourceInfoOf(vorx::IManager* manager, vorx::IString* url);

// What every converting stream of a run uses besides its source and the settings: the engine
// manager (the plain streams of files, local paths), the application's media information and
// source of CD-audio streams, what the converters need and the makers. One object
// per run, shared by the creator and the converting populator; read only.
struct SAudioConversionServices {
    vorx::Ref<vorx::IManager> manager;
    // What the engine knows of the audio source a locator text names (its playing time among
    // it), with the caller's reference; none when it is no audio source it knows.
    std::function<vorx::Ref<vorx::IMediaSourceInfo>(vorx::IString* url)> mediaInfo;
    // The CD audio (44100 Hz, 2 channels, 16 bit) of the source a locator text names, with the
    // caller's reference; none when it cannot be decoded.
    std::function<vorx::Ref<vorx::IReadStream>(vorx::IString* url, std::int32_t option)>
        openCDAudio;
    SConverterServices converter;
    SConverterMakers makers;
};

// Shortest source a converter is set up for: 0.1 s (100 ms in the extended variant).
inline constexpr double kMinimumConvertedSeconds = 0.1;
inline constexpr std::uint32_t kMinimumConvertedMs = 100;

// A converting read stream over the engine's locator of a source file. Answers ids 0, 12 and
// 163 with its read stream, 31 with the source's locator (both views on one object, one
// interlocked count). Every read-stream operation goes to the target (one Read call is one Read
// of the target: up to length bytes), every locator operation to the source. Prepared once; it
// never changes its target. Reading runs on whichever thread the engine reads with.
class CAudioConverterReadStream final : public vorx::IReadStream, public vorx::IReadStreamLocator {
public:
    // Takes a reference to source.
    explicit CAudioConverterReadStream(vorx::IReadStreamLocator* source);

    int32_t AddRef() override;
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override;

    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override;
    bool HasFailed() override;
    uint64_t GetPosition() override;
    bool ReadExact(void* buffer, uint32_t length) override;
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override;
    bool Rewind() override;

    vorx::IString* GetSourceText() override;
    uint64_t GetSize(vorx::IReadStreamCreator* creator) override;

    // Sets the target up: the plain file when the settings convert nothing for it, otherwise a
    // converter of the output kind. Answers 0 when the stream can be read, or the code (2 to 6,
    // AudioConverterCode) it handed to the settings' problem files. Throws
    // CAudioConverterException 1 without settings or without a source text, 7 when the
    // converter reports the user's cancel. feedback (may be none) goes to the converter; option
    // to the calls that open the source.
    std::int32_t Prepare(const SAudioConversionServices& services,
                         vorx::IMultiFormatSettings* settings, vorx::IInterface* feedback,
                         std::int32_t option);

    // True once Prepare made a converter the target.
    bool IsConverting() const { return m_converting; }

private:
    ~CAudioConverterReadStream();
    // The stream's failure path: report code for path and answer it.
    static std::int32_t fail(vorx::IMultiFormatSettings* settings, const std::u16string& path,
                             std::int32_t code);

    std::atomic<int32_t> m_count{1};
    vorx::Ref<vorx::IReadStream> m_target;
    vorx::Ref<vorx::IReadStreamLocator> m_source;
    bool m_converting = false;
};

// A prepared converting stream over source (its read-stream view, one reference for the
// caller); none when Prepare answered a failure code (the stream is gone then). The exceptions
// of Prepare pass through after the stream is released.
vorx::Ref<vorx::IReadStream> createConvertingStream(const SAudioConversionServices& services,
                                                    vorx::IMultiFormatSettings* settings,
                                                    vorx::IReadStreamLocator* source,
                                                    vorx::IInterface* feedback,
                                                    std::int32_t option);

// The name a file gets on the disc: with conversion enabled and a name the settings convert
// (NeedsConversion), the part from the last "." of the file name on (nothing when it has no
// ".") becomes the output extension; every other name stays as it is.
std::u16string convertedFileName(vorx::IMultiFormatSettings& settings, const std::u16string& name);
