#pragma once

#include <string>

#include "kelvad/support/TempFileContainer.h"
#include "vanto/core/Ptr.h"

class TiXmlDocument;
class TiXmlElement;

// The files through which the main program hands work to its helper programs: a twnotifyfile
// (root "twnotifyfile", one section per use, all data in attributes) written for a helper that
// is then started with the file's path. This base holds the application values every section
// begins with, writes the file and starts the helper. Lives on the caller's stack on the GUI
// thread; every failure ends quietly in an empty path or a false result.
class CTWNotify {
public:
    // Where the files go and where the helpers are.
    struct SPlaces {
        // The application's temporary-file container (the transfer file); may be null.
        vanto::P<CTempFileContainer> tempFiles;
        // The folder of the unique files, ending with "/": one that survives a restart, as a
        // notification to be shown after the next login waits there.
        std::u16string uniqueFolder;
        // The folder of the running program, ending with "/".
        std::string programFolder;
    };

    explicit CTWNotify(SPlaces places);
    virtual ~CTWNotify();

    CTWNotify(const CTWNotify&) = delete;
    CTWNotify& operator=(const CTWNotify&) = delete;

    // Whether this system has the helper's feature.
    virtual bool IsSupported() = 0;

    void SetAppValues(const std::u16string& path, const std::u16string& shortcutName,
                      const std::u16string& appModelId);
    // Appends "appvalues" with "path", "appmodelid" and "shortcutname" (UTF-8) to the section.
    void WriteAppValues(TiXmlElement& section) const;
    // Prints the document (one tab per level, "\n" line breaks, " />" for empty elements, no
    // declaration, UTF-8) into a file only the user may read and returns its path; empty when
    // no file could be written. uniqueTempFile: a new "twnotify_<8 hex>_TmpMsg" in the unique
    // files' folder (for helpers that delete the file themselves); otherwise the container's
    // transfer file, whose earlier file is deleted first, so at most one exists.
    std::u16string WriteTempFile(const TiXmlDocument& document, bool uniqueTempFile);
    // Starts the helper of that file name from the program's folder with the parameter text
    // (split into arguments as a Windows program's command line is), directly, never through a
    // shell, and without waiting for it. False when the parameter text is empty, else true.
    bool StartHelper(const std::u16string& parameters, const std::string& helperName);

protected:
    const std::u16string& GetAppPath() const { return m_path; }
    const std::u16string& GetShortcutName() const { return m_shortcutName; }
    const std::u16string& GetAppModelId() const { return m_appModelId; }

private:
    std::u16string UniqueTempFile();
    std::u16string TransferFile();

    SPlaces m_places;
    std::u16string m_path;
    std::u16string m_shortcutName;
    std::u16string m_appModelId;
};
