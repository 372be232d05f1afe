#include "filetag/APETag.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <taglib/apefile.h>

#include "filetag/CoverArtSupport.h"
#include "filetag/MemoryBlocks.h"
#include "filetag/TagLibText.h"
#include "vanto/core/ScopedLock.h"

namespace filetag::apetag {

using taglib::fromTagLibString;
using taglib::toTagLibString;

namespace {

constexpr std::array<const char*, kPictureTypeCount> kTypeNames = {
    "FRONT",        "BACK",      "OTHER",         "ICON",        "OTHER ICON",  "LEAFLET",
    "MEDIA",        "LEAD",      "ARTIST",        "CONDUCTOR",   "BAND",        "COMPOSER",
    "LYRICIST",     "STUDIO",    "RECORDING",     "PERFORMANCE", "MOVIE SCENE", "COLORED FISH",
    "ILLUSTRATION", "BAND LOGO", "PUBLISHER LOGO"};

// Keys other programs write, renamed to the APE keys when a tag is opened.
constexpr std::array<std::pair<const char*, const char*>, 5> kKeyConversions = {{
    {"TRACKNUMBER", "TRACK"},
    {"DATE", "YEAR"},
    {"ALBUMARTIST", "ALBUM ARTIST"},
    {"DISCNUMBER", "DISC"},
    {"REMIXER", "MIXARTIST"},
}};

constexpr const char* kCoverPrefix = "COVER ART";

TagLib::ByteVector bytesOf(const P<vanto::IMemoryBlock>& data) {
    return data ? TagLib::ByteVector(reinterpret_cast<const char*>(data->getData()),
                                     static_cast<unsigned int>(data->getSize()))
                : TagLib::ByteVector();
}

}  // namespace

String pictureTypeName(std::int32_t type) {
    if (type < 0 || type >= kPictureTypeCount) {
        type = kPictureOther;
    }
    return String(kTypeNames[static_cast<std::size_t>(type)]);
}

String coverArtItemName(std::int32_t type) {
    return "Cover Art (" + pictureTypeName(type).toLowerCase() + ")";
}

std::int32_t pictureTypeFromItemName(const String& name) {
    const std::string upper = name.toUpperCase().toStdString();
    const std::string prefix = std::string(kCoverPrefix) + " ";
    if (upper.rfind(prefix, 0) != 0) {
        return kPictureOther;
    }
    std::string rest = upper.substr(prefix.size());
    const auto trimmed = [](char c) { return c == ' ' || c == '(' || c == ')'; };
    while (!rest.empty() && trimmed(rest.front())) {
        rest.erase(rest.begin());
    }
    while (!rest.empty() && trimmed(rest.back())) {
        rest.pop_back();
    }
    for (std::size_t type = 0; type < kTypeNames.size(); ++type) {
        if (rest == kTypeNames[type]) {
            return static_cast<std::int32_t>(type);
        }
    }
    return kPictureOther;
}

CAPETag::CAPETag(const vanto::IURI& uri) : CTagLibFileTag(uri), m_lock(vanto::createMutex()) {}

std::unique_ptr<TagLib::File> CAPETag::openFile(TagLib::IOStream& stream) {
    return std::make_unique<TagLib::APE::File>(&stream, false, TagLib::AudioProperties::Average);
}

void CAPETag::afterOpen() {
    auto* ape = static_cast<TagLib::APE::File*>(file());
    m_tag = ape->isValid() ? ape->APETag(true) : nullptr;
    if (!m_tag) {
        return;
    }
    const TagLib::APE::ItemListMap& items = m_tag->itemListMap();
    for (const auto& [common, apeName] : kKeyConversions) {
        if (items.contains(common) && !items.contains(apeName)) {
            TagLib::APE::Item copy = items[common];
            copy.setKey(apeName);
            m_tag->removeItem(common);
            m_tag->setItem(apeName, copy);
        }
    }
    const vanto::CScopedLock hold(m_lock);
    m_coverItems.clear();
    for (const auto& [key, item] : m_tag->itemListMap()) {
        if (key.upper().startsWith(kCoverPrefix)) {
            m_coverItems.push_back(item.key());
        }
    }
}

void CAPETag::beforeClose() {
    m_tag = nullptr;
}

void CAPETag::close() {
    CTagLibFileTag::close();
    const vanto::CScopedLock hold(m_lock);
    m_coverItems.clear();
}

bool CAPETag::saveFile() {
    auto* ape = static_cast<TagLib::APE::File*>(file());
    ape->strip(TagLib::APE::File::ID3v1);
    return ape->save();
}

#define TW_APE_FIELD(Name, getter, setter)                           \
    void CAPETag::set##Name(const String& value) {                   \
        if (m_tag) {                                                 \
            m_tag->setter(toTagLibString(value));                    \
        }                                                            \
    }                                                                \
    String CAPETag::get##Name() {                                    \
        return m_tag ? fromTagLibString(m_tag->getter()) : String(); \
    }

TW_APE_FIELD(Title, title, setTitle)
TW_APE_FIELD(Artist, artist, setArtist)
TW_APE_FIELD(AlbumTitle, album, setAlbum)
TW_APE_FIELD(Genre, genre, setGenre)
TW_APE_FIELD(Description, comment, setComment)

#undef TW_APE_FIELD

TagLib::APE::Item CAPETag::getItem(const TagLib::String& name) {
    if (!m_tag) {
        return TagLib::APE::Item();
    }
    const TagLib::APE::ItemListMap& items = m_tag->itemListMap();
    const auto found = items.find(name.upper());
    return found == items.end() ? TagLib::APE::Item() : found->second;
}

void CAPETag::setAlbumArtist(const String& value) {
    if (m_tag) {
        m_tag->setItem("ALBUM ARTIST", TagLib::APE::Item("ALBUM ARTIST", toTagLibString(value)));
    }
}

String CAPETag::getAlbumArtist() {
    const TagLib::APE::Item item = getItem("ALBUM ARTIST");
    return item.isEmpty() ? String() : fromTagLibString(item.toString());
}

void CAPETag::setTrackNumber(const String& value) {
    if (m_tag) {
        m_tag->setItem("TRACK", TagLib::APE::Item("TRACK", toTagLibString(value)));
    }
}

String CAPETag::getTrackNumber() {
    const TagLib::APE::Item item = getItem("TRACK");
    if (!item.isEmpty()) {
        return fromTagLibString(item.toString());
    }
    return m_tag && m_tag->track() != 0 ? String::fromInt(static_cast<std::int32_t>(m_tag->track()))
                                        : String();
}

void CAPETag::setDate(const String& value) {
    if (m_tag) {
        m_tag->setYear(static_cast<unsigned int>(String::parseIntOr(value, 0, 10)));
    }
}

String CAPETag::getDate() {
    return m_tag && m_tag->year() != 0 ? String::fromInt(static_cast<std::int32_t>(m_tag->year()))
                                       : String();
}

std::int32_t CAPETag::getCoverArtCount() {
    const vanto::CScopedLock hold(m_lock);
    return static_cast<std::int32_t>(m_coverItems.size());
}

P<ICoverArt> CAPETag::getCoverArt(std::int32_t index) {
    TagLib::String name;
    {
        const vanto::CScopedLock hold(m_lock);
        if (index < 0 || static_cast<std::size_t>(index) >= m_coverItems.size()) {
            return nullptr;
        }
        name = m_coverItems[static_cast<std::size_t>(index)];
    }
    const TagLib::APE::Item item = getItem(name);
    if (item.isEmpty() && item.key().isEmpty()) {
        return nullptr;
    }
    return vanto::newObject<CCoverArt>(P<CAPETag>(this), index, item, memoryManagerRef());
}

void CAPETag::addCoverItem(const P<vanto::IMemoryBlock>& data, std::int32_t pictureType,
                           const std::string& fileName) {
    if (!m_tag) {
        return;
    }
    const TagLib::String name = toTagLibString(coverArtItemName(pictureType));
    TagLib::ByteVector value(fileName.data(), static_cast<unsigned int>(fileName.size()));
    value.append('\0');
    value.append(bytesOf(data));
    const vanto::CScopedLock hold(m_lock);
    m_tag->setItem(name.upper(), TagLib::APE::Item(name, value, true));
    if (std::find(m_coverItems.begin(), m_coverItems.end(), name) == m_coverItems.end()) {
        m_coverItems.push_back(name);
    }
}

void CAPETag::addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType&,
                          std::int32_t pictureType) {
    addCoverItem(data, pictureType, std::string());
}

void CAPETag::addCoverArtFromFile(const P<vanto::IURI>& image, std::int32_t pictureType) {
    const SImageFile file = readImageFile(*image, memoryManager());
    addCoverItem(file.data, pictureType, image->getFileName().toStdString());
}

void CAPETag::removeCoverArt(std::int32_t index) {
    if (!m_tag) {
        return;
    }
    const vanto::CScopedLock hold(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_coverItems.size()) {
        return;
    }
    m_tag->removeItem(m_coverItems[static_cast<std::size_t>(index)].upper());
    m_coverItems.erase(m_coverItems.begin() + index);
}

void CAPETag::replaceCoverItem(std::int32_t index, const TagLib::APE::Item& item) {
    if (!m_tag) {
        return;
    }
    const vanto::CScopedLock hold(m_lock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_coverItems.size()) {
        return;
    }
    const TagLib::String& current = m_coverItems[static_cast<std::size_t>(index)];
    if (current != item.key()) {
        m_tag->removeItem(current.upper());
    }
    m_tag->setItem(item.key().upper(), item);
    m_coverItems[static_cast<std::size_t>(index)] = item.key();
}

CCoverArt::CCoverArt(const P<CAPETag>& owner, std::int32_t index, const TagLib::APE::Item& item,
                     const P<vanto::IMemoryManager>& manager)
    : m_owner(owner), m_index(index), m_item(item), m_memory(manager) {
    analyse();
}

bool CCoverArt::hasImage() const {
    return m_item.type() == TagLib::APE::Item::Binary && m_dataOffset > 0 &&
           m_dataOffset <= m_item.binaryData().size();
}

void CCoverArt::analyse() {
    m_dataOffset = 0;
    m_repaired = false;
    m_mimeType = vanto::CMimeType();
    if (m_item.isEmpty()) {
        return;
    }
    if (m_item.type() != TagLib::APE::Item::Binary) {
        m_dataOffset = 1;
        m_repaired = true;
        m_mimeType = vanto::CMimeType(String("image/jpeg"));
        return;
    }
    const TagLib::ByteVector value = m_item.binaryData();
    const int zero = value.find('\0');
    if (zero < 0) {
        // Without the zero byte the value holds no file name and no picture.
        return;
    }
    m_dataOffset = static_cast<std::uint32_t>(zero) + 1;
    const P<vanto::CMimeType> detected = detectImageMimeType(
        std::span(reinterpret_cast<const std::uint8_t*>(value.data()) + m_dataOffset,
                  value.size() - m_dataOffset));
    if (detected) {
        m_mimeType = *detected;
    } else {
        m_mimeType = vanto::CMimeType(String("image/jpeg"));
        m_repaired = true;
    }
}

std::int32_t CCoverArt::getPictureType() {
    return pictureTypeFromItemName(fromTagLibString(m_item.key()));
}

void CCoverArt::setPictureType(std::int32_t type) {
    if (m_item.isEmpty()) {
        return;
    }
    TagLib::APE::Item renamed(toTagLibString(coverArtItemName(type)), m_item.binaryData(), true);
    m_owner->replaceCoverItem(m_index, renamed);
    m_item = renamed;
}

P<vanto::IMemoryBlock> CCoverArt::getData() {
    if (!hasImage() || m_dataOffset >= m_item.binaryData().size()) {
        return nullptr;
    }
    const TagLib::ByteVector value = m_item.binaryData();
    return memoryBlockFromBytes(value.data() + m_dataOffset, value.size() - m_dataOffset,
                                m_memory.get());
}

void CCoverArt::setData(const P<vanto::IMemoryBlock>& data) {
    if (m_item.isEmpty()) {
        return;
    }
    TagLib::ByteVector value(1, '\0');
    value.append(bytesOf(data));
    TagLib::APE::Item replaced(m_item.key(), value, true);
    m_owner->replaceCoverItem(m_index, replaced);
    m_item = replaced;
    analyse();
}

std::uint64_t CCoverArt::getDataSize() {
    return hasImage() ? m_item.binaryData().size() - m_dataOffset : 0;
}

}  // namespace filetag::apetag
