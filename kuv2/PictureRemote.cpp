/*
 * Moves a picture through a stream as a type code followed by the picture's own form. The code
 * comes first because deserialize needs it to choose the class that reads the rest, so both
 * methods must keep the same order and the same codes.
 */
#include "kuv2/Pictures.h"
#include "vanto/core/DataStreams.h"
#include "vanto/remote/RemoteException.h"

namespace kuv2::common {

CKUVPictureRemote::CKUVPictureRemote(const vanto::P<IKUVPicture>& picture,
                                     const vanto::P<vanto::IMemoryManager>& memoryManager)
    : m_picture(picture), m_memoryManager(memoryManager) {}

vanto::String CKUVPictureRemote::getShaderName() {
    return vanto::null;
}

void CKUVPictureRemote::serialize(vanto::IDataOutStream& out) const {
    // No picture (the end of a stream) crosses as the type code 0 alone.
    out.writeInt32(m_picture ? m_picture->getType() : 0);
    if (m_picture) {
        m_picture->serialize(out);
    }
}

bool CKUVPictureRemote::deserialize(vanto::IDataInStream& in) {
    // Dropping the old picture first leaves the wrapper empty when the code is 0 or unknown, or
    // when the read below throws.
    m_picture = nullptr;
    const std::int32_t type = in.readInt32();
    vanto::P<IKUVPicture> picture;
    switch (type) {
        case 0:
            return true;
        case kPictureRGB:
            // Null pixels with size 0 make an empty picture, which fills itself from the stream
            // further down.
            picture = vanto::newObject<CRGBPicture>(m_memoryManager, 0.0, nullptr, 0, 0, false);
            break;
        case kPictureYUY2:
            picture = vanto::newObject<CYUY2Picture>(m_memoryManager, 0.0, nullptr, 0, 0, false);
            break;
        case kPictureNV12:
            picture = vanto::newObject<CNV12Picture>(m_memoryManager, 0.0, nullptr, 0, 0, false);
            break;
        case kPictureYV12:
            picture = vanto::newObject<CYV12Picture>(m_memoryManager, 0.0, nullptr, 0, 0, false);
            break;
        default:
            throw vanto::CRemoteException(u"CKUVPictureRemote: unknown picture type received");
    }
    const bool read = picture->deserialize(in);
    m_picture = picture;
    return read;
}

}  // namespace kuv2::common
