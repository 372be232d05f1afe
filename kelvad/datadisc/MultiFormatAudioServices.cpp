/*
 * Connects the audio compilation page to the application's conversion settings, playlist resolver
 * and engine. The factory bundles adapters and callbacks that refer to the application and its
 * settings, so both must outlive the services.
 */
#include "kelvad/datadisc/MultiFormatAudioServices.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "vorx/SoundStream.h"

namespace {

// Playlist files are resolved into their entries (the build's playlist feature).
constexpr std::uint32_t kFeaturePlaylists = 27;

}  // namespace

void CPagePlaylistResolver::setFileTypeFilter(const std::u16string& filter) {
    m_resolver.setFilter(vanto::String::copyOf(filter.c_str()));
}

double nodePlayingTime(vorx::IManager* manager, vorx::INode* node) {
    if (manager == nullptr || node == nullptr) {
        return -1.0;
    }
    const std::u16string source = datadisc::nodeSourceText(node);
    if (source.empty()) {
        return -1.0;
    }
    // Adopting takes over the reference that makeEngineUrl returns, so every return path releases
    // it.
    const auto url = vorx::Ref<vorx::IString>::adopt(makeEngineUrl(source));
    if (!url) {
        return -1.0;
    }
    const auto described =
        vorx::Ref<vorx::IInterface>::adopt(manager->GetMediaSourceInfo(url.get()));
    // A description lacking this interface leaves info empty, which ends in -1 like the earlier
    // failures.
    const auto info =
        vorx::query<vorx::IMediaSourceInfo>(described.get(), vorx::kIdMediaSourceInfo);
    return info ? info->GetPlayingTime() : -1.0;
}

SAudioServices makeMultiFormatAudioServices(CKelvadApp& app) {
    vorx::IMultiFormatSettings& settings = app.GetMultiFormatSettings();
    SAudioServices services;
    services.conversion = std::make_shared<CPageConversionSettings>(settings);
    services.titleSource = std::make_shared<CPageAddDialogFilter>(settings);
    // The feature is read once and captured by value, so later resolvers all use this answer.
    const bool expand = app.IsFeatureEnabled(kFeaturePlaylists);
    services.makeResolver = [expand]() -> std::unique_ptr<IAudioPlaylistResolver> {
        return std::make_unique<CPagePlaylistResolver>(expand);
    };
    // The engine is fetched anew on each call, and a missing one yields -1.
    services.playingTime = [&app](vorx::INode* node) {
        return nodePlayingTime(app.GetEngineManager().get(), node);
    };
    return services;
}
