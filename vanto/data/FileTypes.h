#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A kind of file: its description, icon, extensions and the program that opens it.
class IFileType : public virtual IBase {
public:
    // The icon (may be null).
    virtual P<IURI> getIconUri() const = 0;
    virtual String getDescription() const = 0;
    // The extensions with their dots (".txt"), as texts.
    virtual const IArray& getExtensions() const = 0;
    virtual String getApplicationName() const = 0;
    // The "file" URI of the program that opens the type (may be null).
    virtual P<IURI> getApplication() const = 0;
};

// A file type of the system layer, which also knows how the shell groups it.
class IWin32FileType : public virtual IFileType {
public:
    // A group of types made by the enumeration (images, audio, video...).
    virtual bool isGroup() const = 0;
    // The perceived type (1 text, 2 image, 3 audio, 4 video, 5 compressed, 7 system); 0 when
    // the type has none.
    virtual std::int32_t getPerceivedType() const = 0;
};

// Called for each type of an enumeration; false stops it.
class IFileTypeVisitor {
public:
    virtual bool visitFileType(IFileType& type, void* userValue) = 0;

protected:
    ~IFileTypeVisitor() = default;
};

// The file types of the system. The system layer provides the singleton (globalObject, or
// getFileTypesManager).
class IFileTypesManager : public virtual IBase {
public:
    // Shows every type to the visitor (which may be null); false when the visitor stopped.
    virtual bool enumerateFileTypes(IFileTypeVisitor* visitor, void* userValue) = 0;
    // The type of an extension with its dot; null when the system does not know it.
    virtual P<IFileType> getFileType(const String& extension) = 0;
    // The type of a file or folder URI; null when the system does not know it.
    virtual P<IFileType> getFileTypeOf(const IURI& uri) = 0;
};

template <>
struct TGlobalObjectCreator<IFileTypesManager> {
    static void create(P<IFileTypesManager>& out);
};

inline P<IFileTypesManager>& getFileTypesManager() {
    return globalObject<IFileTypesManager>();
}

}  // namespace vanto
