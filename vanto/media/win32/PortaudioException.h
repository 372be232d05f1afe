#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/media/MediaException.h"

namespace vanto::media::win32 {

// A failed PortAudio call: "%s (%d)" with PortAudio's text and the code; for an unanticipated
// host error the host API type, the host's code and its text follow.
class CPortaudioException : public CMediaException {
public:
    explicit CPortaudioException(std::int32_t code);

    std::int32_t getCode() const { return m_code; }
    P<CException> clone() const override;

private:
    std::int32_t m_code;
};

// Raises CPortaudioException for a result other than 0 (paNoError).
void checkPortaudio(std::int32_t result);

}  // namespace vanto::media::win32
