#include "aed/data/VolumeProducer.h"

#include <mutex>

namespace aed::data {

namespace {

std::mutex& producerFactoryLock() {
    static std::mutex lock;
    return lock;
}

VolumeProducerFactory& installedProducerFactory() {
    static VolumeProducerFactory factory;
    return factory;
}

}  // namespace

void setVolumeProducerFactory(VolumeProducerFactory factory) {
    const std::lock_guard<std::mutex> guard(producerFactoryLock());
    installedProducerFactory() = std::move(factory);
}

std::unique_ptr<IVolumeProducer> createVolumeProducer(
    const CProject& project, const wxString& programFolder, const wxString& resourceFolder,
    const wxString& fileName, const wxString& playerName, int number, const wxString& text) {
    VolumeProducerFactory factory;
    {
        const std::lock_guard<std::mutex> guard(producerFactoryLock());
        factory = installedProducerFactory();
    }
    if (!factory) {
        return nullptr;
    }
    return factory(
        project, SProducerArgs{programFolder, resourceFolder, fileName, playerName, number, text});
}

}  // namespace aed::data
