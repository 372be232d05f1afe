/*
 * Presents a source locator as a stream whose bytes come either from the engine's plain stream or
 * from an MP3 or WMA converter. createConvertingStream makes the object and calls Prepare, which
 * chooses the target; the read methods then forward to it, and act as an ended, failed stream
 * while there is none. Prepare puts trouble with a file on the settings' problem list and returns
 * its code, but throws when settings or locator text are missing or the user cancels.
 * convertedFileName asks the settings the same two questions as Prepare, so name and content
 * follow one decision.
 */
#include "kelvad/audio/AudioConverterReadStream.h"

#include "filetag/FileTagFactory.h"
#include "kelvad/audio/AudioConverterException.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vorx/SoundStream.h"

using vorx::Ref;

namespace {

// Copies the text, so the result outlives the string object; a null object or null text gives an
// empty string.
std::u16string wideOf(vorx::IString* text) {
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide) : std::u16string();
}

// What the settings and the problem list see of a source: its local path, or the locator text
// when it names no local file.
std::u16string pathOf(vorx::IManager* manager, vorx::IString* url) {
    // Without a manager, or when it knows no local path, the locator text is used. adopt takes
    // over the reference the call returned, so it is released here.
    if (manager) {
        if (const auto local = Ref<vorx::IString>::adopt(manager->GetLocalPathText(url))) {
            return wideOf(local.get());
        }
    }
    return wideOf(url);
}

// The tags of a local file as the converters write them; empty when it has none or the tag
// cannot be read.
CTagMap tagsOf(const std::u16string& localPath) {
    CTagMap tags;
    // Only an absolute path counts as a local file. pathOf may also have handed over a locator
    // text, and that ends here without tags.
    if (localPath.empty() || localPath.front() != u'/') {
        return tags;
    }
    // A getter can throw after some tags are already stored. The handler clears the map, so the
    // result is either what the whole tag gave or nothing.
    try {
        const vanto::P<filetag::IFileTag> tag =
            vanto::globalObject<filetag::CFileTagFactory>()->createFileTag(vanto::uriOfNativePath(
                vanto::String(localPath.c_str(), static_cast<std::int32_t>(localPath.size()))));
        if (!tag) {
            return tags;
        }
        // Empty values are not stored, so a key in the map always has a text.
        const auto put = [&tags](const char16_t* key, const vanto::String& value) {
            if (!value.isEmpty()) {
                tags[key] = value.toStdU16String();
            }
        };
        put(u"title", tag->getTitle());
        put(u"artist", tag->getArtist());
        put(u"albumtitle", tag->getAlbumTitle());
        put(u"albumartist", tag->getAlbumArtist());
        put(u"tracknumber", tag->getTrackNumber());
        put(u"date", tag->getDate());
        put(u"genre", tag->getGenre());
        put(u"description", tag->getDescription());
    } catch (const vanto::CException&) {
        // A file whose tag cannot be read is converted without tags.
        tags.clear();
    }
    return tags;
}

}  // namespace

// The general interface is held only for the length of the call; the caller gets the reference the
// query made.
vorx::Ref<vorx::IMediaSourceInfo> mediaSourceInfoOf(vorx::IManager* manager, vorx::IString* url) {
    if (!manager || !url) {
        return {};
    }
    const auto info = Ref<vorx::IInterface>::adopt(manager->GetMediaSourceInfo(url));
    return vorx::query<vorx::IMediaSourceInfo>(info.get(), vorx::kIdMediaSourceInfo);
}

// share adds a reference, so the caller keeps its own and the locator lives as long as this
// stream.
CAudioConverterReadStream::CAudioConverterReadStream(vorx::IReadStreamLocator* source)
    : m_source(Ref<vorx::IReadStreamLocator>::share(source)) {}

CAudioConverterReadStream::~CAudioConverterReadStream() = default;

int32_t CAudioConverterReadStream::AddRef() {
    return m_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The acquire-release order lets the thread that deletes the object see what other threads wrote
// before they let go. The count is kept in a local because the member is gone after the delete.
int32_t CAudioConverterReadStream::Release() {
    const int32_t left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

// The object has two interface bases at different addresses, so each id needs its own cast. The
// general interface id is answered through IReadStream, which keeps that pointer the same for
// every query. An unknown id leaves *out untouched and adds no reference.
bool CAudioConverterReadStream::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdReadStream || id == vorx::kIdReadStreamBase) {
        *out = static_cast<vorx::IReadStream*>(this);
    } else if (id == vorx::kIdReadStreamLocator) {
        *out = static_cast<vorx::IReadStreamLocator*>(this);
    } else {
        return false;
    }
    AddRef();
    return true;
}

uint32_t CAudioConverterReadStream::Read(void* buffer, uint32_t length) {
    return m_target ? m_target->Read(buffer, length) : 0;
}

// True without a target, so a loop that reads until the end stops at once.
bool CAudioConverterReadStream::IsEnd() {
    return !m_target || m_target->IsEnd();
}

bool CAudioConverterReadStream::HasFailed() {
    return !m_target || m_target->HasFailed();
}

uint64_t CAudioConverterReadStream::GetPosition() {
    return m_target ? m_target->GetPosition() : 0;
}

bool CAudioConverterReadStream::ReadExact(void* buffer, uint32_t length) {
    return m_target && m_target->ReadExact(buffer, length);
}

bool CAudioConverterReadStream::Skip(uint32_t length) {
    return m_target && m_target->Skip(length);
}

uint64_t CAudioConverterReadStream::GetSize() {
    return m_target ? m_target->GetSize() : 0;
}

bool CAudioConverterReadStream::Rewind() {
    return m_target && m_target->Rewind();
}

// Passes the source's answer on unchanged. The caller owns the reference, as Prepare shows by
// adopting it.
vorx::IString* CAudioConverterReadStream::GetSourceText() {
    return m_source ? m_source->GetSourceText() : nullptr;
}

// The size of the unconverted source; the overload without an argument gives the size of the
// target stream.
uint64_t CAudioConverterReadStream::GetSize(vorx::IReadStreamCreator* creator) {
    return m_source ? m_source->GetSize(creator) : 0;
}

// Returns the code it was given, so Prepare can record the file and leave in one statement.
std::int32_t CAudioConverterReadStream::fail(vorx::IMultiFormatSettings* settings,
                                             const std::u16string& path, std::int32_t code) {
    settings->AddProblemFile(path, code);
    return code;
}

// Returns 0 when the stream is ready and otherwise the code also put on the problem list. The
// checks run in the order playing time, CD audio stream, encoder, Init, so the first obstacle
// decides the code.
std::int32_t CAudioConverterReadStream::Prepare(const SAudioConversionServices& services,
                                                vorx::IMultiFormatSettings* settings,
                                                vorx::IInterface* feedback, std::int32_t option) {
    // Without settings there is no problem list to record in, so this can only be thrown.
    if (!settings) {
        throw CAudioConverterException(kAudioConverterUnknown);
    }
    const auto url =
        m_source ? Ref<vorx::IString>::adopt(m_source->GetSourceText()) : Ref<vorx::IString>();
    if (!url) {
        throw CAudioConverterException(kAudioConverterUnknown);
    }
    vorx::IManager* const manager = services.manager.get();
    const std::u16string path = pathOf(manager, url.get());
    // Not null for the extended settings. They decide below how the length is checked, which
    // makers are used, and whether normalizing and progress are available.
    auto* const extended = dynamic_cast<vorx::IMultiFormatSettingsEx*>(settings);

    if (!settings->IsConversionEnabled() || !settings->NeedsConversion(path)) {
        // Pass-through: the engine's plain stream of the file.
        m_target = manager ? Ref<vorx::IReadStream>::adopt(
                                 manager->OpenReadStream(url.get(), option, 0, 0, 0, 0))
                           : Ref<vorx::IReadStream>();
        // A missing manager ends here as well, because it leaves the target empty.
        return m_target ? 0 : fail(settings, path, kAudioConverterDecoderNotFound);
    }

    const auto info =
        services.mediaInfo ? services.mediaInfo(url.get()) : Ref<vorx::IMediaSourceInfo>();
    if (!info) {
        return fail(settings, path, kAudioConverterDecoderNotFound);
    }
    const double seconds = info->GetPlayingTime();
    std::uint32_t lengthMs = 0;
    if (extended) {
        // Whole milliseconds, compared unsigned: a negative or absurd time is not converted.
        const double ms = seconds * 1000.0;
        // The range is tested before the cast, since casting a double that does not fit is
        // undefined. 2.5 seconds give 2500; 5,000,000 seconds would be 5,000,000,000 ms, more than
        // 32 bits hold, and become 0.
        lengthMs = ms > 0.0 && ms < 4294967295.0 ? static_cast<std::uint32_t>(ms) : 0;
        if (lengthMs < kMinimumConvertedMs) {
            return fail(settings, path, kAudioConverterDecoderNotFound);
        }
    } else if (!(seconds >= kMinimumConvertedSeconds)) {
        // The condition is written as a negated comparison so that a time that is not a number is
        // refused too; "seconds < minimum" would be false for it.
        return fail(settings, path, kAudioConverterDecoderNotFound);
    }

    const auto cd =
        services.openCDAudio ? services.openCDAudio(url.get(), option) : Ref<vorx::IReadStream>();
    if (!cd) {
        return fail(settings, path, kAudioConverterCDAudioStreamNotFound);
    }

    // The converters are given the locator text, not the local path used for the problem list.
    const std::u16string identity = wideOf(url.get());
    const SConverterMakers& makers = services.makers;
    Ref<ICDAudioStreamConverter> converter;
    // The maker must fit both the file type and the kind of settings; one kind never falls back to
    // the other's maker. A maker that is not set, or another file type, leaves the converter empty
    // and ends in EncoderNotFound.
    switch (settings->GetFileType()) {
        case vorx::kMultiFormatMp3:
            if (extended && makers.mp3Ex) {
                converter = makers.mp3Ex(services.converter, cd.get(), identity, lengthMs);
            } else if (!extended && makers.mp3) {
                converter = makers.mp3(services.converter, cd.get(), seconds);
            }
            break;
        case vorx::kMultiFormatWma:
            if (extended && makers.wmaEx) {
                converter = makers.wmaEx(services.converter, cd.get(), identity, lengthMs);
            } else if (!extended && makers.wma) {
                converter = makers.wma(services.converter, cd.get(), identity);
            }
            break;
        default:
            break;
    }
    if (!converter) {
        return fail(settings, path, kAudioConverterEncoderNotFound);
    }
    // The converter goes with the stream from here on, whatever Init answers.
    m_target = converter;
    // Set only on this way; the pass-through has returned before.
    m_converting = true;
    const auto init =
        vorx::query<ICDAudioStreamConverter>(converter.get(), kIdCDAudioStreamConverter);
    if (!init) {
        return fail(settings, path, kAudioConverterEncoderWrongFormat);
    }

    // A local map: the pointer given to Init is valid only until Prepare returns.
    const CTagMap tags = tagsOf(path);
    // Init gets -1.0 when no normalizing is wanted, which is so for plain settings and for mode 0.
    double normalize = -1.0;
    vorx::IProgressHandler* progress = nullptr;
    if (extended) {
        if (extended->GetNormalizeMode() != 0) {
            normalize = extended->GetNormalizeValue();
        }
        // The extended settings serve as the progress handler themselves; plain settings leave it
        // null.
        progress = extended;
    }
    const std::int32_t result = init->Init(
        settings->GetConversionMode(), settings->GetSampleRate(), settings->GetChannels(), false,
        0.0, settings->GetBitrate(), normalize, &tags, feedback, progress);
    if (result == kConverterReady) {
        return 0;
    }
    // A cancel is thrown and not passed to fail, so the file does not land on the problem list.
    if (result == kConverterCancelled) {
        throw CAudioConverterException(kAudioConverterCancelledByUser);
    }
    return fail(settings, path, kAudioConverterConversionFailed);
}

vorx::Ref<vorx::IReadStream> createConvertingStream(const SAudioConversionServices& services,
                                                    vorx::IMultiFormatSettings* settings,
                                                    vorx::IReadStreamLocator* source,
                                                    vorx::IInterface* feedback,
                                                    std::int32_t option) {
    // The reference of construction goes to the holder: a throw or a failure releases it.
    const auto stream =
        Ref<CAudioConverterReadStream>::adopt(new CAudioConverterReadStream(source));
    if (stream->Prepare(services, settings, feedback, option) != 0) {
        return {};
    }
    // share adds the caller's reference before the local holder drops its own, so the stream
    // survives the return. The cast picks one of the two interface bases.
    return Ref<vorx::IReadStream>::share(static_cast<vorx::IReadStream*>(stream.get()));
}

// Replaces the extension of a file that will be converted; another name comes back unchanged.
std::u16string convertedFileName(vorx::IMultiFormatSettings& settings, const std::u16string& name) {
    if (!settings.IsConversionEnabled() || !settings.NeedsConversion(name)) {
        return name;
    }
    const size_t fileStart = name.find_last_of(u"/\\");
    const size_t dot = name.find_last_of(u'.');
    // A dot counts only behind the last separator. In "/music/a.b/track" the dot is at 8 and the
    // separator at 10, so nothing is cut and the new extension is appended.
    const bool hasExtension =
        dot != std::u16string::npos && (fileStart == std::u16string::npos || dot > fileStart);
    // The cut removes the dot as well, so it has to come with the text from GetExtension.
    return (hasExtension ? name.substr(0, dot) : name) +
           settings.GetExtension(settings.GetFileType());
}
