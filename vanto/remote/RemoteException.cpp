#include "vanto/remote/RemoteException.h"

namespace vanto {

CRemoteException::CRemoteException(const String& message) : CException(message, String("")) {}

P<CException> CRemoteException::clone() const {
    return newObject<CRemoteException>(*this);
}

}  // namespace vanto
