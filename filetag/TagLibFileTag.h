#pragma once

#include <memory>

#include <taglib/tfile.h>

#include "filetag/FileTag.h"
#include "filetag/TagLibIOStream.h"
#include "vanto/core/Object.h"

namespace filetag::taglib {

// What every tag class over TagLib shares: the URI copy, the I/O stream and the TagLib file
// opened on it, the memory manager, saving, and the five fields of TagLib's generic tag (title,
// artist, album, genre, comment). A format class opens its TagLib file and adds its own fields
// and pictures. A file TagLib cannot read opens as an empty tag whose save writes nothing; a
// save that TagLib cannot write raises vanto::CFileError. One thread at a time.
class CTagLibFileTag : public vanto::CObject, public virtual ICoverArtFileTag {
public:
    CTagLibFileTag(const CTagLibFileTag&) = delete;
    CTagLibFileTag& operator=(const CTagLibFileTag&) = delete;

    bool isOpen() override;
    void open() override;
    void close() override;
    P<vanto::IURI> getURI() override;
    void save() override;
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
    std::int32_t getSupportedFields() override;
    void setMemoryManager(const P<vanto::IMemoryManager>& manager) override;
    void addCoverArtFromFile(const P<vanto::IURI>& image, std::int32_t pictureType) override;

protected:
    explicit CTagLibFileTag(const vanto::IURI& uri);
    ~CTagLibFileTag() override;

    // The format's TagLib file on the stream.
    virtual std::unique_ptr<TagLib::File> openFile(TagLib::IOStream& stream) = 0;
    // After the file was opened: take the format's own tag objects.
    virtual void afterOpen() {}
    // Before the file is destroyed: forget them.
    virtual void beforeClose() {}
    // Writes the file; false when TagLib could not.
    virtual bool saveFile() { return m_file->save(); }

    TagLib::File* file() const { return m_file.get(); }
    // TagLib's generic tag of the file; null while closed or when the file has none.
    TagLib::Tag* genericTag() const;
    vanto::IMemoryManager* memoryManager() const { return m_memoryManager.get(); }
    const P<vanto::IMemoryManager>& memoryManagerRef() const { return m_memoryManager; }

private:
    void destroyFile();

    const P<vanto::IURI> m_uri;
    std::unique_ptr<CTagLibIOStream> m_stream;
    std::unique_ptr<TagLib::File> m_file;  // destroyed before the stream
    P<vanto::IMemoryManager> m_memoryManager;
};

}  // namespace filetag::taglib
