#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

class wxXmlNode;

namespace graphics {

class IResourceOutputStore;
class IResourceInputStore;

// A part of a graphic document that several elements may reference (a shared picture, a
// shared style): a resource store writes it once, at its first reference, and hands every
// later reader of the same id the same object. GUI thread.
class IReusableResource : public virtual vanto::IBase {
public:
    // Writes the resource into node; its binary parts go to the store.
    virtual void writeXml(wxXmlNode* node, IResourceOutputStore& store) = 0;
    // Reads the resource from node; its binary parts come from the store.
    virtual void readXml(wxXmlNode* node, IResourceInputStore& store) = 0;
    // The id under which the resource is shared (drawResourceId, ResourceIds.h); 0 for a
    // resource that is not shared.
    virtual std::int64_t getResourceId() = 0;
};

}  // namespace graphics
