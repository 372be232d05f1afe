#pragma once
// What the cover editor asks of the program that embeds it: the program's services
// (IParentApplication) and the page window that shows a cover wizard (IParentFrame). Both are
// implemented by the host; the editor calls them on the GUI thread.

#include <string>

class wxWindow;

namespace ced {

class IParentApplication {
public:
    virtual ~IParentApplication() = default;
    // Shows a help topic; for a wizard page the topic is the page's fixed name.
    virtual void showHelp(const std::u16string& topic) = 0;
    // True: the editor asks selectDrive instead of showing a drive choice of its own.
    virtual bool canSelectDrive() = 0;
    // The path of the drive that holds the disc to import; empty when the user cancelled.
    virtual std::u16string selectDrive() = 0;
    // The current cover project file (empty while unnamed), told after an open or a save.
    virtual void setProjectFile(const std::u16string& path) = 0;
    // Told each time the wizard's modified state is set.
    virtual void setModified(bool modified) = 0;
    // Opens an address or a document; false when it could not be opened.
    virtual bool openExternal(const std::u16string& target) = 0;
};

class IParentFrame {
public:
    virtual ~IParentFrame() = default;
    // The host page's window: the wizard builds its windows inside it and fits them to it.
    virtual wxWindow* getWindowHandle() = 0;
    // The wizard's own title ("%APPNAME% [%PROJECTFILE%]" expanded); the host may ignore it.
    virtual void setTitle(const std::u16string& text) = 0;
    // Title and subtitle of the wizard page just shown.
    virtual void setPageTitle(const std::u16string& text) = 0;
    virtual void setPageDescription(const std::u16string& text) = 0;
    // The wizard's step or its Next permission changed: the host refreshes its buttons.
    virtual void updateButtons() = 0;
    // The user agreed to leave the cover editor: the host leaves its page.
    virtual void close() = 0;
};

}  // namespace ced
