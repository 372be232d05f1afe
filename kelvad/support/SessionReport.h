#pragma once
// The run report: one XML document per run of the main program with the processes it ran,
// the errors, log lines and exceptions inside them, facts about the machine and the engine,
// editor logs and, before it is sent, the application's facts and the problem-report form.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "vanto/core/Exception.h"

class CExceptionBase;
class CLogFile;
class CSessionReport;

// Process types of "app-process" entries.
namespace ReportProcess {
inline constexpr const char* kProject = "project";
inline constexpr const char* kDetectDisc = "detect-disc";
inline constexpr const char* kReadData = "read-data";
inline constexpr const char* kCachingDataOnHdd = "cacheing-data-on-hdd";
inline constexpr const char* kCreateDiscImageDvdBdmv = "create-discimage-dvd-bdmv";
inline constexpr const char* kEraseDisc = "erase-disc";
inline constexpr const char* kVerifyDisc = "verify-disc";
inline constexpr const char* kWaitForFileInformation = "wait-for-file-information";
inline constexpr const char* kReadIndex = "read-index";
inline constexpr const char* kAudioCdDbQuery = "audiocd-db-query";
inline constexpr const char* kInitMovieDiscManager = "init-moviedisc-manager";
inline constexpr const char* kInitModules = "init-modules";
inline constexpr const char* kInitPlugins = "init-plugins";
inline constexpr const char* kInitSkins = "init-skins";
inline constexpr const char* kCheckAudioAdapter = "check-audio-adapter";
inline constexpr const char* kCheckGraphicsAdapter = "check-graphics-adapter";
inline constexpr const char* kWriteData = "write-data";
inline constexpr const char* kWriteBackup = "write-backup";
inline constexpr const char* kWriteCryptedDisc = "write-crypteddisc";
inline constexpr const char* kEnumerateDrives = "enumerate-drives";
}  // namespace ReportProcess

// A handle to one "error" element of the report, made by CSessionReport::AddElement. Copied
// freely; a default handle does nothing. Valid until the report's next Init. Every operation
// holds the report's lock.
class CReportErrorHandle {
public:
    CReportErrorHandle() = default;

    // Appends "fatal-for" with the process id unless the error already has one with it; a null
    // text does nothing.
    void MarkFatalFor(const char* processId);
    // MarkFatalFor the process that was current when the error was added (when there was one).
    void MarkFatal();
    // "ignore", "retry", "abort" or "circumvert".
    void SetHandling(const char* handling);
    void MarkShown();

    const std::string& GetProcessId() const { return m_processId; }
    bool IsEmpty() const { return m_element == nullptr; }

private:
    friend class CSessionReport;

    std::recursive_mutex* m_lock = nullptr;
    TiXmlElement* m_element = nullptr;
    std::string m_processId;
};

// The run report (see above). The application owns one from its construction to its end;
// every thread may write into it: each operation holds the report's re-entrant lock for its
// whole duration, and elements are built and cleaned before the lock is taken, so a lock is
// held only while the tree changes. Every text that reaches the document is valid XML 1.0:
// characters XML does not allow become "?", names are made valid ("_" for characters a name
// may not hold), prefixes that an added element uses without declaring them are declared on
// the root. Raises nothing for bad input; WriteTo reports a failed write as false.
class CSessionReport : public TiXmlDocument {
public:
    CSessionReport();
    ~CSessionReport() override;
    CSessionReport(const CSessionReport&) = delete;
    CSessionReport& operator=(const CSessionReport&) = delete;

    // Drops everything and builds the root and its six sections; "log" becomes current. The
    // process counter keeps counting.
    void Init();

    // A new "app-process" element (not appended) with begin time, type and the next id.
    TiXmlElement BeginProcess(const char* type);
    // Appends a copy under the current element and makes it current; returns the copy.
    TiXmlElement* PushElement(const TiXmlElement& element);
    // Closes the open elements up to the innermost one of the type, which gets its end time;
    // without one every open element is closed and no end time is written.
    void EndProcess(const char* type);

    void AddError(const std::string& text);
    void AddErrorW(const std::u16string& text);
    // The text, " - Windows Error: (", the code, ") " and the system's text for the code.
    void AddWindowsError(const std::u16string& text, std::uint32_t code);
    // Narrow texts are Windows-1252; every text is percent-escaped.
    void AddLog(const char16_t* text);
    void AddLog(const std::u16string& text);
    void AddLog(const std::string& text);
    void AddLog(const char* text);
    // A "log" element whose one attribute is named by the name and holds the message.
    void AddNamedLog(const std::u16string& name, const std::u16string& message);
    void AddVantoException(const vanto::CException& exception);
    void AddElement(const TiXmlElement& element, CReportErrorHandle* handle = nullptr);
    // Text that does not parse (an empty one too) becomes an "invalid-element" entry.
    void AddXmlText(const std::string& text, CReportErrorHandle* handle = nullptr);
    void AddXmlOf(const CExceptionBase& exception, CReportErrorHandle* handle = nullptr);

    // Stores the XML (wrapped in "system-info" when wrap is set) under the id in
    // "system-infos", replacing an entry of the id; text that does not parse becomes an
    // "invalid-system-info" entry. xml may be null.
    void AddSystemInfo(const char* xml, const std::string& id, bool wrap);
    // The same on "logfile-infos".
    void AddLogfileInfo(const char* xml, const std::string& id, bool wrap);

    // Rebuilds "app" and "local-strings" and sets the form's target, from the registered
    // application (see AppServices.h); nothing without one.
    void FillAppInfo(const std::u16string& message, const std::u16string& title);
    // Appends "string" with the id and the value, line feeds written as "<br />".
    void AddLocalString(TiXmlElement& parent, const char* key, const std::u16string& value);

    // The document printed (tabs, "\n"), without declaration.
    std::string ToString();
    // The byte-order mark EF BB BF, then ToString; false when writing fails. The file stays
    // open.
    bool WriteTo(CLogFile& file);

    // Moves the element's own "xmlns:" declarations to the root (the root keeps a value it has).
    void HoistNamespaces(TiXmlElement& element);
    // Cleans the element and everything below it (see the class comment).
    static void SanitizeElement(TiXmlElement& element);

    TiXmlElement* GetRootElement() const { return m_root; }
    TiXmlElement* GetCurrentElement() const { return m_current; }

private:
    void appendOwned(TiXmlElement* element);
    void appendTimed(const char* name, const char* attribute, const std::string& value);
    void addSectionEntry(TiXmlElement*& section, const char* entryName, const char* invalidName,
                         const char* xml, const std::string& id, bool wrap);
    // The prefixes an element uses without declaring them itself, found before the lock is
    // taken; declarePrefixes (under the lock) gives those the root lacks a declaration.
    static std::vector<std::string> UsedPrefixes(const TiXmlElement& element);
    void declarePrefixes(const std::vector<std::string>& prefixes);
    TiXmlElement* addSection(const char* name);

    TiXmlElement* m_root = nullptr;
    TiXmlElement* m_app = nullptr;
    TiXmlElement* m_form = nullptr;
    TiXmlElement* m_systemInfos = nullptr;
    TiXmlElement* m_logfileInfos = nullptr;
    TiXmlElement* m_localStrings = nullptr;
    TiXmlElement* m_log = nullptr;
    TiXmlElement* m_current = nullptr;
    std::recursive_mutex m_lock;
    std::int32_t m_processCounter = 0;
};
