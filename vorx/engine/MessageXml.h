#pragma once
// The record of one engine message as a small XML document, for the host's run report: the
// root element is named after the message's class ("error", "info", "debug", or "message" for
// an id outside the catalogue) with the attributes "id", "level" and "time" (UTC), a child
// "text" with the filled text and one child "value" per named value ("name", "type" and the
// value as its text). The document is ASCII: other characters are character references, and
// characters XML does not allow become "?".

#include <cstdint>
#include <string>

#include "vorx/Properties.h"

namespace vorx::engine {

std::string messageXml(int32_t id, IProperties* values);

// The entry point VORX_GetXMLFromMessageID: messageXml as an engine string (one reference for
// the caller).
IInterface* getXmlFromMessageId(int32_t id, IProperties* values);

}  // namespace vorx::engine
