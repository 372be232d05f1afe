#pragma once
// An entry of a disc image as a framework file object and folder cursor over an engine data
// cursor: the object stands on the entry the engine cursor stands on. URIs have the scheme
// "pelkdatadisc" and the disc path as their path; folder paths end in "/".

#include "isobrowser/Discs.h"
#include "isobrowser/Engine.h"

namespace pelk2::utils {

inline constexpr char16_t kDataDiscScheme[] = u"pelkdatadisc";

// The folder path the engine takes for a URI path or text: no leading "/", a trailing "/";
// "/" stays the root.
vanto::String engineFolderPathOf(const vanto::String& path);
// The URI of a disc path as the engine gives it ("/" put in front; none gives the root).
vanto::P<vanto::IURI> dataDiscUriOf(const vanto::String& discPath);

class IFileObject : public virtual vanto::IFileObject {
public:
    // The URI from which the engine streams the entry's content; null for none.
    virtual vanto::P<vanto::IURI> getSourceUri() = 0;
};

class IFileObjectCursor : public virtual vanto::IFileObjectCursor, public virtual IFileObject {};

class CDataDiscFileObjectCursor : public vanto::CObject, public IFileObjectCursor {
public:
    // A cursor over the folder at path of disc, standing on the folder; the engine's creation
    // reference is its own.
    CDataDiscFileObjectCursor(const vanto::P<IDataDisc>& disc, const vanto::String& path);
    // A cursor over an engine cursor, with a reference of its own; it has no disc.
    explicit CDataDiscFileObjectCursor(PELK_HANDLE cursor);
    ~CDataDiscFileObjectCursor() override;
    CDataDiscFileObjectCursor(const CDataDiscFileObjectCursor&) = delete;
    CDataDiscFileObjectCursor& operator=(const CDataDiscFileObjectCursor&) = delete;

    std::int32_t getType() override;
    bool isFile() override;
    bool isFolder() override { return !isFile(); }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    vanto::String getName() override;
    std::int64_t getSize() override;
    // Microseconds since 1900 UTC: the engine's 10-ns ticks divided by 100.
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 2; }
    void setAttributes(std::uint32_t) override {}
    vanto::P<vanto::IURI> getUri() override;
    vanto::P<vanto::IURI> getIconUri(bool open) override;
    vanto::String getTypeName() override;
    vanto::P<vanto::IURI> getSourceUri() override;

    // IFileObjectCursor: moves to the next entry; a cursor over the current folder's entries.
    bool next() override;
    vanto::P<vanto::IFileObjectCursor> createSubFolderCursor() override;

    PELK_HANDLE getHandle() const { return m_cursor; }

private:
    vanto::String discPath();

    PELK_HANDLE m_cursor = nullptr;
    vanto::P<IDataDisc> m_disc;
};

}  // namespace pelk2::utils
