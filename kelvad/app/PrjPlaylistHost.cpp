/*
 * Passes the audio-CD playlist's requests on to the application, the engine's entry points, the
 * equalizer presets and the file-tag factory. It holds nothing but the reference to the
 * application, which must outlive it, and looks up engine entries anew on each call. An entry that
 * is not bound gives an empty reference, so callers must test what they get.
 */
#include "kelvad/app/PrjPlaylistHost.h"

#include "filetag/FileTag.h"
#include "filetag/FileTagFactory.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/EqualizerPresets.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "vanto/core/URI.h"

vorx::Ref<vorx::IInterface> CAppPrjPlaylistHost::MakeEngineUrl(const std::u16string& source) {
    return m_app.MakeEngineString(source);
}

std::u16string CAppPrjPlaylistHost::EngineUrlText(const std::u16string& text) {
    return engineUrlText(text);
}

vorx::Ref<vorx::IMediaSourceInfo> CAppPrjPlaylistHost::GetMediaInfo(vorx::IInterface* url) {
    const auto entry = m_app.GetEngine().Entries().Audio_GetMediaSourceInfo;
    if (!entry || !url) {
        return {};
    }
    // The entry returns a general interface; adopting it lets the reference go on return, while
    // the caller gets the typed one.
    const auto info = vorx::Ref<vorx::IInterface>::adopt(entry(url, 0));
    return vorx::query<vorx::IMediaSourceInfo>(info.get(), vorx::kIdMediaSourceInfo);
}

vorx::Ref<vorx::IAudioFilter> CAppPrjPlaylistHost::CreateAudioFilter(const char* kind,
                                                                     std::int32_t id) {
    const auto entry = m_app.GetEngine().Entries().Audio_CreateTrackFilter;
    if (!entry) {
        return {};
    }
    const auto filter = vorx::Ref<vorx::IInterface>::adopt(entry(kind, id));
    return vorx::query<vorx::IAudioFilter>(filter.get(), vorx::kIdAudioFilter);
}

// An unknown preset is no error: the data keeps the number asked for and only the name falls back
// to the one for no preset.
vanto::P<CEqualizerData> CAppPrjPlaylistHost::MakeEqualizerData(std::int32_t preset) {
    for (const equalizer::SPreset& known : equalizer::presets()) {
        if (known.number == preset) {
            return vanto::newObject<CEqualizerData>(preset, equalizer::presetName(known));
        }
    }
    return vanto::newObject<CEqualizerData>(preset, equalizer::noPresetName());
}

vorx::Ref<vorx::ISoundStream> CAppPrjPlaylistHost::CreateSoundStream(vorx::IInterface* url) {
    // The stream is asked for in this fixed format whatever the source holds. The record is local
    // and valid only during the call.
    const vorx::SoundFormatRecord cdAudio{2, 2, 44100};
    return m_app.CreateConstFormatSoundStream(url, &cdAudio);
}

bool CAppPrjPlaylistHost::IsFeatureEnabled(std::uint32_t feature) {
    return m_app.IsFeatureEnabled(feature);
}

// Sets title and artist only from fields the tag supports. Without a tag or a field the caller's
// text stays as it was, so it should hold a sensible value beforehand.
void CAppPrjPlaylistHost::ReadTags(const std::u16string& path, std::u16string& title,
                                   std::u16string& artist) {
    const vanto::P<filetag::IFileTag> tag =
        vanto::globalObject<filetag::CFileTagFactory>()->createFileTag(vanto::uriOfNativePath(
            vanto::String(path.c_str(), static_cast<std::int32_t>(path.size()))));
    if (!tag) {
        return;
    }
    // Opened before the fields are asked for; a tag that is already open is not opened again.
    if (!tag->isOpen()) {
        tag->open();
    }
    const std::int32_t fields = tag->getSupportedFields();
    // The album artist stands in only when the artist field is unsupported; a supported but empty
    // artist is taken as empty.
    if ((fields & filetag::kFieldArtist) != 0) {
        artist = tag->getArtist().toStdU16String();
    } else if ((fields & filetag::kFieldAlbumArtist) != 0) {
        artist = tag->getAlbumArtist().toStdU16String();
    }
    if ((fields & filetag::kFieldTitle) != 0) {
        title = tag->getTitle().toStdU16String();
    }
}

void CAppPrjPlaylistHost::ReportError(const std::u16string& text) {
    m_app.GetSessionReport().AddErrorW(text);
}
