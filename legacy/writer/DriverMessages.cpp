/*
 * Turns numeric message ids into a level and an English text, sends messages with named values to
 * the engine's sink, and fills such values into a text's placeholders. The two lookups share one
 * constant table, indexed by the distance from the first id. Reporting sends the id and a property
 * store but not the text, so the two are joined by a separate lookup and a formatting call on that
 * store. That works only while the value names given to the report match the names in the
 * placeholders.
 */
#include "legacy/writer/DriverMessages.h"

#include <cstdio>
#include <cstring>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/EngineString.h"
#include "vorx/Manager.h"
#include "vorx/Properties.h"

namespace {

// One row of the table. It does not hold its own id, which follows from the position alone: the
// first row is id -121, so id 0 sits at index 121 and id 81 at index 202.
struct MessageEntry {
    // The sign of the id does not settle the level: -102 to -95 are negative yet have level 1, as
    // do the positive ids 42 and 46 to 50.
    int level;
    // Points at a string literal, which lives as long as the program, so nobody frees it.
    // Placeholders in it are still unfilled.
    const char* text;
};

// One entry per id from -121 to 81, in that order.
constexpr MessageEntry kMessages[] = {
    {0, "<First string>"},                                                        // -121
    {0, "Memory allocation failed"},                                              // -120
    {0, "Disctype can't be finalized"},                                           // -119
    {0, "Disc can't be reproduced - Reason not known."},                          // -118
    {0, "Disc can't be reproduced - Track-size too small (<32)."},                // -117
    {0, "Disc can't be reproduced - Gap-size too small (<16)."},                  // -116
    {0, "Known bootimage size required using a mkisofs bootimage."},              // -115
    {0, "Boot-image is meant to be patched by with the MkISOFs method."},         // -114
    {0, "The size of the bootimage is too small."},                               // -113
    {0, "The blocksize of a stream wasn't expected."},                            // -112
    {0, "The header of the bootimage is corrupt."},                               // -111
    {0, "Size of boot image could not be determined."},                           // -110
    {0, "Disc is not a data-disc."},                                              // -109
    {0, "There was not enough time to complete the function."},                   // -108
    {0, "There is not enough space available to create/update the filesystem."},  // -107
    {0, "Some IFO files are missing."},                                           // -106
    {0, "Some BUP files are missing."},                                           // -105
    {0, "Some VOB files are missing."},                                           // -104
    {0, "A DVD-Video IFO file could not be read."},                               // -103
    {1, "A DVD-Video IFO file contained invalid data."},                          // -102
    {1, "The data of the IFO files is not valid."},                               // -101
    {1,
     "A DVD-Video IFO file contained invalid data: start sector of bup file collides with video "
     "data."},                                                                            // -100
    {1, "The data of the IFO files is not valid. VMG files size mismatch."},              // -99
    {1, "A DVD-Video IFO file contained invalid data: The startsector of VTS is zero."},  // -98
    {1, "A DVD-Video IFO file contained invalid data: ifo file size mismatch."},          // -97
    {1, "A DVD-Video IFO file contained invalid data: 32k offset mismatch."},             // -96
    {1,
     "A DVD-Video IFO file contained invalid data: vmg size collides to first title start."},  // -95
    {0, "Drive Error. (KEY: %x_SENSEKEY% ASC:%x_ASC%: ASCQ:%x_ASCQ%)."},                     // -94
    {0, "The disc (DT: %_DT%) is lost."},                                                    // -93
    {0, "The disc (DT: %d_DT%) is not open."},                                               // -92
    {0, "DiscInDrive: Error. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ% - %s_MESSAGE%)"},  // -91
    {0,
     "DiscInDrive: Drive becoming ready. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ% - "
     "%s_MESSAGE%)"},  // -90
    {0,
     "DiscInDrive: No disc in drive. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ% - "
     "%s_MESSAGE%"},                                          // -89
    {0, "Third Party error."},                                // -88
    {0, "WriteCD: Verification failed. (Sector %d_LBA%)."},   // -87
    {0, "The file size is too large."},                       // -86
    {0, "The detection of filesystems failed."},              // -85
    {0, "The disc (DT: %_DT%) is not the orignal disc."},     // -84
    {0, "The disc type (DT: %d_DT%) is not supported."},      // -83
    {0, "The disc type (DT: %d_DT%) is compatible."},         // -82
    {0, "The disc (DT: %d_DT%) is not erasable."},            // -81
    {0, "The disc (DT: %d_DT%) is empty."},                   // -80
    {0, "The disc (DT: %d_DT%) has not enough free space."},  // -79
    {0, "The disc (DT: %d_DT%) is not empty."},               // -78
    {0, "The disc (DT: %d_DT%) is not writable."},            // -77
    {0,
     "The filesystems on the disc (DT: %d_DT%) are not compatible with the selected "
     "filesystems."},                                                                        // -76
    {0, "WriteCD: Verify failed. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},            // -75
    {0, "WriteCD: Write and verify failed. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},  // -74
    {0, "ReadCD: Read failed. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},               // -73
    {0, "EraseCD: Blank command failed. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},     // -72
    {0, "WriteCD: close track failed. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},       // -71
    {0, "WriteCD: close session failed (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},      // -70
    {0, "WriteCD: open track failed. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},        // -69
    {0, "WriteCD: open session failed (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},       // -68
    {0, "Unknown disc type."},                                                               // -67
    {0, "WriteCD: Prebuffering failed."},                                                    // -66
    {0, "WriteCD: Formatting failed."},                                                      // -65
    {0, "BackupOnErrorStream: child stream is in error state."},                             // -64
    {0, "EraseCD: Could not erase cd."},                                                     // -63
    {0, "EraseCD: CD is not rewriteable."},                                                  // -62
    {0, "EraseCD: CD is lost."},                                                             // -61
    {0, "WriteCD: Buffer-Filling ReadStream failed."},                                       // -60
    {0, "Could not read from disc. (Sector %d_LBA%)"},                                       // -59
    {0, "CanCDBeWritten: Session-at-once is not supported by this device."},                 // -58
    {0, "CanCDBeWritten: the track-type can't be written."},                                 // -57
    {0, "User aborted process."},                                                            // -56
    {0, "WriteCD: Buffer underrun."},                                                        // -55
    {0, "Buffer: AsyncFillBuffer running"},                                                  // -54
    {0, "SetSpeed failed"},                                                                  // -53
    {0, "SetConfig failed"},                                                                 // -52
    {0, "Mode sense failed"},                                                                // -51
    {0, "Mode select failed"},                                                               // -50
    {0, "SetWriteParams verify failed"},                                                     // -49
    {0, "WriteCD: CD lost"},                                                                 // -48
    {0, "WriteCD: CanBeWritten failed"},                                                     // -47
    {0, "WriteCD: General options failed"},                                                  // -46
    {0, "CanCDBeWritten: GetWriterCaps failed"},                                             // -45
    {0, "CanCDBeWritten: No new session"},                                                   // -44
    {0, "WriteCD: Failed"},                                                                  // -43
    {0, "Attaching to mismatched cd"},                                                       // -42
    {0, "CD: CD not pseudo attached"},                                                       // -41
    {0, "CD: CD not attached"},                                                              // -40
    {0, "CanCDBeWritten: Datastream of Track %d_TRACK%: Skip failed"},                       // -39
    {0, "CanCDBeWritten: Datastream of Track %d_TRACK%: Read failed"},                       // -38
    {0, "CanCDBeWritten: Datastream of Track %d_TRACK%: Reset failed"},                      // -37
    {0,
     "CanCDBeWritten: Datastream of Track %d_TRACK%: GetLength is not consistent with "
     "stream"},                                                         // -36
    {0, "CanCDBeWritten: No data stream attached to track %d_TRACK%"},  // -35
    {0, "CanCDBeWritten: Capacity of data medium exceeded"},            // -34
    {0, "CanCDBeWritten: DAO mode not supported"},                      // -33
    {0,
     "CanCDBeWritten: CD recorder cannot append to a multisession CD in Disk At Once mode"},  // -32
    {0, "CanCDBeWritten: Must finalize, multisession not permitted in Disk At Once mode"},    // -31
    {0,
     "CanCDBeWritten: Additional recording sessions can only be added to a multisession CD"},  // -30
    {0, "CanCDBeWritten: Recording sessions cannot be empty"},                               // -29
    {0, "CreateTrack: CD already contains 99 tracks, no more tracks permitted"},             // -28
    {0, "FileStream: Not enough data read"},                                                 // -27
    {0, "FileStream: GetFullPathname failed"},                                               // -26
    {0, "Could not write to device. (KEY: %x_SENSEKEY% ASC:%x_ASC% ASCQ:%x_ASCQ%)"},         // -25
    {0, "Buffer has to hold at least %d_BLOCKS% blocks"},                                    // -24
    {0, "Stream object test failed"},                                                        // -23
    {0, "CD is read-only"},                                                                  // -22
    {0, "Stream: More bytes requested than supported by the stream length"},                 // -21
    {0, "FileStream: The file read by the file stream was changed"},                         // -20
    {0, "FileIO Error"},                                                                     // -19
    {0, "WriteCD: Track length not equal to read stream length"},                            // -18
    {0, "Buffer: Fill Readstream larger than initially reported"},                           // -17
    {0, "Buffer: Fill ReadStream, read failed, skipping stream"},                            // -16
    {0, "RemoveTrack: Failed, track not found"},                                             // -15
    {0, "RemoveTrack: Failed, session %2d_SESSION% is read-only (written to CD)"},           // -14
    {0, "MoveTrackBeforeTrack: Failed, one of the tracks not found"},                        // -13
    {0, "MoveTrackBeforeTrack: Failed, session %2d_SESSION% is read-only (written to CD)"},  // -12
    {0, "CreateTrack: Failed, session %02d_SESSION% is read-only (written to CD)"},          // -11
    {0, "CreateTrack: Unkown track type %d_TRACKTYPE%"},                                     // -10
    {0, "CreateTrack: QueryInterface failed"},                                               // -9
    {0,
     "RemoveSession: Session %1d_SESSION% could not be removed either because it was not attached "
     "to the CD-ROM object or it was not removable (i.e. written to CD)"},  // -8
    {0,
     "SetMultisession (%1d_ENABLE%): More than one session on the CD-ROM. The CD-ROM needs to be "
     "multisession"},                                              // -7
    {0, "Track %02x_TRACK%h: with illegal session number found"},  // -6
    {0, "Tray not unlocked"},                                      // -5
    {0, "Tray not locked"},                                        // -4
    {0, "Tray not closed"},                                        // -3
    {0, "Tray not opened"},                                        // -2
    {0, "Unknown"},                                                // -1
    {3, "No error"},                                               // 0
    {3, "Empty recordable disc mounted"},                          // 1
    {3, "Appendable recordable disc mounted"},                     // 2
    {3, "Complete disc mounted"},                                  // 3
    {3, "Other disc mounted"},                                     // 4
    {3, "%d_SESSIONS% sessions found"},                            // 5
    {3, "Detecting inserted cd-rom"},                              // 6
    {3, "CD/DVD detected. (DT:%d_DT%)"},                           // 7
    {3, "CD/DVD not detected"},                                    // 8
    {3, "Opening tray"},                                           // 9
    {3, "Tray opened"},                                            // 10
    {3, "Closing tray"},                                           // 11
    {3, "Tray closed"},                                            // 12
    {3, "Locking tray. (Count: %d_COUNT%)"},                       // 13
    {3, "Unlocking tray. (Count: %d_COUNT%)"},                     // 14
    {3, "Tray locked"},                                            // 15
    {3, "Tray unlocked"},                                          // 16
    {3,
     "Track %02x_TRACK%h: found in session %02d_SESSION% (LBA: %07d_LBA% Control:%d_CONTROL% "
     "PMA:%d_HASPMA% Length:%d_LENGTH% alt. Length:%d_ALTLENGTH%)"},  // 17
    {3, "Track %02x_TRACK%h: TrackInformation not found"},            // 18
    {3, "Track %02x_TRACK%h: PMA not found"},                         // 19
    {3, "SetMultisession (%1d_ENABLE%)"},                             // 20
    {3, "SetMultisession (%1d_ENABLE%):forces cd to be finalized"},   // 21
    {3, "SetFinalized(%1d_ENABLE%)"},                                 // 22
    {3, "SetFinalized(%1d_ENABLE%): forces cd to be multisession"},   // 23
    {3, "CreateSession: Session %02d_SESSION%"},                      // 24
    {3, "RemoveSession: Session %02d_SESSION%"},                      // 25
    {3, "CreateTrack: in Session %02d_SESSION%"},                     // 26
    {3, "CreateTrack: audio track"},                                  // 27
    {3, "CreateTrack: data mode 1 track"},                            // 28
    {3, "CreateTrack: data mode 2 track"},                            // 29
    {3, "CreateTrack: track created at index %2d_TRACK%"},            // 30
    {3, "MoveTrackBeforeTrack: Session %2d_SESSION%"},                // 31
    {3, "RemoveTrack: in Session %2d_SESSION%"},                      // 32
    {4, "Buffer::Read start"},                                        // 33
    {4,
     "Buffer::Read Write Cursor:%03d_WRITECURSOR% Read Cursor:%03d_READCURSOR% Diff:%03d_DIFF% "
     "Length Part1:%05d_PART1% Length Part2:%03d_PART2%"},  // 34
    {4, "Buffer::Read returned zero blocks"},               // 35
    {4, "WriteCD: write_part blocks:%d_BLOCKS% done"},      // 36
    {2, "Recording CD/DVD: (DT:%d_DT%)"},                   // 37
    {2, "CD/DVD recording completed"},                      // 38
    {2, "Pre-buffering data..."},                           // 39
    {2,
     "Writing track: %02d_TRACK% (Start predicted:%05X_PREDICTED_START%  "
     "actual:%05X_ACTUAL_START%;Length: %05X_LENGTH% "
     "(%02d_MINUTES%:%02d_SECONDS%:%02d_FRAMES%))"},                       // 40
    {2, "Writing lead-out"},                                               // 41
    {1, "BackupOnErrorStream activated"},                                  // 42
    {3, "Buffer::Read Read Cursor not aligned to buffer size"},            // 43
    {3, "Filestream: ReadFile(%05d_LENGTH%) took %03d_SECONDS% seconds"},  // 44
    {3, "WriteCD: Write took %03d_SECONDS% seconds"},                      // 45
    {1, "Filestream: File is located on a network drive"},                 // 46
    {1, "Filestream: File is located on a CD-ROM"},                        // 47
    {1, "Filestream: File is located on a removable disk"},                // 48
    {1, "Filestream: File is located on an unknown data medium"},          // 49
    {1, "WriteCD: Write executed twice"},                                  // 50
    {2,
     "WriteCD: Speed:%d_SPEED%x/%d_SPEEDKBS%KB/s Simulation:%d_SIMULATION% Disk At Once:%d_DAO% "
     "Multisession:%d_MULTISESSION% Finalized:%d_FINALIZED%"},   // 51
    {4, "Filestream: File is not opened in lowlevel mode"},      // 52
    {3, "CanCDBeWritten: Track will be padded with 0 values."},  // 53
    {3, "BackupOnErrorStream chopped stream"},                   // 54
    {3, "WriteCD: Detaching CD"},                                // 55
    {3, "WriteCD: Checks OK"},                                   // 56
    {3, "Flushing cache"},                                       // 57
    {3, "Cache flushed"},                                        // 58
    {3, "plainmessage"},                                         // 59
    {3, "WriteCD:Resetting device"},                             // 60
    {3, "Buffer: Filling Thread stopped"},                       // 61
    {3,
     "Buffer: Filling loop stopped. no more data. Count:%d_BLOCKCOUNT% Read:%d_BLOCKSREAD%"},  // 62
    {3, "Buffer: Filling loop stopped. canceled"},                                             // 63
    {3,
     "Track(%02d_TRACK%): attached datastream (%d_BYTES% bytes). Track length: "
     "%02d_MINUTES%:%02d_SECONDS%:%02d_FRAMES%"},                                     // 64
    {2, "Writing lead-in of %d_SESSION%"},                                            // 65
    {2, "Writing data"},                                                              // 66
    {4, "high frequency plain message"},                                              // 67
    {2, "Sessions beyond the first one will be written in the track-at-once mode."},  // 68
    {4, "Jitter Correction:No match found for sectors %d_START%-%d_END%."},           // 69
    {2, "EraseCD: Done"},                                                             // 70
    {2, "EraseCD: CD successfully erase."},                                           // 71
    {2, "WriteCD: Average write-speed %d_WSPEED% KB/s"},                              // 72
    {2, "WriteCD: Formatting started."},                                              // 73
    {2, "WriteCD: Formatting sucessfully completed."},                                // 74
    {2, "WriteCD: Prebuffering completed."},                                          // 75
    {3, "WriteCD: Writing fragment %d_START% - %d_END%."},                            // 76
    {2, "WriteCD: Writing on %d_DT% with write-speed %d_WSPEED% KB/s."},              // 77
    {2, "EraseCD: Erasing started."},                                                 // 78
    {2, "Adding boot image (MkISOFS: %d_MKISOFS%)."},                                 // 79
    {2, "Extracting boot image (MkISOFS: %d_MKISOFS%)."},                             // 80
    {3, "<Last string>"},                                                             // 81
};
// Ties the table to the id range: 81 - (-121) + 1 = 203 rows. A row added or dropped without
// moving a bound stops the build, where otherwise the ids after it would take a neighbour's text.
// Two rows in the wrong order pass this check, so a row has to go in at the place its id demands.
static_assert(std::size(kMessages) == kLastDriverMessage - kFirstDriverMessage + 1);

// Property types of the engine's store: integers go as type 1, texts as objects.
constexpr int32_t kTypeInteger = vorx::kPropertyUInt32;
constexpr int32_t kTypeObject = vorx::kPropertyInterface;

// An engine string of the single-byte text: the manager's when one is set, else our own.
vorx::IString* engineString(const std::string& text) {
    // The manager's reference is adopted, so it is given back when this block ends, after the
    // string has been made.
    if (vorx::Ref<vorx::IManager> manager = vorx::Ref<vorx::IManager>::adopt(GetLegacyManager())) {
        return manager->CreateStringA(text.c_str(), static_cast<int32_t>(text.size()));
    }
    // On either path the caller receives one reference and has to release it, as
    // reportDriverMessage does after the report.
    return new CString_Impl(text.c_str(), kCodePageAnsi, static_cast<int32_t>(text.size()));
}

}  // namespace

// Both bounds are tested before the table is touched, so an id of any value may be passed. An id
// in range becomes an index by subtracting the first id: -94 gives -94 + 121 = 27, the drive error
// row. The -1 for an unknown id is numerically below an error's 0, so code that compares levels
// has to test for it first.
int driverMessageLevel(int32_t id) {
    return id < kFirstDriverMessage || id > kLastDriverMessage
               ? -1
               : kMessages[id - kFirstDriverMessage].level;
}

// Uses the same bounds and index as driverMessageLevel, so an id has both a level and a text or
// neither. The text comes back raw, ready for formatDriverMessage. Check for null before that
// step: building the std::string it takes from a null pointer is undefined behaviour.
const char* driverMessageText(int32_t id) {
    return id < kFirstDriverMessage || id > kLastDriverMessage
               ? nullptr
               : kMessages[id - kFirstDriverMessage].text;
}

// Packs the values into a property store made by the sink, integers directly and texts as engine
// strings, reports, then drops its own references. The id is not checked against the table; one
// outside it is passed on like any other.
void reportDriverMessage(vorx::IMessageSink* sink, int32_t area, int32_t messageClass, int32_t id,
                         const std::vector<DriverValue>& values) {
    // The filter is asked before anything is allocated, so a suppressed message creates no store
    // and no strings. The null test has to come first because the same condition calls the sink.
    if (sink == nullptr || sink->IsFiltered(id)) {
        return;
    }
    // Stays null for a message without values and also when the sink makes no store. The report
    // below goes out in both cases, so a receiver cannot count on having a store.
    vorx::IProperties* properties = values.empty() ? nullptr : sink->CreateProperties();
    std::vector<vorx::IString*> strings;
    if (properties != nullptr) {
        for (const auto& [name, value] : values) {
            if (const auto* number = std::get_if<int32_t>(&value)) {
                // The step through uint32_t keeps a negative number to 32 bits. With a 64-bit
                // uintptr_t, -1 becomes 0xFFFFFFFF; cast directly it would be sign-extended to
                // 0xFFFFFFFFFFFFFFFF, too wide for the 32-bit type named beside it.
                properties->Set(name.c_str(),
                                static_cast<uintptr_t>(static_cast<uint32_t>(*number)),
                                kTypeInteger);
            } else if (vorx::IString* string = engineString(std::get<std::string>(value))) {
                // The pointer is converted to IInterface before it becomes an integer, because
                // formatDriverMessage gets it back as an IInterface and casts down from there.
                // Where a class has several bases the two addresses can differ, so the inner cast
                // must stay. A string that came back null is left out, and its placeholder then
                // remains unfilled.
                properties->Set(name.c_str(),
                                reinterpret_cast<uintptr_t>(static_cast<vorx::IInterface*>(string)),
                                kTypeObject);
                strings.push_back(string);
            }
        }
    }
    // The store and the strings are held by this function's own references until the call returns.
    // A sink that wants the store for later has to take a reference of its own.
    sink->Report(area, messageClass, id, properties);
    if (properties != nullptr) {
        properties->Release();
    }
    // Drops the one reference engineString handed over for each text. Only strings that were made
    // are in the list, so no null test is needed, and without a store the list is empty.
    for (vorx::IString* string : strings) {
        string->Release();
    }
}

// The value is named plainly MESSAGE, without the "%_" and "%" that formatDriverMessage puts round
// a name it looks up, and the table text of id 59 has no placeholder. Formatting that text
// therefore yields just "plainmessage"; the words themselves have to be read from the MESSAGE
// property. A null sink is accepted, as reportDriverMessage tests it.
void reportDriverText(vorx::IMessageSink* sink, const std::string& text) {
    reportDriverMessage(sink, areaText, classTrace, kPlainMessage, {{"MESSAGE", text}});
}

// Walks the text once from left to right, copying literal stretches and deciding at each % whether
// a placeholder starts there. With %_SESSION% set to 7, "Session %02d_SESSION%" splits into
// conversion 02d and name SESSION and gives "Session 07". Letters after the closing % are plain
// text, so "%02x_TRACK%h" with 10 gives "0ah".
std::string formatDriverMessage(const std::string& text, vorx::IProperties* values) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t percent = text.find('%', i);
        if (percent == std::string::npos) {
            break;
        }
        out.append(text, i, percent - i);
        // %<conversion>_<NAME>%
        const size_t underscore = text.find('_', percent);
        // The first underscore ends the conversion and the next % ends the name, so a name may
        // itself contain underscores: %05X_PREDICTED_START% has the conversion 05X and the name
        // PREDICTED_START. Without an underscore the % counts as text.
        const size_t close =
            underscore == std::string::npos ? std::string::npos : text.find('%', underscore);
        const std::string conversion = underscore == std::string::npos
                                           ? std::string()
                                           : text.substr(percent + 1, underscore - percent - 1);
        // An empty conversion passes, as in %_DT%. A lone percent sign does not: in "50% of
        // %d_BLOCKS%" the first % would have the conversion " of %d", which fails on the letters
        // of "of" and on the inner %. The * is not in the set either; it would make snprintf
        // expect one more argument.
        const bool wellFormed =
            close != std::string::npos &&
            conversion.find_first_not_of("-+ #0123456789.lhdiuxXs") == std::string::npos;
        if (!wellFormed || values == nullptr) {
            // Only the % is copied and the search resumes one character on, so a real placeholder
            // later in the text is still found. With a null store each % takes this path and the
            // text comes back unchanged.
            out += '%';
            i = percent + 1;
            continue;
        }
        // The lookup name leaves the conversion out: %02d_SESSION% and %2d_SESSION% both ask for
        // %_SESSION%, so one stored value serves either form.
        const std::string name = "%_" + text.substr(underscore + 1, close - underscore - 1) + "%";
        const std::string placeholder = text.substr(percent, close - percent + 1);
        int32_t number = 0;
        uint32_t unsignedNumber = 0;
        vorx::IInterface* object = nullptr;
        char formatted[256];
        // The signed lookup comes first, then the unsigned one, which matches the type
        // reportDriverMessage stores. The comma expression copies the unsigned value and makes the
        // condition true even when that value is zero. The bits are kept: 0xFFFFFFFF prints as
        // ffffffff with x and as -1 with d.
        const bool isNumber = values->GetInt32(name.c_str(), &number) ||
                              (values->GetUInt32(name.c_str(), &unsignedNumber) &&
                               ((number = static_cast<int32_t>(unsignedNumber)), true));
        if (isNumber) {
            // A placeholder without a conversion, or with a text one, shows the number as it is.
            const bool numeric =
                !conversion.empty() && std::strchr("diuxX", conversion.back()) != nullptr;
            // An integer handed to an s conversion would be read as a pointer, so s gives way to d
            // here, and any width in the placeholder is lost with it.
            const std::string format = "%" + (numeric ? conversion : std::string("d"));
            // At most 255 characters fit; snprintf cuts a longer result, which would take a very
            // large width or precision.
            std::snprintf(formatted, sizeof formatted, format.c_str(), number);
            out += formatted;
        } else if (values->GetInterface(name.c_str(), &object) && object != nullptr) {
            // The cast does not check the type, so an object stored under a placeholder name has
            // to be an engine string, as those from reportDriverMessage are.
            auto* string = static_cast<vorx::IString*>(object);
            // The text goes in as it is: a width in the conversion has no effect, and a % inside
            // it is not taken for a placeholder, since the search goes on in the original text. It
            // is copied before Release because the pointer may not outlive the reference.
            out += string->GetText();
            object->Release();
        } else {
            // Also reached when the store holds a null object under the name. Keeping the
            // conversion and name in the output shows which value was missing.
            out += placeholder;
        }
        // Steps past the closing %, which would otherwise be tried as the start of another
        // placeholder.
        i = close + 1;
    }
    // Copies what follows the last %, or the whole text when it has none. After a placeholder at
    // the very end, i equals the size and nothing is added; append throws only for a position
    // beyond the size, which the min rules out.
    out.append(text, std::min(i, text.size()), std::string::npos);
    return out;
}
