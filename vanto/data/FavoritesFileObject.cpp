/*
 * Answers for a favourite from the values remembered about its target, and works out an icon or a
 * type description when the remembered ones do not serve.
 */
#include "vanto/data/FavoritesFileObject.h"

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"

namespace vanto {

namespace {

// Stock icon kinds of the icon factory.
constexpr std::int32_t kStockFolderClosed = 3;
constexpr std::int32_t kStockFolderOpen = 4;

P<IFileType> fileTypeOfExtension(const IURI& uri) {
    // Null stands for no known type, and both callers test for it.
    if (!uri.hasExtension()) {
        return nullptr;
    }
    return getFileTypesManager()->getFileType(uri.getExtension());
}

}  // namespace

String CFavoritesFileObject::getGroupName() {
    return groupName;
}

P<IURI> CFavoritesFileObject::getIconUri(bool open) {
    const P<IURI>& remembered = open ? iconUriOpen : iconUriClosed;
    if (remembered) {
        // Both conditions must hold before the remembered icon is passed over: a winsysicon URI
        // kept for a target that is not local is still returned as it is.
        const bool transient =
            remembered->isScheme(String("winsysicon")) || remembered->isScheme(String("winhandle"));
        const bool local = uri && (isFileScheme(*uri) || uri->isScheme(String("shellid")));
        if (!transient || !local) {
            return remembered;
        }
        // With no file system, or none that gives an object, control goes on to the stock folder
        // icon or the file type's icon below.
        if (fileSystem) {
            if (const P<IFileObject> target = fileSystem->createFileObject(*uri)) {
                return target->getIconUri(open);
            }
        }
    }
    if (!isFileFlag) {
        return globalObject<IIconFactory>()->getStockIconUri(open ? kStockFolderOpen
                                                                  : kStockFolderClosed);
    }
    if (!uri) {
        return nullptr;
    }
    const P<IFileType> type = fileTypeOfExtension(*uri);
    return type ? type->getIconUri() : nullptr;
}

String CFavoritesFileObject::getTypeName() {
    const P<IFileType> type = uri ? fileTypeOfExtension(*uri) : nullptr;
    return type ? type->getDescription() : String("");
}

}  // namespace vanto
