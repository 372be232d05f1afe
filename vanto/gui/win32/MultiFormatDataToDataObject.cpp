/*
 * Presents the framework's multi-format data as a read-only wx data object. The constructor walks
 * the source's formats once and fills two lists: the distinct wx formats shown to wx, and the
 * associations that say which source format supplies each of them. A request from wx goes through
 * getBlock, which looks up the association and has fill build the bytes afresh. Associations of
 * kind kObject carry a recorded object address instead of content, and the destructor withdraws
 * it.
 */
#include "vanto/gui/win32/MultiFormatDataToDataObject.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/DragDropFormats.h"

namespace vanto::win32 {

namespace {

// Turns a failed cast into CCastError, so callers can use the reference without a null test.
template <class T>
T& requireObject(const P<IBase>& object) {
    T* const result = strictCast<T>(object);
    if (!result) {
        throw CCastError(object.get(), typeid(T));
    }
    return *result;
}

P<IURI> parseUri(const IString& text) {
    P<IURI> uri;
    newURIFromString(uri, String(const_cast<IString*>(&text)));
    return uri;
}

bool isFileUri(const IURI& uri) {
    return uri.isScheme("file");
}

// The texts of a "stringEnum" object, read from its start.
std::vector<String> enumTexts(IConstEnum& items) {
    // An enumeration keeps its position. The constructor reads the list to choose formats and fill
    // reads it again, so without the reset a source that hands out the same object would seem
    // empty the second time.
    items.reset();
    std::vector<String> texts;
    while (items.hasMore()) {
        const PC<IBase> item = items.nextConst();
        texts.emplace_back(const_cast<IString*>(
            &requireObject<const IString>(P<IBase>(const_cast<IBase*>(item.get())))));
    }
    return texts;
}

// The file URI of a URI's local path; empty when it has none.
String fileUriOf(const String& text) {
    P<IURI> uri;
    newURIFromString(uri, text);
    const String path = nativePathOfURI(*uri, false);
    return path.isEmpty() ? String() : uriOfNativePath(path)->toString();
}

}  // namespace

CMultiFormatDataToDataObject::CMultiFormatDataToDataObject(IMultiFormatData* data)
    : m_source(data) {
    const String contentType = m_source->getContentType();
    const P<IConstEnum> names = m_source->getFormats();
    while (names->hasMore()) {
        const PC<IBase> item = names->nextConst();
        const String name(const_cast<IString*>(
            &requireObject<const IString>(P<IBase>(const_cast<IBase*>(item.get())))));
        // Windows formats are offered before the object format, and the first one offered becomes
        // the preferred format. A file URI thus yields file list, URL, object, in that order; a
        // web URI yields URL, object.
        if (name == "string" && contentType == "uri") {
            const IString& text = requireObject<const IString>(m_source->getData(name));
            if (isFileUri(*parseUri(text))) {
                offer(fileListFormat(), contentType, name, EKind::kWindows);
            }
            offer(urlFormat(), contentType, name, EKind::kWindows);
        } else if (name == "stringEnum" && contentType == "multipleURIs") {
            IConstEnum& items = requireObject<IConstEnum>(m_source->getData(name));
            const std::vector<String> texts = enumTexts(items);
            // One URI that is not a file keeps the whole list from being offered as files.
            const bool allFiles = std::all_of(texts.begin(), texts.end(), [](const String& t) {
                return isFileUri(*parseUri(*t.get()));
            });
            if (allFiles) {
                offer(fileListFormat(), contentType, name, EKind::kWindows);
            }
            if (texts.size() == 1) {
                offer(urlFormat(), contentType, name, EKind::kWindows);
            }
        }
        const String formatName = objectFormatName(contentType, name);
        offer(wxDataFormat(wxString::FromUTF8(formatName.toStdString())), contentType, name,
              EKind::kObject);
    }
}

CMultiFormatDataToDataObject::~CMultiFormatDataToDataObject() {
    // Balances offer, which records one address for each kObject association; kWindows ones hold 0
    // and were never recorded.
    for (const FormatAssoc& assoc : m_assocs) {
        if (assoc.kind == EKind::kObject) {
            forgetObjectAddress(assoc.address);
        }
    }
}

// A format offered before is not listed to wx again, but it still gets a new association that
// points at the existing entry.
void CMultiFormatDataToDataObject::offer(const wxDataFormat& format, const String& contentType,
                                         const String& name, EKind kind) {
    const auto found = std::find(m_offered.rbegin(), m_offered.rend(), format);
    std::size_t index = 0;
    if (found == m_offered.rend()) {
        m_offered.push_back(format);
        index = m_offered.size() - 1;
    } else {
        // Converts the reverse iterator to a forward index: with three formats and a match at
        // index 1, rend - found is 2, so the result is 1.
        index = static_cast<std::size_t>(m_offered.rend() - found - 1);
    }
    const std::uint64_t address =
        kind == EKind::kObject ? recordObjectAddress(m_source->getData(name).get()) : 0;
    m_assocs.push_back(FormatAssoc{contentType, name, index, kind, address});
}

const CMultiFormatDataToDataObject::FormatAssoc* CMultiFormatDataToDataObject::findAssoc(
    const wxDataFormat& format) const {
    // Searched from the back, so when several associations share a format the latest one supplies
    // the data.
    for (auto it = m_assocs.rbegin(); it != m_assocs.rend(); ++it) {
        if (m_offered[it->offered] == format) {
            return &*it;
        }
    }
    return nullptr;
}

// Gives no block when the association's content type and format have no Windows form, or when a
// list offered as a URL no longer holds exactly one text.
std::optional<std::vector<std::uint8_t>> CMultiFormatDataToDataObject::fill(
    const FormatAssoc& assoc) const {
    // The block is made from the recorded address alone; the source is not asked for the object
    // again.
    if (assoc.kind == EKind::kObject) {
        return objectBlock(assoc.address);
    }
    const wxDataFormat& format = m_offered[assoc.offered];
    const P<IBase> object = m_source->getData(assoc.format);
    if (assoc.contentType == "uri" && assoc.format == "string") {
        const String text(const_cast<IString*>(&requireObject<const IString>(object)));
        // One source format can back both a file list and a URL, so the requested wx format
        // decides which block is built.
        if (isFileListFormat(format)) {
            return uriListBlock({fileUriOf(text)});
        }
        return urlBlock(text);
    }
    if (assoc.contentType == "multipleURIs" && assoc.format == "stringEnum") {
        const std::vector<String> texts = enumTexts(requireObject<IConstEnum>(object));
        if (isFileListFormat(format)) {
            std::vector<String> uris;
            for (const String& text : texts) {
                // URIs without a local path are left out, so the block may hold fewer entries than
                // the list.
                if (const String uri = fileUriOf(text); !uri.isEmpty()) {
                    uris.push_back(uri);
                }
            }
            return uriListBlock(uris);
        }
        if (texts.size() == 1) {
            return urlBlock(texts.front());
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> CMultiFormatDataToDataObject::getBlock(
    const wxDataFormat& format) const {
    const FormatAssoc* assoc = findAssoc(format);
    return assoc ? fill(*assoc) : std::nullopt;
}

wxDataFormat CMultiFormatDataToDataObject::GetPreferredFormat(Direction) const {
    return m_offered.empty() ? wxDataFormat() : m_offered.front();
}

size_t CMultiFormatDataToDataObject::GetFormatCount(Direction dir) const {
    // Reporting no formats for Set tells wx that nothing can be written into this object.
    return dir == Set ? 0 : m_offered.size();
}

void CMultiFormatDataToDataObject::GetAllFormats(wxDataFormat* formats, Direction dir) const {
    if (dir != Set) {
        std::copy(m_offered.begin(), m_offered.end(), formats);
    }
}

size_t CMultiFormatDataToDataObject::GetDataSize(const wxDataFormat& format) const {
    const auto block = getBlock(format);
    return block ? block->size() : 0;
}

// wx sizes buf from GetDataSize beforehand. Both calls build the block through getBlock, so the
// source has to give the same data each time for the lengths to agree.
bool CMultiFormatDataToDataObject::GetDataHere(const wxDataFormat& format, void* buf) const {
    const auto block = getBlock(format);
    if (!block) {
        return false;
    }
    std::memcpy(buf, block->data(), block->size());
    return true;
}

bool CMultiFormatDataToDataObject::SetData(const wxDataFormat&, size_t, const void*) {
    return false;
}

}  // namespace vanto::win32
