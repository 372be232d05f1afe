#pragma once

#include <string>
#include <string_view>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Project.h"

namespace bckprj {

// The project file: root element "backupproject" with one "incexclist" element per
// include/exclude list (other generators are not written) and one "rule" element per rule.
// Lines end with a line feed; there is no declaration and no byte-order mark.
std::string writeProjectXml(const IProject& project);

// A project read from the bytes of its file (one reference for the caller). Raises
// CInvalidString (reason 1, "Syntax error found.") for malformed input and CVersionTooHigh
// for a file that needs a newer reader; nothing partly read is returned.
vanto::P<IProject> readProjectXml(std::string_view bytes);

// A new rule made by the list and filled from the XML text of one "rule" element; it is not
// inserted. Raises as readProjectXml.
vanto::P<IIncExcListRule> parseRuleXml(const IIncExcListGenerator& list, std::string_view xml);

// An attribute value escaped for the file: "&", "<", ">", double and single quotes as
// entities, bytes below 32 as "&#xNN;", all other bytes as they are.
std::string escapeAttributeValue(std::string_view value);

}  // namespace bckprj
