#include "vanto/gui/RewindableStream.h"

#include "vanto/core/Cast.h"
#include "vanto/data/ResetableInStreamEmulator.h"

namespace vanto::gui {

CRewindableStream::CRewindableStream(IInStream& stream, bool severalReaders)
    : m_stream(&stream), m_resettable(interfaceCast<IResetableInStream>(&stream)) {
    if (!m_resettable && severalReaders) {
        auto emulator = newObject<CResetableInStreamEmulator>(m_stream);
        m_resettable = emulator.get();
        m_stream = emulator;
    }
    if (m_resettable) {
        m_start = m_resettable->createMarker();
    }
}

void CRewindableStream::rewind() {
    if (m_resettable) {
        m_resettable->resetToMarker(m_start.get());
    }
}

}  // namespace vanto::gui
