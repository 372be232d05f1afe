#pragma once

#include <vector>

#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

#include "filetag/TagLibFileTag.h"

namespace filetag::xiph {

// What the tags of FLAC, Ogg Vorbis and Opus files share: the Xiph comment, whose fields
// "ALBUMARTIST", "TRACKNUMBER" (or "TRACKNUM") and "DATE" (or "YEAR") hold the album artist,
// track number and date as text, and pictures that are FLAC picture blocks. A format class
// opens its file, finds the comment and keeps the picture list. A file without a comment reads
// those fields as empty and their setters change nothing.
class CXiphTag : public taglib::CTagLibFileTag {
public:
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
    explicit CXiphTag(const vanto::IURI& uri);

    void beforeClose() override { m_comment = nullptr; }

    // The pictures in file order; empty while closed.
    virtual TagLib::List<TagLib::FLAC::Picture*> pictures() = 0;
    // Takes ownership; false when the file cannot hold pictures (then the picture is deleted).
    virtual bool addPicture(TagLib::FLAC::Picture* picture) = 0;
    virtual void removePicture(TagLib::FLAC::Picture* picture) = 0;

    TagLib::Ogg::XiphComment* m_comment = nullptr;  // owned by the TagLib file

private:
    String firstValue(const char* name) const;
    void replaceField(const char* name, const char* alias, const String& value);
    TagLib::FLAC::Picture* pictureAt(std::int32_t index);
};

// One FLAC picture block inside the open tag (of any of the three formats). A MIME text that
// is no valid type is replaced when the object is made by the type the bytes show, else
// image/jpeg; the tag's next save stores it.
class CCoverArt : public vanto::CObject, public ICoverArt {
public:
    CCoverArt(TagLib::FLAC::Picture* picture, const P<vanto::IMemoryManager>& manager);

    bool isRepaired() override { return m_repaired; }
    vanto::CMimeType getMimeType() override;
    void setMimeType(const vanto::CMimeType& type) override;
    std::int32_t getPictureType() override;
    void setPictureType(std::int32_t type) override;
    P<vanto::IMemoryBlock> getData() override;
    void setData(const P<vanto::IMemoryBlock>& data) override;
    std::uint64_t getDataSize() override;

private:
    TagLib::FLAC::Picture* m_picture;  // owned by the open tag
    P<vanto::IMemoryManager> m_memory;
    bool m_repaired = false;
};

}  // namespace filetag::xiph

namespace filetag::flactag {

// The tag of a FLAC file: the Xiph comment and the file's picture blocks.
class CFLACTag : public xiph::CXiphTag {
public:
    explicit CFLACTag(const vanto::IURI& uri);

protected:
    std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) override;
    void afterOpen() override;
    TagLib::List<TagLib::FLAC::Picture*> pictures() override;
    bool addPicture(TagLib::FLAC::Picture* picture) override;
    void removePicture(TagLib::FLAC::Picture* picture) override;
};

using CCoverArt = xiph::CCoverArt;

}  // namespace filetag::flactag

namespace filetag::oggtag {

// The tag of an Ogg Vorbis file: the Xiph comment, whose "METADATA_BLOCK_PICTURE" values hold
// the pictures as Base64 text of FLAC picture blocks.
class COGGTag : public xiph::CXiphTag {
public:
    explicit COGGTag(const vanto::IURI& uri);

protected:
    std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) override;
    void afterOpen() override;
    bool saveFile() override;
    TagLib::List<TagLib::FLAC::Picture*> pictures() override;
    bool addPicture(TagLib::FLAC::Picture* picture) override;
    void removePicture(TagLib::FLAC::Picture* picture) override;

private:
    // Picture values that decode to no picture block: TagLib leaves them out of the comment,
    // so save writes them back as they were.
    std::vector<TagLib::String> m_undecodedPictures;
};

using CCoverArt = xiph::CCoverArt;

}  // namespace filetag::oggtag

namespace filetag::opustag {

// The tag of an Opus file; pictures as in Ogg Vorbis files.
class COPUSTag : public oggtag::COGGTag {
public:
    explicit COPUSTag(const vanto::IURI& uri);

protected:
    std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) override;
};

using CCoverArt = xiph::CCoverArt;

}  // namespace filetag::opustag
