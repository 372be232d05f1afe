#include "vanto/media/win32/PortaudioException.h"

#include <portaudio.h>

#include <string>

namespace vanto::media::win32 {
namespace {

String messageOf(std::int32_t code) {
    std::string message = std::string(Pa_GetErrorText(code)) + " (" + std::to_string(code) + ")";
    if (code == paUnanticipatedHostError) {
        const PaHostErrorInfo* info = Pa_GetLastHostErrorInfo();
        message += "\nHostErrorInfo:\nApiType: " +
                   std::to_string(info ? static_cast<int>(info->hostApiType) : 0) +
                   "\nErrorCode: " + std::to_string(info ? info->errorCode : 0) +
                   "\nErrorText: " + (info && info->errorText ? info->errorText : "");
    }
    return String::fromUTF8Bytes(message);
}

}  // namespace

CPortaudioException::CPortaudioException(std::int32_t code)
    : CMediaException(messageOf(code)), m_code(code) {}

P<CException> CPortaudioException::clone() const {
    return newObject<CPortaudioException>(*this);
}

void checkPortaudio(std::int32_t result) {
    if (result != paNoError) {
        throw CPortaudioException(result);
    }
}

}  // namespace vanto::media::win32
