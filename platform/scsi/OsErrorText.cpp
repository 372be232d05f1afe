/*
 * Turns an errno value into a sentence that tells the user what to do, with the system's own text
 * for numbers it has no case for. owningGroupName supplies the group that the EACCES sentence
 * names; the caller looks it up and passes it in.
 */
#include "platform/scsi/OsErrorText.h"

#include <grp.h>
#include <string.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace platform::scsi {

namespace {

std::string systemText(int error) {
    // A buffer of the call's own keeps this usable from several threads.
    char buffer[256] = {};
    // GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return text != nullptr ? text : "";
}

}  // namespace

std::string describeOsError(int error, const std::string& devicePath, OsErrorContext context,
                            const std::string& groupName) {
    switch (error) {
        case EACCES: {
            const std::string group = groupName.empty() ? "cdrom" : groupName;
            return "No permission to use " + devicePath + ": add your user to the group \"" +
                   group + "\" that owns the device, then log out and log in again.";
        }
        case EPERM:
            // The same number has two meanings: on a command it points to a missing capability, on
            // opening it says only that the system does not permit it.
            if (context == OsErrorContext::command) {
                return "The drive " + devicePath +
                       " refused a command that needs the CAP_SYS_RAWIO capability (vendor "
                       "commands): run the program with that capability or as root.";
            }
            return "Not permitted to open " + devicePath + ".";
        case EBUSY:
            return "Another program holds the drive " + devicePath +
                   ": close it (or wait until it is done) and try again.";
        case ENOMEDIUM:
            return "There is no disc in the drive " + devicePath + ".";
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return "The drive " + devicePath + " is not there (any more).";
        default:
            // Error 5 (EIO) while opening /dev/sr0 reads "The system refused to open /dev/sr0:
            // Input/output error (5)."
            return "The system refused " +
                   std::string(context == OsErrorContext::open ? "to open " : "a command on ") +
                   devicePath + ": " + systemText(error) + " (" + std::to_string(error) + ").";
    }
}

std::string owningGroupName(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    // An unknown group id is no error for getgrgid_r: it returns 0 and leaves found null, so both
    // are checked. An entry too big for the 4096 bytes also ends as an empty name.
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return {};
    }
    // The name points into the local buffer; the returned string copies it before the buffer goes.
    return found->gr_name;
}

}  // namespace platform::scsi
