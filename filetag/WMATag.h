#pragma once

#include <taglib/asfpicture.h>
#include <taglib/asftag.h>

#include "filetag/TagLibFileTag.h"

namespace filetag::wmatag {

// The tag of a WMA or ASF file. Album artist, track number and date are the attributes
// "WM/AlbumArtist", "WM/TrackNumber" (and "WM/Track") and "WM/Year", stored as text; pictures
// are the values of "WM/Picture" in their order.
class CWMATag : public taglib::CTagLibFileTag {
public:
    explicit CWMATag(const vanto::IURI& uri);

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
    void removeCoverArt(std::int32_t index) override;

protected:
    std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) override;

private:
    TagLib::ASF::Tag* asfTag() const;
    String firstAttributeText(const char* name) const;
    void setTextAttribute(const char* name, const String& value);
};

// One "WM/Picture" value. TagLib's picture copies share their data, so the object changes the
// picture held by the tag. A MIME text that is no valid type is replaced, when the object is
// made, by the type the bytes show or else image/jpeg.
class CCoverArt : public vanto::CObject, public ICoverArt {
public:
    CCoverArt(const TagLib::ASF::Picture& picture, const P<vanto::IMemoryManager>& manager);

    bool isRepaired() override { return m_mimeRepaired; }
    vanto::CMimeType getMimeType() override;
    void setMimeType(const vanto::CMimeType& type) override;
    std::int32_t getPictureType() override;
    void setPictureType(std::int32_t type) override;
    P<vanto::IMemoryBlock> getData() override;
    void setData(const P<vanto::IMemoryBlock>& data) override;
    std::uint64_t getDataSize() override;

private:
    TagLib::ASF::Picture m_picture;
    P<vanto::IMemoryManager> m_memory;
    bool m_mimeRepaired = false;
};

}  // namespace filetag::wmatag
