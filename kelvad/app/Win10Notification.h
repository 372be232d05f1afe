#pragma once

#include <string>

#include "kelvad/app/TWNotify.h"

class TiXmlDocument;

// The completion notification of a job: a message in the desktop's notification area, shown
// by the session's notification service, now or once the user logs in next. The message
// travels as a twnotifyfile with the section "win10notificationssection": "appvalues", then
// "message" with "text1" (the text), "templateid" (4) and "deleteFile" (1 when the file is to
// go once it was shown). The desktop shows it from this process; for the next login the file
// waits in the unique files' folder and a one-shot autostart entry starts the program with
// "-notify" and the file. Lives on the caller's stack; every operation answers true without
// doing anything while no notification service answers. Raises nothing.
class CWin10Notification : public CTWNotify {
public:
    static constexpr int kTemplateId = 4;
    // The one autostart entry that shows a notification at the next login; a later
    // registration replaces an earlier one.
    static constexpr const char* kNextLogonEntryId = "tarnwell-twnotify";

    explicit CWin10Notification(SPlaces places);
    ~CWin10Notification() override;

    // Whether the session bus has a notification service that answers.
    bool IsSupported() override;

    // Shows the text now; false when the service did not take it.
    bool Show(const std::u16string& text);
    // Shows the message of a notification file of this user and removes the file when it says
    // so (deleteFile 1); false when the file cannot be read, is no notification file or the
    // service did not take it.
    bool ShowFile(const std::u16string& path);
    // Writes the notification file (deleteFile 1) and the autostart entry that shows it at the
    // next login; false, with nothing left behind, when either cannot be written.
    bool ShowAfterNextLogon(const std::u16string& text);
    // Removes the next-login start when it is the one of this program for the file; true when
    // no autostart entry starts it any longer.
    bool ForgetNextLogonStart(const std::u16string& path);

    // Builds the notification document and writes it (a unique file when deleteFile, else the
    // transfer file); path is the file's, empty on any failure. True when a file was written.
    bool BuildFile(std::u16string& path, const std::u16string& text, bool deleteFile);
    // The autostart entry that runs this program with "-notify" and the file.
    std::string NextLogonEntry(const std::u16string& path) const;

    // Replaces every occurrence of find, going on after each replacement (so a replacement is
    // never searched again). An empty find changes nothing.
    static std::u16string ReplaceAll(std::u16string text, const std::u16string& find,
                                     const std::u16string& replacement);

private:
    void BuildDocument(TiXmlDocument& document, const std::u16string& text, bool deleteFile) const;
    std::string NextLogonExecLine(const std::u16string& path) const;
};
