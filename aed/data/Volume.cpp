#include "aed/data/Volume.h"

#include <typeinfo>

#include "vanto/core/Exception.h"

namespace aed::data {

const CVolumeFolder& folderOf(const CVolumeItem& item) {
    const auto* const folder = dynamic_cast<const CVolumeFolder*>(&item);
    if (!item.isFolder() || folder == nullptr) {
        throw vanto::CCastError(nullptr, typeid(CVolumeFolder));
    }
    return *folder;
}

}  // namespace aed::data
