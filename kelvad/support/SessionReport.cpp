/*
 * Builds the run report as a TinyXML tree and prints it, with one recursive lock around changes
 * and printing. New entries go under m_current, the innermost open element: PushElement moves it
 * down, and EndProcess moves it back up, no further than m_log. Elements from callers are cloned
 * and cleaned, and their prefixes are declared on the root, before the tree takes them over. An
 * error handle keeps the stored element and the report's lock, so the error can be annotated
 * later.
 */
#include "kelvad/support/SessionReport.h"

#include <cstring>
#include <memory>

#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/LogFile.h"
#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/TextHelpers.h"
#include "kelvad/support/XmlPrint.h"
#include "vanto/win32/Win32Error.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Narrows each UTF-16 unit to one char, which loses nothing only for ASCII, so it must be given
// escaped text.
std::string asciiOf(const std::u16string& escaped) {
    // percentEscapeText leaves only printable ASCII.
    return std::string(escaped.begin(), escaped.end());
}

std::u16string codePageToWide(const char* text, std::size_t length) {
    return vanto::String(text, static_cast<std::int32_t>(length)).toStdU16String();
}

}  // namespace

CSessionReport::CSessionReport() {
    Init();
    m_processCounter = 0;
}

CSessionReport::~CSessionReport() = default;

// The tree owns the new element; the returned pointer is only a reference and holds until the next
// Clear.
TiXmlElement* CSessionReport::addSection(const char* name) {
    return m_root->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void CSessionReport::Init() {
    const Lock lock(m_lock);
    // Deletes the old tree, so the section pointers, m_current and elements handed out earlier are
    // invalid until the members are set again below.
    Clear();
    m_root = new TiXmlElement("report");
    m_root->SetAttribute("xmlns", reportNamespace().c_str());
    m_root->SetAttribute("xmlns:zub", vendorNamespace().c_str());
    m_root->SetAttribute("xmlns:tw", productNamespace().c_str());
    m_root->SetAttribute("xmlns:crash", crashNamespace().c_str());
    LinkEndChild(m_root);
    m_app = addSection("app");
    m_form = addSection("form");
    m_systemInfos = addSection("system-infos");
    m_logfileInfos = addSection("logfile-infos");
    m_localStrings = addSection("local-strings");
    m_log = addSection("log");
    // The log section is the floor of the stack of open elements; EndProcess stops there.
    m_current = m_log;
}

TiXmlElement CSessionReport::BeginProcess(const char* type) {
    TiXmlElement process("app-process");
    process.SetAttribute("begin-time", utcTimestampText().c_str());
    process.SetAttribute("type", sanitizeXmlText(type != nullptr ? type : "", '?').c_str());
    // The lock covers the counter, so two threads cannot draw the same id.
    const Lock lock(m_lock);
    process.SetAttribute("id", m_processCounter++);
    return process;
}

TiXmlElement* CSessionReport::PushElement(const TiXmlElement& element) {
    // Clone hands over a new element; the pointer frees it if cleaning throws before the tree
    // takes it.
    std::unique_ptr<TiXmlElement> copy(element.Clone()->ToElement());
    SanitizeElement(*copy);
    const std::vector<std::string> prefixes = UsedPrefixes(*copy);
    const Lock lock(m_lock);
    // The element's own declarations reach the root first, so declarePrefixes sees them when it
    // looks for what the root lacks.
    HoistNamespaces(*copy);
    declarePrefixes(prefixes);
    m_current = m_current->LinkEndChild(copy.release())->ToElement();
    return m_current;
}

void CSessionReport::EndProcess(const char* type) {
    // A null type counts as the empty text, as it does in BeginProcess.
    const std::string wanted = type != nullptr ? type : "";
    const std::string now = utcTimestampText();
    const Lock lock(m_lock);
    // With project, read-data and verify-disc open, ending "read-data" closes verify-disc without
    // an end time, stamps read-data and leaves project current.
    while (m_current != m_log) {
        TiXmlElement* taken = m_current;
        // Moving up before the comparison closes the matching element too.
        m_current = taken->Parent()->ToElement();
        const char* takenType = taken->Attribute("type");
        if (takenType != nullptr && wanted == takenType) {
            taken->SetAttribute("end-time", now.c_str());
            return;
        }
    }
}

// Takes ownership at once, so the element is freed if locking fails.
void CSessionReport::appendOwned(TiXmlElement* element) {
    std::unique_ptr<TiXmlElement> owned(element);
    const Lock lock(m_lock);
    m_current->LinkEndChild(owned.release());
}

// Stores the value as given, so callers must clean or escape it first.
void CSessionReport::appendTimed(const char* name, const char* attribute,
                                 const std::string& value) {
    auto* element = new TiXmlElement(name);
    element->SetAttribute(attribute, value.c_str());
    element->SetAttribute("time", utcTimestampText().c_str());
    appendOwned(element);
}

void CSessionReport::AddError(const std::string& text) {
    appendTimed("ERROR", "descr", sanitizeXmlText(text, '?'));
}

void CSessionReport::AddErrorW(const std::u16string& text) {
    AddError(asciiOf(percentEscapeText(text)));
}

void CSessionReport::AddWindowsError(const std::u16string& text, std::uint32_t code) {
    const std::u16string message = vanto::win32::win32ErrorText(code).toStdU16String();
    // The text "Open" with code 5 gives "Open - Windows Error: (5) " and the system's message, all
    // escaped afterwards by AddErrorW.
    AddErrorW(text + u" - Windows Error: (" + utf8ToWstring(std::to_string(code)) + u") " +
              message);
}

void CSessionReport::AddLog(const char16_t* text) {
    // A null text still makes an entry, with an empty text.
    AddLog(std::u16string(text != nullptr ? text : u""));
}

void CSessionReport::AddLog(const std::u16string& text) {
    appendTimed("log", "text", asciiOf(percentEscapeText(text)));
}

void CSessionReport::AddLog(const std::string& text) {
    AddLog(codePageToWide(text.data(), text.size()));
}

void CSessionReport::AddLog(const char* text) {
    // Both branches are std::u16string, so the call goes to the wide overload and not back to this
    // one.
    AddLog(text != nullptr ? codePageToWide(text, std::strlen(text)) : std::u16string());
}

void CSessionReport::AddNamedLog(const std::u16string& name, const std::u16string& message) {
    // The name becomes an attribute name: no namespace prefix and no declaration.
    std::string attribute = sanitizeXmlName(wstringToUtf8(name));
    for (char& c : attribute) {
        if (c == ':') {
            c = '_';
        }
    }
    // This name would declare the default namespace, so it becomes "_xmlns". A name such as
    // "xmlns:a" is already "xmlns_a" by now.
    if (attribute == "xmlns") {
        attribute.insert(0, "_");
    }
    auto* element = new TiXmlElement("log");
    element->SetAttribute(attribute.c_str(), sanitizeXmlText(wstringToUtf8(message), '?').c_str());
    appendOwned(element);
}

void CSessionReport::AddVantoException(const vanto::CException& exception) {
    appendTimed("VANTOEXCEPTION", "vanto",
                sanitizeXmlText(exception.getMessage().toStdString(), '?'));
}

// Stores a copy like PushElement but leaves m_current alone, so later entries become its siblings,
// not its children.
void CSessionReport::AddElement(const TiXmlElement& element, CReportErrorHandle* handle) {
    std::unique_ptr<TiXmlElement> copy(element.Clone()->ToElement());
    SanitizeElement(*copy);
    const std::vector<std::string> prefixes = UsedPrefixes(*copy);
    const Lock lock(m_lock);
    HoistNamespaces(*copy);
    declarePrefixes(prefixes);
    TiXmlElement* stored = m_current->LinkEndChild(copy.release())->ToElement();
    // For other elements the handle stays as the caller passed it.
    if (handle != nullptr && stored->ValueStr() == "error") {
        handle->m_lock = &m_lock;
        handle->m_element = stored;
        // Directly under the log section there is no id; the handle then keeps an empty one and
        // MarkFatal does nothing.
        const char* id = m_current->Attribute("id");
        handle->m_processId = id != nullptr ? id : "";
    }
}

void CSessionReport::AddXmlText(const std::string& text, CReportErrorHandle* handle) {
    TiXmlDocument parsed;
    parsed.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // A document without a root element is treated like a parse error.
    const TiXmlElement* root = parsed.Error() ? nullptr : parsed.RootElement();
    if (root == nullptr) {
        auto* invalid = new TiXmlElement("invalid-element");
        invalid->SetAttribute("time", utcTimestampText().c_str());
        // The rejected text is kept as content, so the report still shows what was passed in.
        if (!text.empty()) {
            invalid->LinkEndChild(new TiXmlText(sanitizeXmlText(text, '?').c_str()));
        }
        appendOwned(invalid);
        return;
    }
    // AddElement clones the root, which belongs to the local document and goes away with it.
    AddElement(*root, handle);
}

void CSessionReport::AddXmlOf(const CExceptionBase& exception, CReportErrorHandle* handle) {
    AddXmlText(exception.GetXml(), handle);
}

std::string CSessionReport::ToString() {
    std::string out;
    // Keeps other threads from changing the tree while it is printed.
    const Lock lock(m_lock);
    printXml(*this, out);
    return out;
}

bool CSessionReport::WriteTo(CLogFile& file) {
    static constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    // The text goes out in pieces of about this size instead of one string of the whole report.
    static constexpr std::size_t kChunkSize = 256 * 1024;
    // An exception from writing or printing ends here as false; bytes already written stay in the
    // file.
    try {
        file.Write(kByteOrderMark, sizeof kByteOrderMark);
        std::string chunk;
        // The spare 4096 bytes let a piece run past the chunk size without the buffer growing at
        // once.
        chunk.reserve(kChunkSize + 4096);
        // Held through the file writes as well, so threads that add entries wait until printing is
        // done.
        const Lock lock(m_lock);
        printXml(*this, chunk, kChunkSize, [&file](std::string& text) {
            file.Write(text.data(), text.size());
            // Emptying the text lets the same buffer take the next piece.
            text.clear();
        });
        return true;
    } catch (...) {
        return false;
    }
}

void CReportErrorHandle::MarkFatalFor(const char* processId) {
    if (m_lock == nullptr || m_element == nullptr || processId == nullptr) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(*m_lock);
    // Looks for an entry with this id first, so repeated calls for one process add a single
    // "fatal-for".
    for (const TiXmlElement* child = m_element->FirstChildElement("fatal-for"); child != nullptr;
         child = child->NextSiblingElement("fatal-for")) {
        const char* id = child->Attribute("app-process-id");
        if (id != nullptr && std::strcmp(id, processId) == 0) {
            return;
        }
    }
    auto* fatal = new TiXmlElement("fatal-for");
    fatal->SetAttribute("app-process-id", sanitizeXmlText(processId, '?').c_str());
    m_element->LinkEndChild(fatal);
}

void CReportErrorHandle::MarkFatal() {
    if (!m_processId.empty()) {
        MarkFatalFor(m_processId.c_str());
    }
}

void CReportErrorHandle::SetHandling(const char* handling) {
    if (m_lock == nullptr || m_element == nullptr || handling == nullptr) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(*m_lock);
    // Setting the attribute again replaces its value, so the last handling stands.
    m_element->SetAttribute("handling", sanitizeXmlText(handling, '?').c_str());
}

void CReportErrorHandle::MarkShown() {
    if (m_lock == nullptr || m_element == nullptr) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(*m_lock);
    m_element->SetAttribute("shown", "true");
}
