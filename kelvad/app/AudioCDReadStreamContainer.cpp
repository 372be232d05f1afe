/*
 * Turns a source URL into a CD-audio stream in two steps: the engine manager must first be able to
 * describe the source, and only then does a short-lived handler object open the stream. When
 * either step gives nothing, the caller gets a null reference.
 */
#include "kelvad/app/AudioCDReadStreamContainer.h"

#include <utility>

#include "vanto/core/Ptr.h"
#include "vorx/EntryPoints.h"

CAudioCDReadStreamContainer::CAudioCDFileHandler::CAudioCDFileHandler(vorx::IString* url,
                                                                      std::int32_t option)
    : m_stream(vorx::Ref<vorx::IReadStream>::adopt(VORX_Audio_CreateCDAudioStream(url, option))) {}

CAudioCDReadStreamContainer::CAudioCDReadStreamContainer(ManagerSource manager)
    : m_manager(std::move(manager)) {}

vorx::Ref<vorx::IReadStream> CAudioCDReadStreamContainer::getStream(vorx::IString* url,
                                                                    std::int32_t option) const {
    {
        const vorx::Ref<vorx::IManager> manager = m_manager ? m_manager() : nullptr;
        if (!manager) {
            return nullptr;
        }
        // A source the engine cannot describe is not opened at all.
        if (!vorx::Ref<vorx::IInterface>::adopt(manager->GetMediaSourceInfo(url))) {
            return nullptr;
        }
    }
    const vanto::P<CAudioCDFileHandler> handler =
        vanto::newObject<CAudioCDFileHandler>(url, option);
    // The handler goes away on return; the returned copy holds its own reference, so the stream
    // outlives it.
    return handler->stream();
}
