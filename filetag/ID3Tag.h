#pragma once

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>

#include "filetag/TagLibFileTag.h"

namespace filetag::id3tag {

// The tag of an MP3 file: its ID3v2 tag and, where present, its ID3v1 tag. Album artist, track
// number and date are ID3v2 text frames (TPE2, TRCK, TDRC; the track and year also go to
// ID3v1); pictures are the ID3v2 attached-picture frames in frame order. Saved as ID3v2.3 with
// a matching ID3v1 tag.
class CID3Tag : public taglib::CTagLibFileTag {
public:
    explicit CID3Tag(const vanto::IURI& uri);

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
    void afterOpen() override;
    void beforeClose() override;
    bool saveFile() override;

private:
    String firstFrameText(const char* id) const;
    void replaceTextFrame(const char* id, const String& value);
    TagLib::ID3v2::AttachedPictureFrame* pictureAt(std::int32_t index) const;

    TagLib::ID3v2::Tag* m_id3v2 = nullptr;
    TagLib::ID3v1::Tag* m_id3v1 = nullptr;
};

// One attached-picture frame. A MIME text that is no valid type is replaced when the object is
// made (from the bytes, else by the text's hint, else image/jpeg); getData restores a JFIF
// picture whose first five bytes are missing.
class CCoverArt : public vanto::CObject, public ICoverArt {
public:
    CCoverArt(TagLib::ID3v2::AttachedPictureFrame* frame, const P<vanto::IMemoryManager>& manager);

    bool isRepaired() override { return m_mimeRepaired || m_dataRepaired; }
    vanto::CMimeType getMimeType() override;
    void setMimeType(const vanto::CMimeType& type) override;
    std::int32_t getPictureType() override;
    void setPictureType(std::int32_t type) override;
    P<vanto::IMemoryBlock> getData() override;
    void setData(const P<vanto::IMemoryBlock>& data) override;
    std::uint64_t getDataSize() override;

private:
    TagLib::ID3v2::AttachedPictureFrame* m_frame;  // owned by the open tag
    P<vanto::IMemoryManager> m_memory;
    bool m_mimeRepaired = false;
    bool m_dataRepaired = false;
};

}  // namespace filetag::id3tag
