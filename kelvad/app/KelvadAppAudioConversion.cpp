// The application's converting read streams and converting populator of MP3/WMA discs.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/audio/AudioConverterReadStreamCreator.h"
#include "kelvad/audio/PopulateDirectoryAudioConverter.h"

namespace {

// What the converting streams use of the application: its engine manager (plain streams,
// local paths, media information), its CD-audio streams, temporary files and run report, and
// the converters of the audio library. The application outlives every user.
std::shared_ptr<const SAudioConversionServices> conversionServicesOf(CKelvadApp& app) {
    auto services = std::make_shared<SAudioConversionServices>();
    services->manager = app.GetEngineManager();
    const vorx::Ref<vorx::IManager> manager = app.GetEngineManager();
    services->mediaInfo = [manager](vorx::IString* url) {
        return mediaSourceInfoOf(manager.get(), url);
    };
    services->openCDAudio = [&app](vorx::IString* url, std::int32_t option) {
        return app.OpenCDAudioStream(url, option);
    };
    services->converter.tempFiles = app.GetTempFileContainer();
    services->converter.report = &app.GetSessionReport();
    services->makers = defaultConverterMakers();
    return services;
}

}  // namespace

vorx::IPopulateDirectory* CKelvadApp::GetAudioConverterPopulator() {
    if (!m_audioConverterPopulator && m_engineManager) {
        // The converted files live in the temporary-file container, which the GUI start
        // makes; a run that converts before it makes it here.
        if (!m_tempFiles) {
            CreateTempFileContainer();
        }
        m_audioConverterPopulator =
            vorx::Ref<vorx::IPopulateDirectory>::adopt(new CPopulateDirectoryAudioConverter(
                conversionServicesOf(*this), GetMultiFormatSettings()));
    }
    return m_audioConverterPopulator.get();
}

vorx::Ref<vorx::IReadStreamCreator> CKelvadApp::CreateAudioConverterStreamCreator() {
    if (!m_engineManager) {
        return {};
    }
    if (!m_tempFiles) {
        CreateTempFileContainer();
    }
    const auto creator =
        vorx::Ref<CAudioConverterReadStreamCreator>::adopt(new CAudioConverterReadStreamCreator(
            conversionServicesOf(*this), GetMultiFormatSettings()));
    return vorx::Ref<vorx::IReadStreamCreator>::share(creator.get());
}
