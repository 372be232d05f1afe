#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/Rect.h"

namespace vanto {

// A thumbnail image that a service offers: where it is, how large it is and its type.
class IThumbnail : public virtual IBase {
public:
    // The image's URI; null when the thumbnail was made without one.
    virtual P<IURI> getUri() const = 0;
    virtual CSize getSize() const = 0;
    virtual CMimeType getMimeType() const = 0;
};

// The plain record: copies of the URI, the size and the MIME type it was made with.
class CThumbnail : public CObject, public IThumbnail {
public:
    CThumbnail(const IURI* uri, const CSize& size, const CMimeType& mimeType);

    P<IURI> getUri() const override { return m_uri; }
    CSize getSize() const override { return {m_width, m_height}; }
    CMimeType getMimeType() const override { return m_mimeType; }

private:
    P<IURI> m_uri;
    std::int32_t m_width;
    std::int32_t m_height;
    CMimeType m_mimeType;
};

}  // namespace vanto
