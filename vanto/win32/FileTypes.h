#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileTypes.h"

namespace vanto::win32 {

class CMimeDatabase;
class CDesktopApplications;

// One file type. Its icon is the system image list's icon when it has an index there, else
// the explicit icon URI.
class CFileType : public CObject, public IWin32FileType {
public:
    CFileType();

    virtual void setIconUri(const IURI* uri);
    virtual void setDescription(const String& description);
    virtual void setPerceivedType(std::int32_t perceivedType);
    virtual void addExtension(const String& extension);

    void setApplicationName(const String& name);
    void setApplication(const IURI* uri);
    void setGroup(bool group);
    std::int32_t getSystemIconIndex() const;
    void setSystemIconIndex(std::int32_t index);

    // A "winsysicon" URI when the system icon index is 0 or more, else the icon URI.
    P<IURI> getIconUri() const override;
    String getDescription() const override;
    const IArray& getExtensions() const override;
    String getApplicationName() const override;
    P<IURI> getApplication() const override;
    bool isGroup() const override;
    // 0 until one is set.
    std::int32_t getPerceivedType() const override;

private:
    friend class CFileTypesManager;

    String m_description;
    String m_applicationName;
    P<IURI> m_application;
    std::int32_t m_perceivedType = 0;
    P<IArray> m_extensions;
    bool m_group = false;
    P<IURI> m_iconUri;
    std::int32_t m_systemIconIndex = -1;
};

// The object as a CFileType (its cast query, delegate and delegate list), or null.
CFileType* queryFileType(const IBase* object);

// The file types of the desktop: types by extension from the shared MIME database (their
// descriptions, icons and perceived types), the programs that open them from the desktop's
// application entries, and the groups of the perceived types. What it learns is cached; the
// cache only grows. Used by one thread at a time.
class CFileTypesManager : public CObject, public IFileTypesManager {
public:
    CFileTypesManager();
    // Over a given database and program list (both must outlive the manager).
    CFileTypesManager(const CMimeDatabase& database, const CDesktopApplications& applications);

    // The first run (and each run after a visitor stopped one) builds the list: a type for
    // every extension of the database in the order of their texts, then the groups (image,
    // audio, video, text, compressed, system) that have members.
    bool enumerateFileTypes(IFileTypeVisitor* visitor, void* userValue) override;
    P<IFileType> getFileType(const String& extension) override;
    // ".exe" and ".lnk" files and folders are described from their own path (a folder as
    // "Folder"); other files by their extension.
    P<IFileType> getFileTypeOf(const IURI& uri) override;

    // The groups' descriptions by perceived type; the null text for a type without a group.
    static String groupDescription(std::int32_t perceivedType);

private:
    bool loadAll(IFileTypeVisitor* visitor, void* userValue);
    P<CFileType> newTypeOfMime(const std::string& mimeType, const String& extension);

    const CMimeDatabase& m_database;
    const CDesktopApplications& m_applications;
    bool m_loaded = false;
    std::vector<P<IFileType>> m_types;
    std::map<std::int32_t, std::vector<std::size_t>> m_perceivedIndex;
    std::map<std::u16string, P<IFileType>> m_cache;
};

}  // namespace vanto::win32
