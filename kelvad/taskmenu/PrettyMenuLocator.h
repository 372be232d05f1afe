#pragma once

namespace vanto {
class IBase;
}
namespace diraredezu4 {
class CMenu;
}

// The animated menu an object is or delegates to: the object's type answer names a delegate
// (followed while climb is set) or a list of delegates (searched in order without climbing);
// null when there is none.
diraredezu4::CMenu* findPrettyMenu(vanto::IBase* object, bool climb);
