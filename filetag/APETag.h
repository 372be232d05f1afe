#pragma once

#include <vector>

#include <taglib/apeitem.h>
#include <taglib/apetag.h>

#include "filetag/TagLibFileTag.h"
#include "vanto/core/Mutex.h"

namespace filetag::apetag {

// The picture-type name inside a cover item's name ("FRONT" ... "PUBLISHER LOGO"); the name of
// type 2 (other) for a number outside 0..20.
String pictureTypeName(std::int32_t type);
// "Cover Art (front)" and so on: the item name written for a picture type.
String coverArtItemName(std::int32_t type);
// The picture type a cover item's name gives; 2 (other) when it names none.
std::int32_t pictureTypeFromItemName(const String& name);

// The APE tag of a Monkey's Audio file. Album artist and track number are the text items
// "ALBUM ARTIST" and "TRACK" (older keys such as "ALBUMARTIST" are renamed when opened), the
// date is the year. Pictures are binary items "Cover Art (<type>)" holding a file name, a zero
// byte and the image; one per picture type. The list of cover item names is guarded by a lock;
// saving drops an ID3v1 tag at the file's end.
class CAPETag : public taglib::CTagLibFileTag {
public:
    explicit CAPETag(const vanto::IURI& uri);

    void close() override;
    void setTitle(const String& value) override;
    String getTitle() override;
    void setArtist(const String& value) override;
    String getArtist() override;
    void setAlbumTitle(const String& value) override;
    String getAlbumTitle() override;
    void setGenre(const String& value) override;
    String getGenre() override;
    void setDescription(const String& value) override;
    String getDescription() override;
    void setAlbumArtist(const String& value) override;
    String getAlbumArtist() override;
    void setTrackNumber(const String& value) override;
    String getTrackNumber() override;
    void setDate(const String& value) override;
    String getDate() override;

    std::int32_t getCoverArtCount() override;
    P<ICoverArt> getCoverArt(std::int32_t index) override;
    void addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                     std::int32_t pictureType) override;
    void addCoverArtFromFile(const P<vanto::IURI>& image, std::int32_t pictureType) override;
    void removeCoverArt(std::int32_t index) override;

    // A copy of the item stored under the name (any letter case); empty when there is none.
    virtual TagLib::APE::Item getItem(const TagLib::String& name);
    // Stores a changed cover item in the place of the cover at index.
    virtual void replaceCoverItem(std::int32_t index, const TagLib::APE::Item& item);

protected:
    std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) override;
    void afterOpen() override;
    void beforeClose() override;
    bool saveFile() override;

private:
    void addCoverItem(const P<vanto::IMemoryBlock>& data, std::int32_t pictureType,
                      const std::string& fileName);

    TagLib::APE::Tag* m_tag = nullptr;  // owned by the TagLib file
    const P<vanto::IMutex> m_lock;
    std::vector<TagLib::String> m_coverItems;  // guarded by m_lock
};

// One cover item. It keeps its tag object alive (not the file open) and writes changes of the
// picture type or bytes back through the tag. Its MIME type is not stored in the file: it comes
// from the bytes, else image/jpeg (then the object counts as repaired). An item without the
// zero byte after the file name has no picture.
class CCoverArt : public vanto::CObject, public ICoverArt {
public:
    CCoverArt(const P<CAPETag>& owner, std::int32_t index, const TagLib::APE::Item& item,
              const P<vanto::IMemoryManager>& manager);

    bool isRepaired() override { return m_repaired; }
    vanto::CMimeType getMimeType() override { return m_mimeType; }
    void setMimeType(const vanto::CMimeType& type) override { m_mimeType = type; }
    std::int32_t getPictureType() override;
    void setPictureType(std::int32_t type) override;
    P<vanto::IMemoryBlock> getData() override;
    void setData(const P<vanto::IMemoryBlock>& data) override;
    std::uint64_t getDataSize() override;

private:
    void analyse();
    bool hasImage() const;

    const P<CAPETag> m_owner;
    const std::int32_t m_index;
    TagLib::APE::Item m_item;
    vanto::CMimeType m_mimeType;
    std::uint32_t m_dataOffset = 0;
    P<vanto::IMemoryManager> m_memory;
    bool m_repaired = false;
};

}  // namespace filetag::apetag
