/*
 * The temporary folder alone starts filled; the other three stay empty until set.
 */
#include "kuv2/BaseDirectories.h"

#include "vanto/core/System.h"

namespace kuv2::common {

CBaseDirectories::CBaseDirectories() : m_temp(vanto::getSystem()->getTempFolder()) {}

}  // namespace kuv2::common
