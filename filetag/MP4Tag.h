#pragma once

#include <taglib/mp4coverart.h>
#include <taglib/mp4tag.h>

#include "filetag/TagLibFileTag.h"

namespace filetag::mp4tag {

// The tag of an MP4, M4A or AAC file. Album artist is the item "aART", the track number the
// pair "trkn" (read as "03/12"), the date the year; pictures are the covers of "covr" (JPEG or
// PNG), which carry no picture type. Reports every field but picture types (0x1FF).
class CMP4Tag : public taglib::CTagLibFileTag {
public:
    explicit CMP4Tag(const vanto::IURI& uri);

    void setAlbumArtist(const String& value) override;
    String getAlbumArtist() override;
    void setTrackNumber(const String& value) override;
    String getTrackNumber() override;
    void setDate(const String& value) override;
    String getDate() override;
    std::int32_t getSupportedFields() override;

    std::int32_t getCoverArtCount() override;
    P<ICoverArt> getCoverArt(std::int32_t index) override;
    // Raises vanto::CException "Unsupported mime type '...')" for types other than JPEG and PNG.
    void addCoverArt(const P<vanto::IMemoryBlock>& data, const vanto::CMimeType& type,
                     std::int32_t pictureType) override;
    void removeCoverArt(std::int32_t index) override;

protected:
    std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) override;

private:
    TagLib::MP4::Tag* mp4Tag() const;
    TagLib::MP4::CoverArtList covers() const;
};

// One cover of "covr", read only: the first cover counts as the front cover, the others as
// other pictures; its MIME type follows the cover's format code. The setters change nothing.
class CCoverArt : public vanto::CObject, public ICoverArt {
public:
    CCoverArt(const TagLib::MP4::CoverArt& cover, std::int32_t pictureType,
              const P<vanto::IMemoryManager>& manager);

    bool isRepaired() override { return false; }
    vanto::CMimeType getMimeType() override;
    void setMimeType(const vanto::CMimeType&) override {}
    std::int32_t getPictureType() override { return m_pictureType; }
    void setPictureType(std::int32_t) override {}
    P<vanto::IMemoryBlock> getData() override;
    void setData(const P<vanto::IMemoryBlock>&) override {}
    std::uint64_t getDataSize() override;

private:
    TagLib::MP4::CoverArt m_cover;
    std::int32_t m_pictureType;
    P<vanto::IMemoryManager> m_memory;
};

}  // namespace filetag::mp4tag
