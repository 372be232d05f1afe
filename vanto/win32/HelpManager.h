#pragma once

#include <string>

#include "vanto/core/Help.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The manual of a help file "name.chm": its pages are HTML files in the folder "name/" beside
// it, shown in the desktop's browser. A topic maps to the page named after it, with every "."
// and "/" replaced by "_" and ".htm" appended (before an anchor "#..."); without a topic the
// folder's "index.htm" is shown.
class CChmHelp : public CObject, public IHelp {
public:
    // The opener is the program that shows a page ("xdg-open" from PATH unless another is
    // given); it gets the page's address as its one argument, never through a shell.
    explicit CChmHelp(const IURI& uri, std::string opener = "xdg-open");

    // Shows the topic's page; nothing happens when the manual's folder is missing or the
    // opener cannot be started.
    void showTopic(const String& topic) override;

    // The page of a topic: "setup.general/step1" gives "setup_general_step1.htm",
    // "page#anchor" gives "page.htm#anchor", the null text "index.htm".
    static String pageOfTopic(const String& topic);
    // The address given to the opener: the "file" URI of the page in the manual's folder, an
    // anchor kept; the null text when the manual has no folder of pages here.
    String getTopicAddress(const String& topic);
    // The manual's folder of pages, with a trailing "/"; the null text when the help file is
    // not a local file.
    String getPagesFolder();

private:
    P<IURI> m_uri;
    std::string m_opener;
};

// Makes a CChmHelp for a help file with the extension ".chm" (in any case); null for any
// other.
class CHelpManager : public CObject, public IHelpManager {
public:
    P<IHelp> createHelp(const IURI& uri) override;
};

}  // namespace vanto::win32
