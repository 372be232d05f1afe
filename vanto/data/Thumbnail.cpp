#include "vanto/data/Thumbnail.h"

namespace vanto {

CThumbnail::CThumbnail(const IURI* uri, const CSize& size, const CMimeType& mimeType)
    : m_uri(uri ? uri->clone() : P<IURI>()),
      m_width(size.width),
      m_height(size.height),
      m_mimeType(mimeType) {}

}  // namespace vanto
