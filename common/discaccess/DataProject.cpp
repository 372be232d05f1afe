/*
 * Gives a new data project a freshly made volume object.
 */
#include "common/discaccess/DataProject.h"

namespace common::anvil::wx {

CDataProject::CDataProject() : m_volume(vanto::newObject<CDataVolume>()) {}

}  // namespace common::anvil::wx
