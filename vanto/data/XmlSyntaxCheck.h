#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// Checks in one pass, in time linear in the text, that a UTF-8 text is a well-formed XML 1.0
// document as the document's loader keeps it: the grammar of the prolog (the document type
// declaration by CXmlDocumentTypeCheck), the root element and what follows it; matching tags
// (a stack of open elements, no recursion), unique and quoted attributes; characters, names
// and references.
// TinyXML builds the tree afterwards: it accepts much that is not XML and mishandles some
// constructs that are, so the check also refuses what the node tree cannot hold:
// - elements nested deeper than kMaxNesting;
// - processing instructions inside the root element (no node kind can be saved for them);
// - references to entities that the document type declares (their text is not expanded).
// The document type declaration is read (an internal subset included) but not kept.
//
// Holds no state beyond one run; any thread.
class CXmlSyntaxCheck {
public:
    // The parser, the node tree and its release each go one call deeper per level of elements:
    // deeper documents are refused rather than risking the stack.
    static constexpr std::int32_t kMaxNesting = 1000;

    struct Fault {
        std::int32_t line;  // 1-based; -1 when the fault has no place
        std::string description;
    };

    // Bytes [begin, end) of the text.
    struct Span {
        std::size_t begin;
        std::size_t end;
    };

    // The first fault of the text, or empty when it is well-formed. outsideRoot receives the
    // markup before and after the root that TinyXML does not read correctly (it treats the
    // first ">" as the end of any markup): the document type declaration and processing
    // instructions.
    static std::optional<Fault> check(std::string_view text, std::vector<Span>& outsideRoot);

    // True when elements in the text nest deeper than kMaxNesting. Looks only at the markup
    // bytes (comments, CDATA sections, instructions, declarations and quoted attribute values
    // are passed over), so it serves texts in any single-byte encoding or UTF-8 that are not
    // checked otherwise; it says nothing about well-formedness.
    static bool nestsTooDeep(std::string_view text);
};

}  // namespace vanto
