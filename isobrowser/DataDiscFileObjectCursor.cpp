/*
 * Presents entries of a disc image as file objects by asking the engine cursor afresh on each
 * call, so answers change as next() moves on. Nearly everything hangs on the disc path: an empty
 * one means the root, and its URI form decides between file and folder. Icons and type names also
 * need the disc, whose kind selects between lookup by extension and lookup through the source URI.
 * Without an engine cursor the object acts as a nameless or disc-titled root folder.
 */
#include "isobrowser/DataDiscFileObjectCursor.h"

#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"

namespace pelk2::utils {

namespace {

vanto::P<vanto::IURI> typeIconOf(const vanto::P<vanto::IFileType>& type) {
    return type ? type->getIconUri() : nullptr;
}

}  // namespace

vanto::String engineFolderPathOf(const vanto::String& path) {
    std::u16string text = path.toStdU16String();
    if (text.empty() || text == u"/") {
        return vanto::String(u"/");
    }
    // Only one leading slash is removed, and the root was handled above, so text cannot become
    // empty before back() is read. "/docs/a" becomes "docs/a/".
    if (text.front() == u'/') {
        text.erase(0, 1);
    }
    if (text.back() != u'/') {
        text.push_back(u'/');
    }
    return vanto::String::copyOf(text.c_str());
}

vanto::P<vanto::IURI> dataDiscUriOf(const vanto::String& discPath) {
    std::u16string path = discPath.isNull() ? std::u16string() : discPath.toStdU16String();
    // "docs/a.txt" becomes "/docs/a.txt", and a null or empty path becomes "/", the root.
    if (path.empty() || path.front() != u'/') {
        path.insert(path.begin(), u'/');
    }
    return vanto::newObject<vanto::CURI>(
        vanto::String(kDataDiscScheme), vanto::String::copyOf(path.c_str()),
        vanto::String(vanto::null), vanto::String(vanto::null), vanto::String(vanto::null),
        vanto::String(vanto::null), vanto::String(vanto::null));
}

CDataDiscFileObjectCursor::CDataDiscFileObjectCursor(const vanto::P<IDataDisc>& disc,
                                                     const vanto::String& path)
    : m_disc(disc) {
    const std::u16string folder = engineFolderPathOf(path).toStdU16String();
    // The cursor stays null without a disc or when the engine returns none; callers check
    // getHandle() to find out.
    m_cursor = disc ? engine().discDataCreateCursor(disc->getHandle(), folder.c_str()) : nullptr;
}

// The added reference balances the destructor's release, and the caller still has to release its
// own. With no disc, getIconUri gives null and getTypeName an empty text.
CDataDiscFileObjectCursor::CDataDiscFileObjectCursor(PELK_HANDLE cursor) : m_cursor(cursor) {
    if (m_cursor) {
        engine().addRef(m_cursor);
    }
}

CDataDiscFileObjectCursor::~CDataDiscFileObjectCursor() {
    if (m_cursor) {
        engine().release(m_cursor);
    }
}

vanto::String CDataDiscFileObjectCursor::discPath() {
    return m_cursor ? fromEngineText(engine().dataCursorGetDiscPath(m_cursor)) : vanto::String();
}

std::int32_t CDataDiscFileObjectCursor::getType() {
    return isFile() ? 0 : 1;
}

bool CDataDiscFileObjectCursor::isFile() {
    // Decided by the form of the URI, so the root and an object without a cursor both count as
    // folders.
    return !getUri()->isFolder();
}

vanto::String CDataDiscFileObjectCursor::getName() {
    // Also catches a missing cursor, whose path is empty, so the engine call below has one to work
    // on.
    if (discPath().isEmpty()) {
        return m_disc ? m_disc->getTitle() : vanto::String();
    }
    return fromEngineText(engine().dataCursorGetName(m_cursor));
}

std::int64_t CDataDiscFileObjectCursor::getSize() {
    return m_cursor ? engine().dataCursorGetSize(m_cursor) : -1;
}

std::int64_t CDataDiscFileObjectCursor::getAccessTimeMicros() {
    // Integer division drops the rest: 1,250 ticks of 10 ns are 12 microseconds. The other two
    // times work alike.
    return m_cursor ? engine().dataCursorGetLastAccessedTime(m_cursor) / 100 : 0;
}

std::int64_t CDataDiscFileObjectCursor::getModifiedTimeMicros() {
    return m_cursor ? engine().dataCursorGetLastModifiedTime(m_cursor) / 100 : 0;
}

std::int64_t CDataDiscFileObjectCursor::getCreatedTimeMicros() {
    return m_cursor ? engine().dataCursorGetCreatedTime(m_cursor) / 100 : 0;
}

vanto::P<vanto::IURI> CDataDiscFileObjectCursor::getUri() {
    return dataDiscUriOf(discPath());
}

vanto::P<vanto::IURI> CDataDiscFileObjectCursor::getIconUri(bool) {
    if (!m_disc) {
        return nullptr;
    }
    const vanto::P<vanto::IFileTypesManager> types = vanto::getFileTypesManager();
    const vanto::P<vanto::IURI> uri = getUri();
    const vanto::P<vanto::IURI> source = m_disc->getSourceUri();
    const bool root = discPath().isEmpty();
    if (m_disc->isVirtual()) {
        // The root of a virtual disc takes the icon of its source's type. If none is found it
        // falls through to the folder icon, since the root is a folder.
        if (root && source && types) {
            if (auto icon = typeIconOf(types->getFileTypeOf(*source))) {
                return icon;
            }
        }
        if (isFolder()) {
            return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(4);
        }
        if (types && uri->hasExtension()) {
            // Entries of a virtual disc are typed by extension alone, so "a.txt" is looked up as
            // ".txt" and a name without extension has no icon.
            return typeIconOf(types->getFileType(vanto::String(u".") + uri->getExtension()));
        }
        return nullptr;
    }
    if (root) {
        return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(10);
    }
    if (!source || !types) {
        return nullptr;
    }
    // For other discs the entry is located by resolving its disc path against the source URI, and
    // the type is asked of that location.
    const auto relative = vanto::newObject<vanto::CURI>(discPath());
    return typeIconOf(types->getFileTypeOf(vanto::CURI(*source, *relative)));
}

vanto::String CDataDiscFileObjectCursor::getTypeName() {
    const vanto::P<vanto::IFileTypesManager> types = vanto::getFileTypesManager();
    if (!m_disc || !types) {
        return vanto::String();
    }
    vanto::P<vanto::IFileType> type;
    if (m_disc->isVirtual()) {
        if (isFolder()) {
            type = types->getFileType(vanto::String(u"Directory"));
        } else if (const auto uri = getUri(); uri->hasExtension()) {
            type = types->getFileType(vanto::String(u".") + uri->getExtension());
        }
    } else if (!discPath().isEmpty()) {
        const vanto::P<vanto::IURI> source = m_disc->getSourceUri();
        if (source) {
            const auto relative = vanto::newObject<vanto::CURI>(discPath());
            type = types->getFileTypeOf(vanto::CURI(*source, *relative));
        } else {
            // Without a source the entry's own URI is used, whereas getIconUri gives up in that
            // case.
            type = types->getFileTypeOf(*getUri());
        }
    }
    return type ? type->getDescription() : vanto::String();
}

vanto::P<vanto::IURI> CDataDiscFileObjectCursor::getSourceUri() {
    const vanto::String text =
        m_cursor ? fromEngineText(engine().dataCursorGetFileSourceUri(m_cursor)) : vanto::String();
    if (text.isEmpty()) {
        return nullptr;
    }
    return vanto::newObject<vanto::CURI>(text);
}

bool CDataDiscFileObjectCursor::next() {
    // Any result other than 1 ends the walk, so a failure looks the same as the last entry.
    return m_cursor && engine().dataCursorNext(m_cursor) == 1;
}

vanto::P<vanto::IFileObjectCursor> CDataDiscFileObjectCursor::createSubFolderCursor() {
    if (!m_cursor) {
        return nullptr;
    }
    PELK_HANDLE sub = engine().dataCursorCreateSubCursor(m_cursor);
    if (!sub) {
        return nullptr;
    }
    vanto::P<vanto::IFileObjectCursor> result = vanto::newObject<CDataDiscFileObjectCursor>(sub);
    // The wrapper took its own reference in its constructor, so the creation reference is released
    // here and the wrapper's remains.
    engine().release(sub);
    return result;
}

}  // namespace pelk2::utils
