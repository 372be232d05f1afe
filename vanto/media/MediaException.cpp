#include "vanto/media/MediaException.h"

namespace vanto::media {

CMediaException::CMediaException(const String& message) : CException(message, String("")) {}

P<CException> CMediaException::clone() const {
    return newObject<CMediaException>(*this);
}

}  // namespace vanto::media
