#pragma once
// The application's side of the audio-CD playlist: engine locators, media information, track
// filters and sound streams through the bound engine, the build's features, file tags and the
// run report.

#include "kelvad/audiocd/PrjPlaylist.h"

class CKelvadApp;

class CAppPrjPlaylistHost final : public IPrjPlaylistHost {
public:
    explicit CAppPrjPlaylistHost(CKelvadApp& app) : m_app(app) {}

    vorx::Ref<vorx::IInterface> MakeEngineUrl(const std::u16string& source) override;
    std::u16string EngineUrlText(const std::u16string& text) override;
    vorx::Ref<vorx::IMediaSourceInfo> GetMediaInfo(vorx::IInterface* url) override;
    vorx::Ref<vorx::IAudioFilter> CreateAudioFilter(const char* kind, std::int32_t id) override;
    vanto::P<CEqualizerData> MakeEqualizerData(std::int32_t preset) override;
    vorx::Ref<vorx::ISoundStream> CreateSoundStream(vorx::IInterface* url) override;
    bool IsFeatureEnabled(std::uint32_t feature) override;
    void ReadTags(const std::u16string& path, std::u16string& title,
                  std::u16string& artist) override;
    void ReportError(const std::u16string& text) override;

private:
    CKelvadApp& m_app;
};
