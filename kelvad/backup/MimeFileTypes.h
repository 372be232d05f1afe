#pragma once
// What the desktop's shared MIME database tells of file extensions for the file type lists of
// the exclusion rules: each extension's type name, its icon in the system image list and the
// perceived type that groups it (image, audio, video and text by media type; compressed for
// archive and compression formats; system for executables, libraries and object files).

#include <cstdint>
#include <string>
#include <vector>

namespace vanto::win32 {
class CMimeDatabase;
}

struct SFileTypeFacts {
    std::string typeName;
    // 0 when there is no icon.
    std::int32_t iconIndex = 0;
    // "image", "audio", "video", "text", "compressed", "system", or empty.
    std::string perceivedType;
};

// Where the file types come from; called on the loading thread.
class IFileTypeSource {
public:
    virtual ~IFileTypeSource() = default;
    // The extensions with their dots, in the order they are listed.
    virtual std::vector<std::string> ListExtensions() const = 0;
    virtual SFileTypeFacts Describe(const std::string& extension) const = 0;
};

// The perceived type of a MIME type; empty for a type no group takes.
std::string perceivedTypeOfMimeType(const std::string& mimeType);

// The source over a MIME database (the desktop's own when none is given); it must outlive
// the source.
class CMimeFileTypeSource final : public IFileTypeSource {
public:
    CMimeFileTypeSource();
    explicit CMimeFileTypeSource(const vanto::win32::CMimeDatabase& database);

    std::vector<std::string> ListExtensions() const override;
    SFileTypeFacts Describe(const std::string& extension) const override;

private:
    const vanto::win32::CMimeDatabase& m_database;
};
