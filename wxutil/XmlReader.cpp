/*
 * Turns XML bytes into wx nodes through expat callbacks that share one SXmlReaderState. The state
 * holds the open node, its last child and the text gathered since the last node; that text becomes
 * a node before the next one is added, which keeps document order. The finished tree goes to a
 * wxXmlDocument or, with a child reader set, is taken apart as it grows, each whole child of the
 * root being handed over and freed. Refusals and exceptions are stored in the state, expat is
 * stopped, and parseXmlIntoState reports them after XML_Parse has returned.
 */
#include "wxutil/XmlReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <expat.h>
#include <wx/mstream.h>

namespace wxutil {
namespace {

// Each wchar_t has to hold a whole code point: U+1F600 is stored as one unit, which would not fit
// in two bytes.
static_assert(wxUSE_UNICODE_WCHAR && sizeof(wchar_t) == 4,
              "the reader builds wx strings from UTF-32 code units");

// The UTF-8 text (well formed: expat checked it) as a wx string, decoded into the scratch
// buffer that the reader keeps for all its strings.
wxString xmlReaderString(const char* text, std::size_t length, std::wstring& scratch) {
    // UTF-8 never has more code points than bytes, so length units are enough. Growing at least to
    // double keeps reallocations rare: from 100 units, a text of 120 bytes leads to 200.
    if (scratch.size() < length) {
        scratch.resize(std::max(length, scratch.size() * 2));
    }
    wchar_t* const wide = scratch.data();
    std::size_t out = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < length;) {
        // The lead byte tells how long the sequence is, and each following byte adds six bits. C3
        // A9 gives (3 << 6) | 0x29 = 0xE9; E2 82 AC gives (2 << 12) | (2 << 6) | 0x2C = 0x20AC.
        std::uint32_t c = bytes[i];
        if (c < 0x80) {
            ++i;
        } else if (c < 0xE0 && i + 1 < length) {
            c = ((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
            i += 2;
        } else if (c < 0xF0 && i + 2 < length) {
            c = ((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
            i += 3;
        } else if (i + 3 < length) {
            c = ((c & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12) | ((bytes[i + 2] & 0x3F) << 6) |
                (bytes[i + 3] & 0x3F);
            i += 4;
        } else {
            // A sequence cut off by the end of the text becomes one replacement character and ends
            // the loop, so no byte past length is read.
            c = 0xFFFD;
            i = length;
        }
        wide[out++] = wchar_t(c);
    }
    return wxString(wide, out);
}

wxString xmlReaderString(const char* text, std::wstring& scratch) {
    return xmlReaderString(text, std::char_traits<char>::length(text), scratch);
}

// True for an empty text as well. A no-break space is not among the four characters, so it makes a
// text worth keeping.
bool isXmlReaderWhiteOnly(const std::string& text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

// The top node owns the tree; node, lastChild and root are plain pointers into it. Nothing is
// reset after a parse, so each parse needs a fresh state.
struct SXmlReaderState {
    XML_Parser parser = nullptr;
    std::unique_ptr<wxXmlNode> top = std::make_unique<wxXmlNode>(wxXML_DOCUMENT_NODE, wxString());
    wxXmlNode* node = nullptr;
    // The child of node after which the next one goes, null while node has no children. It spares
    // a walk along the siblings for each insertion.
    wxXmlNode* lastChild = nullptr;
    // The text of the run being read, made a node when the next node starts (or the CDATA
    // section ends).
    std::string text;
    wxString version;
    wxString encoding;
    wxXmlDoctype doctype;
    wxString refusal;
    std::wstring scratch;
    // When set, the root element's children are handed over one at a time and never kept.
    IXmlRootChildReader* childReader = nullptr;
    // Stays set after the root element closes, so null after parsing means that no element was
    // seen.
    wxXmlNode* root = nullptr;
    // An exception of the child reader, held here because it must not unwind through expat's C
    // code.
    std::exception_ptr failure;

    wxString string(const char* text) { return xmlReaderString(text, scratch); }

    // The tree owns the child from here on. Text, CDATA and comments directly under the root are
    // complete and go to the child reader at once; an element still lacks its content and waits
    // for onXmlEnd.
    void insert(wxXmlNode* child) {
        node->InsertChildAfter(child, lastChild);
        lastChild = child;
        if (node == root && child->GetType() != wxXML_ELEMENT_NODE) {
            handOver(child);
        }
    }

    // A whole child of the root to the child reader, then dropped.
    void handOver(wxXmlNode* child) {
        if (childReader == nullptr) {
            return;
        }
        // RemoveChild detaches the node without deleting it, so owned frees it on every way out.
        // The root is then empty again, and a lastChild left as it was would point at a freed
        // node.
        root->RemoveChild(child);
        const std::unique_ptr<wxXmlNode> owned(child);
        lastChild = nullptr;
        // expat may still make a few callbacks after being stopped, and a reader that has thrown
        // must not be called again.
        if (failure) {
            return;
        }
        try {
            childReader->readRootChild(*owned);
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }

    void handRoot(wxXmlNode* element) {
        // Recorded without a child reader too, because parseXmlIntoState tests it.
        root = element;
        if (childReader == nullptr) {
            return;
        }
        try {
            childReader->readRoot(*element);
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }

    // A run can reach onXmlText in several pieces, so white space is judged here on the whole run.
    // A line break with indentation between two tags vanishes, while " a " is kept with its
    // spaces.
    void endText() {
        if (!text.empty() && !isXmlReaderWhiteOnly(text)) {
            insert(new wxXmlNode(wxXML_TEXT_NODE, wxS("text"),
                                 xmlReaderString(text.data(), text.size(), scratch)));
        }
        text.clear();
    }

    // The first reason wins. After the stop expat's own code says just that parsing was aborted,
    // so the error text prefers the refusal.
    void refuse(const wxString& why) {
        if (refusal.empty()) {
            refusal = why;
        }
        XML_StopParser(parser, XML_FALSE);
    }
};

SXmlReaderState& xmlReaderState(void* user) {
    return *static_cast<SXmlReaderState*>(user);
}

// The order matters: pending text goes in before the element, the element is inserted while its
// parent is still current, and the root is announced last, with its attributes in place.
void XMLCALL onXmlStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    SXmlReaderState& state = xmlReaderState(user);
    state.endText();
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, state.string(name));
    wxXmlAttribute* last = nullptr;
    // Names and values alternate, ended by a null name. Linking each attribute to the previous one
    // keeps their order without searching the list.
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
        auto* attribute = new wxXmlAttribute(state.string(a[0]), state.string(a[1]));
        if (last == nullptr) {
            element->SetAttributes(attribute);
        } else {
            last->SetNext(attribute);
        }
        last = attribute;
    }
    const bool isRoot = state.node == state.top.get();
    state.insert(element);
    state.node = element;
    state.lastChild = nullptr;
    if (isRoot && state.root == nullptr) {
        state.handRoot(element);
    }
}

// Trailing text is ended while its element is still current. The closed element then becomes its
// parent's last child, and is handed over if that parent is the root. Closing the root itself
// leads to the document node, so the root is not handed over as a child.
void XMLCALL onXmlEnd(void* user, const XML_Char*) {
    SXmlReaderState& state = xmlReaderState(user);
    state.endText();
    state.lastChild = state.node;
    state.node = state.node->GetParent();
    if (state.node == state.root) {
        state.handOver(state.lastChild);
    }
}

// The text is not null-terminated, so its length has to be used. CDATA content arrives here too.
void XMLCALL onXmlText(void* user, const XML_Char* text, int length) {
    SXmlReaderState& state = xmlReaderState(user);
    state.text.append(text, std::size_t(length));
}

void XMLCALL onXmlCDataStart(void* user) {
    SXmlReaderState& state = xmlReaderState(user);
    // Without this, text before the section would be merged into the CDATA content.
    state.endText();
}

void XMLCALL onXmlCDataEnd(void* user) {
    SXmlReaderState& state = xmlReaderState(user);
    // This skips the white space test of endText, so a blank or empty section still yields a node.
    state.insert(
        new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxS("cdata"),
                      xmlReaderString(state.text.data(), state.text.size(), state.scratch)));
    state.text.clear();
}

void XMLCALL onXmlComment(void* user, const XML_Char* data) {
    SXmlReaderState& state = xmlReaderState(user);
    state.endText();
    state.insert(new wxXmlNode(wxXML_COMMENT_NODE, wxS("comment"), state.string(data)));
}

void XMLCALL onXmlProcessing(void* user, const XML_Char* target, const XML_Char* data) {
    SXmlReaderState& state = xmlReaderState(user);
    if (state.node != state.top.get()) {
        state.refuse(wxS("a processing instruction inside an element"));
        return;
    }
    state.endText();
    state.insert(new wxXmlNode(wxXML_PI_NODE, state.string(target), state.string(data)));
}

// Either part can be null; it then stays empty, and loadXmlDocument leaves that setting of the
// document as it is.
void XMLCALL onXmlDeclaration(void* user, const XML_Char* version, const XML_Char* encoding, int) {
    SXmlReaderState& state = xmlReaderState(user);
    if (version != nullptr) {
        state.version = state.string(version);
    }
    if (encoding != nullptr) {
        state.encoding = state.string(encoding);
    }
}

void XMLCALL onXmlDoctype(void* user, const XML_Char* name, const XML_Char* systemId,
                          const XML_Char* publicId, int) {
    SXmlReaderState& state = xmlReaderState(user);
    state.doctype = wxXmlDoctype(state.string(name), systemId ? state.string(systemId) : wxString(),
                                 publicId ? state.string(publicId) : wxString());
}

// The document type precedes the root element, so stopping here means that no declared entity is
// expanded in content and no child has been handed over yet.
void XMLCALL onXmlEntity(void* user, const XML_Char* name, int, const XML_Char*, int,
                         const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    SXmlReaderState& state = xmlReaderState(user);
    state.refuse(wxString::Format(wxS("the entity \"%s\" declared in the document type"),
                                  state.string(name)));
}

struct SXmlParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

namespace {

// The parse itself: true with the state holding the tree (the document node and, without a
// child reader, everything under it); false with the error; an exception of the child reader
// is raised again. A document in an encoding expat does not know is loaded by wx into the
// fallback instead, with the state's tree left empty.
bool parseXmlIntoState(SXmlReaderState& state, const char* data, std::size_t size,
                       wxXmlDocument& fallback, bool& usedFallback, wxString& error) {
    usedFallback = false;
    const std::unique_ptr<XML_ParserStruct, SXmlParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        error = wxS("XML parser could not be created");
        return false;
    }
    state.parser = parser.get();
    state.node = state.top.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onXmlStart, onXmlEnd);
    XML_SetCharacterDataHandler(parser.get(), onXmlText);
    XML_SetCdataSectionHandler(parser.get(), onXmlCDataStart, onXmlCDataEnd);
    XML_SetCommentHandler(parser.get(), onXmlComment);
    XML_SetProcessingInstructionHandler(parser.get(), onXmlProcessing);
    XML_SetXmlDeclHandler(parser.get(), onXmlDeclaration);
    XML_SetStartDoctypeDeclHandler(parser.get(), onXmlDoctype);
    XML_SetEntityDeclHandler(parser.get(), onXmlEntity);
    // In pieces that fit expat's length type.
    constexpr std::size_t kPiece = std::size_t{1} << 28;
    XML_Status status = XML_STATUS_OK;
    std::size_t done = 0;
    // Runs at least once, so that empty input also reaches expat as a final piece and fails there.
    // With 2^28 + 10 bytes, the first call takes 268435456 with the final flag off and the second
    // takes 10 with it on.
    do {
        const std::size_t piece = std::min(kPiece, size - done);
        status = XML_Parse(parser.get(), data + done, int(piece), done + piece == size);
        done += piece;
    } while (status == XML_STATUS_OK && done < size);
    // Comes before the status check, because stopping for an exception leaves an error status too.
    if (state.failure) {
        std::rethrow_exception(state.failure);
    }
    if (status != XML_STATUS_OK || !state.refusal.empty()) {
        const XML_Error code = XML_GetErrorCode(parser.get());
        // An unknown encoding shows at the XML declaration. With no root seen, nothing has been
        // handed over, and wx can start again from the first byte.
        if (code == XML_ERROR_UNKNOWN_ENCODING && state.refusal.empty() && state.root == nullptr) {
            wxMemoryInputStream input(data, size);
            if (!fallback.Load(input)) {
                error = wxS("XML in an unknown encoding");
                return false;
            }
            usedFallback = true;
            return true;
        }
        const wxString cause =
            state.refusal.empty() ? wxString(XML_ErrorString(code)) : state.refusal;
        error =
            wxString::Format(wxS("XML parsing error: %s at line %lu"), cause,
                             static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())));
        return false;
    }
    state.endText();
    if (state.root == nullptr) {
        error = wxS("XML parsing error: no root element");
        return false;
    }
    return true;
}

bool readXmlBytes(std::vector<char>& bytes, wxInputStream& stream, wxString& error) {
    // The length is just a hint for the reservation; a stream that cannot tell it is read all the
    // same.
    if (const wxFileOffset length = stream.GetLength(); length > 0) {
        bytes.reserve(std::size_t(length) + 1);
    }
    char block[1 << 16];
    while (stream.IsOk() && !stream.Eof()) {
        stream.Read(block, sizeof block);
        const std::size_t got = stream.LastRead();
        // Ends the loop even if the stream still calls itself good, which could otherwise repeat
        // forever.
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    if (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF) {
        error = wxS("XML could not be read from its stream");
        return false;
    }
    return true;
}

}  // namespace

bool loadXmlDocument(wxXmlDocument& document, const char* data, std::size_t size, wxString& error) {
    SXmlReaderState state;
    wxXmlDocument other;
    bool usedFallback = false;
    if (!parseXmlIntoState(state, data, size, other, usedFallback, error)) {
        return false;
    }
    if (usedFallback) {
        document = other;
        return true;
    }
    // The document is first changed here, after the parse has succeeded, and takes over the tree
    // from the state.
    document.SetDocumentNode(state.top.release());
    if (!state.version.empty()) {
        document.SetVersion(state.version);
    }
    if (!state.encoding.empty()) {
        document.SetFileEncoding(state.encoding);
    }
    document.SetDoctype(state.doctype);
    return true;
}

bool readXmlRootChildren(const char* data, std::size_t size, IXmlRootChildReader& reader,
                         wxString& error) {
    SXmlReaderState state;
    state.childReader = &reader;
    wxXmlDocument other;
    bool usedFallback = false;
    if (!parseXmlIntoState(state, data, size, other, usedFallback, error)) {
        return false;
    }
    if (usedFallback) {
        wxXmlNode* root = other.GetRoot();
        // wx has built the whole tree, so the root is copied as name and attributes alone to show
        // readRoot the same childless element as the expat path does.
        wxXmlNode head(wxXML_ELEMENT_NODE, root->GetName());
        for (const wxXmlAttribute* a = root->GetAttributes(); a != nullptr; a = a->GetNext()) {
            head.AddAttribute(a->GetName(), a->GetValue());
        }
        reader.readRoot(head);
        // The next child is looked up after the call, so this one must still be linked to its
        // siblings then.
        for (wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
            reader.readRootChild(*child);
        }
    }
    return true;
}

// The bytes all stay in memory until the last child has been handed over; just the tree is kept
// small.
bool readXmlRootChildren(wxInputStream& stream, IXmlRootChildReader& reader, wxString& error) {
    std::vector<char> bytes;
    return readXmlBytes(bytes, stream, error) &&
           readXmlRootChildren(bytes.data(), bytes.size(), reader, error);
}

bool loadXmlDocument(wxXmlDocument& document, wxInputStream& stream, wxString& error) {
    std::vector<char> bytes;
    return readXmlBytes(bytes, stream, error) &&
           loadXmlDocument(document, bytes.data(), bytes.size(), error);
}

}  // namespace wxutil
