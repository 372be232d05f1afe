#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A 128-bit globally unique identifier.
class IGUID : public virtual IBase {
public:
    // The registry form: 38 characters, upper-case hexadecimal digits grouped 8-4-4-4-12
    // between braces, such as "{6B29FC40-CA47-1067-B31D-00DD010662DA}".
    String toString() const override = 0;
    // Whether the other GUID has the same 16 bytes. A GUID of another implementation raises
    // CCastError.
    virtual bool equals(const P<IGUID>& other) const = 0;
    // A new GUID from a text as IGUIDFactory::createGUID takes it; null for a bad text.
    virtual P<IGUID> parse(const String& text) const = 0;
};

class IGUIDFactory : public virtual IBase {
public:
    // A new random GUID.
    virtual P<IGUID> createGUID() = 0;
    // The GUID of a text of 8-4-4-4-12 hexadecimal digits (either case), optionally with a
    // leading "{" and a trailing "}" (each may stand alone). Raises CException "Error create
    // GUID", titled "OS Error", for any other text.
    virtual P<IGUID> createGUID(const String& text) = 0;
};

template <>
struct TGlobalObjectCreator<IGUIDFactory> {
    static void create(P<IGUIDFactory>& out);
};

// The process-wide GUID factory.
P<IGUIDFactory>& getGUIDFactory();

}  // namespace vanto
