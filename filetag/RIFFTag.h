#pragma once

#include <vector>

#include "filetag/FileTag.h"
#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"

namespace filetag::rifftag {

// The tag of a WAVE file: the text entries of its RIFF "LIST" chunk of type "INFO" (title
// "INAM", artist "IART", date "ICRD", genre "IGNR", description "ICMT", track number "TRCK"),
// kept in memory while open. Entries are Latin-1 text ending in a zero byte; chunks and entries
// of odd size are followed by a pad byte. save rewrites the file beside itself with the INFO
// chunk last (a chunk cut short says what it keeps) and moves it over the file, so that the
// file is whole, old or new, at every moment. No
// pictures. Raises vanto::CFileNotFoundError and vanto::CFileFormatNotSupportedError from open.
// One thread at a time.
class CRIFFTag : public vanto::CObject, public IFileTag {
public:
    explicit CRIFFTag(const vanto::IURI& uri);

    bool isOpen() override { return m_open; }
    void open() override;
    void close() override;
    P<vanto::IURI> getURI() override { return m_uri; }
    void save() override;
    void setTitle(const String& value) override;
    String getTitle() override;
    void setArtist(const String& value) override;
    String getArtist() override;
    void setAlbumTitle(const String&) override {}
    String getAlbumTitle() override { return String(); }
    void setAlbumArtist(const String&) override {}
    String getAlbumArtist() override { return String(); }
    void setTrackNumber(const String& value) override;
    String getTrackNumber() override;
    void setDate(const String& value) override;
    String getDate() override;
    void setGenre(const String& value) override;
    String getGenre() override;
    void setDescription(const String& value) override;
    String getDescription() override;
    // The track number works but is not reported: 0xE3.
    std::int32_t getSupportedFields() override { return 0xE3; }

private:
    String entry(const char* id) const;
    void setEntry(const char* id, const String& value);
    // Writes the INFO chunk (its size set, padded) into the file read through the stream.
    void saveThrough(vanto::ISeekableInStream& in, const std::vector<std::uint8_t>& info);

    const P<vanto::IURI> m_uri;
    bool m_open = false;
    bool m_modified = false;
    std::vector<std::uint8_t> m_info;  // one whole LIST chunk, or nothing
};

}  // namespace filetag::rifftag
