#pragma once

#include <vector>

#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Data offered in several formats, as a drag carries it: one content type (a short name such
// as "uri") and named formats, each giving a framework object. Known content types and their
// formats: "uri" with "string" (an IString holding one URI); "multipleURIs" with "stringEnum"
// (an IConstEnum over IStrings, one URI each) and, for a list of one, "string".
class IMultiFormatData : public virtual IBase {
public:
    virtual String getContentType() const = 0;
    virtual bool hasFormat(const String& name) const = 0;
    // The format names (IStrings) in the order they were added.
    virtual P<IConstEnum> getFormats() const = 0;
    // The object of the format; empty when there is no such format.
    virtual P<IBase> getData(const String& name) const = 0;
};

// Multi-format data filled by its maker: a drag source puts its formats in, a drop reader
// the formats it could read. One content type per object: the first format added decides it,
// and formats of another content type are ignored; the first object of a name stays. Not
// locked: one thread fills it before others read it.
class CMultiFormatData : public CObject, public virtual IMultiFormatData {
public:
    CMultiFormatData() = default;
    explicit CMultiFormatData(const String& contentType) : m_contentType(contentType) {}

    // Adds the object under the name; false when the content type differs from the one set
    // or the name is already present.
    bool addFormat(const String& contentType, const String& name, IBase* object);

    String getContentType() const override { return m_contentType; }
    bool hasFormat(const String& name) const override;
    P<IConstEnum> getFormats() const override;
    P<IBase> getData(const String& name) const override;

private:
    struct Entry {
        String name;
        P<IBase> object;
    };

    String m_contentType;
    std::vector<Entry> m_entries;
};

// An enumeration over the texts as IStrings, for the "stringEnum" format.
P<IConstEnum> newStringEnum(const std::vector<String>& texts);

}  // namespace vanto
