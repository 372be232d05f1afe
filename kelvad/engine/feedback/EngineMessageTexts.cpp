/*
 * Builds two texts for an engine message: the translated status text for the user and a plain
 * description for debugging. translateEngineMessage() picks a source by id (the engine's own text,
 * the reporting party, the write settings or the key table), lets the helpers replace the
 * placeholders they know and passes the result to finishText() for the rest.
 * describeEngineMessage() uses neither the text keys nor the message class. Building some status
 * texts also raises counters in the settings, so a translation has a side effect, and translating
 * such a message twice counts it twice.
 */
#include "kelvad/engine/feedback/EngineMessageTexts.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>

#include "kelvad/engine/feedback/MessageKeyTable.h"
#include "kelvad/engine/feedback/MessageTextSupport.h"
#include "kelvad/engine/feedback/MessageValues.h"

namespace {

// Messages whose texts do more than look up their key.
constexpr int32_t kRecordingCompleted = 38;
constexpr int32_t kWritingTrack = 40;
constexpr int32_t kWriteInfo = 51;
constexpr int32_t kEraseCompleted = 71;
constexpr int32_t kAverageWriteSpeed = 72;
constexpr int32_t kFormatCompleted = 74;
constexpr int32_t kWriteSpeedInfo = 77;

constexpr int64_t kBytesPerMegabyte = 1048576;
// "LENGTH" counts 2048-byte blocks: 512 of them make a megabyte.
constexpr int64_t kBlocksPerMegabyte = 512;

// Every counter update is one read and one write back under this lock, so that messages
// reported at once on several threads lose no count.
std::mutex g_statisticsLock;

// A counter with no stored value starts from 0. The result of the write is not looked at, so the
// text is still built when the settings cannot be written.
void addToStatistics(IEngineTextHost& host, const char16_t* name, int64_t amount) {
    const std::lock_guard lock(g_statisticsLock);
    const std::u16string section = u"Statistics";
    host.WriteProfileInt64(section, name, host.GetProfileInt64(section, name, 0) + amount);
}

// The format must hold exactly one conversion that fits the type of `value`, since the format is
// not a literal in the call to snprintf. The buffer cuts the output at 63 characters.
std::u16string decimalText(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return asciiText(text);
}

std::u16string speedText(IEngineTextHost& host, int32_t discType, uint32_t speedKBs) {
    return decimalText("%.1f", host.KBSSpeedToXSpeed(discType, static_cast<double>(speedKBs)));
}

// Message 40: track number, length in megabytes and, in translations, the length as time.
std::u16string writingTrackText(IEngineTextHost& host, std::u16string text,
                                vorx::IProperties* values) {
    const int32_t track = messageInt(values, "TRACK", -1);
    // Held in 64 bits so that adding 511 below cannot overflow for a large block count.
    const int64_t blocks = messageUInt(values, "LENGTH", 0);
    // Rounds up to whole megabytes: 512 blocks give 1, 513 give (513 + 511) / 512 = 2, and a
    // missing length gives 0.
    const int64_t megabytes = (blocks + kBlocksPerMegabyte - 1) / kBlocksPerMegabyte;
    replaceAll(text, u"%TRACK%", host.FormatNumber(track));
    replaceAll(text, u"%LENGTH%",
               host.FormatNumber(megabytes) + u" " + localized(u"Global.Unit.MB", u"MB"));
    addToStatistics(host, u"WrittenTracks", 1);
    // The rounded length is what is counted, so 513 blocks add 2 * 1048576 = 2097152 bytes.
    addToStatistics(host, u"WrittenBytes", megabytes * kBytesPerMegabyte);
    // Minutes and seconds are read only when the text asks for them.
    if (text.find(u"%LENGTHTIME%") != std::u16string::npos) {
        const std::u16string time = formatMinutesSeconds(
            localized(u"Global.MinSecFormat", u"%02d:%02d"), messageInt(values, "MINUTES", 0),
            messageInt(values, "SECONDS", 0));
        replaceAll(text, u"%LENGTHTIME%", time + u" " + localized(u"Global.Unit.Min", u"Min"));
    }
    return text;
}

// Message 51: what is recorded or simulated, at which speed, in which mode, and whether the
// disc will be finalised.
std::u16string writeInfoText(IEngineTextHost& host, vorx::IProperties* values) {
    const int32_t discType = messageInt(values, "DT", -1);
    std::u16string text = messageUInt(values, "SIMULATION", 0) != 0
                              ? localized(u"VORX.ids_write_cd_write_info.sim",
                                          u"Simulating at %SPEED%x in %MODE% mode.")
                              : localized(u"VORX.ids_write_cd_write_info.rec",
                                          u"Recording at %SPEED%x in %MODE% mode.");
    replaceAll(text, u"%SPEED%", speedText(host, discType, messageUInt(values, "SPEEDKBS", 0)));
    replaceAll(text, u"%MODE%",
               messageUInt(values, "DAO", 0) != 0
                   ? localized(u"VORX.ids_write_cd_write_info.mode.DAO", u"disc at once")
                   : localized(u"VORX.ids_write_cd_write_info.mode.TAO", u"track at once"));
    const std::u16string closing =
        messageUInt(values, "FINALIZED", 0) != 0
            ? localized(u"VORX.ids_write_cd_write_info.finalized",
                        u"The recorded %MEDIUMTYPE% will be finalized.")
            : localized(u"VORX.ids_write_cd_write_info.open",
                        u"The recorded %MEDIUMTYPE% will not be finalized.");
    // The closing sentence is expanded here because this call can pass the disc type along for
    // %MEDIUMTYPE%; finishText() later expands the whole text with -1 in its place.
    return text + u" " + host.ExpandString(closing, discType);
}

// Messages 72 and 77: the write speed in KB/s and as x speed.
std::u16string writeSpeedText(IEngineTextHost& host, int32_t id, std::u16string text,
                              vorx::IProperties* values) {
    const int32_t discType = messageInt(values, "DT", -1);
    const uint32_t speed = messageUInt(values, "WSPEED", 0);
    replaceAll(text, u"%SPEEDKBS%", decimalText("%d", static_cast<int32_t>(speed)));
    // Without a disc type there is nothing to convert the speed for, so the placeholder is
    // replaced by an empty text and not by a number.
    replaceAll(text, u"%SPEED%",
               discType == -1 ? std::u16string() : speedText(host, discType, speed));
    // Only message 77 has the medium named from its own disc type; in message 72 such a
    // placeholder would be left for finishText().
    if (id == kWriteSpeedInfo) {
        replaceAll(text, u"%MEDIUMTYPE%", host.GetDiscTypeName(discType));
    }
    return text;
}

// The text of a message with a key, before the placeholders are filled.
std::u16string rowText(IEngineTextHost& host, const SMessageKey& row, vorx::IProperties* values) {
    std::u16string english;
    // A row without an English text falls back on the engine's wording. It is fetched without
    // values, because finishText() supplies them after the translation has been chosen.
    if (row.english != nullptr) {
        english = row.english;
    } else {
        english = host.GetMessageText(row.id, nullptr);
    }
    std::u16string text = localized(row.key, english);
    // The three completion messages raise a counter by one and keep their text, while the track
    // and speed messages hand it on to be filled. Other rows need nothing more here.
    switch (row.id) {
        case kRecordingCompleted:
            addToStatistics(host, u"RecordedDiscs", 1);
            break;
        case kWritingTrack:
            return writingTrackText(host, std::move(text), values);
        case kEraseCompleted:
            addToStatistics(host, u"ErasedDiscs", 1);
            break;
        case kAverageWriteSpeed:
        case kWriteSpeedInfo:
            return writeSpeedText(host, row.id, std::move(text), values);
        case kFormatCompleted:
            addToStatistics(host, u"FormattedDiscs", 1);
            break;
        default:
            break;
    }
    return text;
}

// The text of message -88 and whether it is shown whatever the class.
std::pair<std::u16string, bool> partyText(vorx::IProperties* values) {
    // The party name must match exactly. The flag returned with the text becomes `always` in
    // translateEngineMessage().
    const std::u16string party = readPartyIdProperty(values);
    if (party == u"zubarc::CError") {
        return {archiveErrorText(readArchiveErrorCodeProperty(values)), true};
    }
    if (party == u"bckprj::CFilesystemObjectException") {
        return {win32ErrorText(readFilesystemObjectReasonProperty(values)), true};
    }
    if (party == u"CRestoreBackupManager") {
        return {restoreManagerErrorText(readRestoreManagerErrorCodeProperty(values)), true};
    }
    if (party == u"CBackupManager") {
        return {backupManagerErrorText(readBackupManagerErrorCodeProperty(values)), true};
    }
    // The sink adds the system's text of "LASTERROR" to a Windows error itself.
    if (party == u"Win32Error" || party == u"CCryptedDiscManager") {
        // Empty but still shown: the flag makes translateEngineMessage() go on to create a text
        // object instead of returning none.
        return {std::u16string(), true};
    }
    // An unknown party has no text here, and the false leaves it to the engine's class whether an
    // empty text object or none is returned.
    return {std::u16string(), false};
}

// Counterpart of partyText() with raw codes in untranslated English, each description ending in a
// line break. A party added there needs a branch here too if its code is to appear; otherwise only
// its name is given.
std::u16string partyDescription(vorx::IProperties* values) {
    const std::u16string party = readPartyIdProperty(values);
    if (party == u"zubarc::CError") {
        const std::optional<std::u16string> message =
            messageText(values, "zubarc::CError::Message");
        // Code 5 without a message gives "zubarc::CError(5):-" and a line break.
        return decimalText("zubarc::CError(%d):", readArchiveErrorCodeProperty(values)) +
               message.value_or(u"-") + u"\n";
    }
    if (party == u"bckprj::CFilesystemObjectException") {
        return decimalText("bckprj::CFilesystemObjectException Error %d\n",
                           readFilesystemObjectReasonProperty(values));
    }
    if (party == u"CRestoreBackupManager") {
        return decimalText("CRestoreBackupManager Error %d\n",
                           readRestoreManagerErrorCodeProperty(values));
    }
    if (party == u"CBackupManager") {
        return decimalText("CBackupManager Error %d\n", readBackupManagerErrorCodeProperty(values));
    }
    if (party == u"CCryptedDiscManager") {
        return u"CCryptedDiscManager Error 0\n";
    }
    if (party.empty() || party == u"Win32Error") {
        return {};
    }
    return party + u"\n";
}

// The returned text object: application placeholders expanded, engine placeholders filled.
vorx::Ref<vorx::IString> finishText(IEngineTextHost& host, vorx::IManager& manager,
                                    const std::u16string& text, vorx::IProperties* values) {
    // The application's placeholders are expanded first, so that text the engine inserts from the
    // message values is not itself searched for them.
    const std::u16string result = host.FormatMessageText(host.ExpandString(text, -1), values);
    return vorx::Ref<vorx::IString>::adopt(manager.CreateText(result.c_str(), -1));
}

}  // namespace

vorx::Ref<vorx::IString> translateEngineMessage(IEngineTextHost& host, int32_t id,
                                                vorx::IProperties* values) {
    const vorx::Ref<vorx::IManager> manager = host.GetEngineManager();
    if (!manager) {
        return {};
    }
    // Info and error messages count as classed; being a debug message is not enough.
    const bool classed = host.IsInfoMessage(id) || host.IsErrorMessage(id);
    // These ids return early with the engine's text, whatever their class and without expanding
    // application placeholders.
    if (id < kFirstTranslatedMessage || id > kLastTranslatedMessage || id == 69 || id == 76) {
        const std::u16string own = host.GetMessageText(id, values);
        return vorx::Ref<vorx::IString>::adopt(manager->CreateText(own.c_str(), -1));
    }
    std::u16string text;
    bool always = false;
    // Messages -88 and 51 are handled ahead of the table, so a row for either of them would have
    // no effect here. For 51 `always` stays false, which means that it is shown only when classed.
    if (id == kThirdPartyMessage) {
        std::tie(text, always) = partyText(values);
    } else if (id == kWriteInfo) {
        text = writeInfoText(host, values);
    } else if (const SMessageKey* row = findMessageKey(id)) {
        text = rowText(host, *row, values);
        always = row->always;
    } else {
        // An id inside the range but without a row has no user text.
        return {};
    }
    // The test follows the building of the text, so the counters have already grown when nothing
    // is returned. Moving it up would stop the counting of messages the engine does not class.
    if (!always && !classed) {
        return {};
    }
    return finishText(host, *manager, text, values);
}

vorx::Ref<vorx::IString> describeEngineMessage(IEngineTextHost& host, int32_t id,
                                               vorx::IProperties* values) {
    const vorx::Ref<vorx::IManager> manager = host.GetEngineManager();
    if (!manager) {
        return {};
    }
    // Message -88 says what happened only through its values, so its description is put together
    // from the party's code. For other ids the engine's own text is used, with no translation and
    // no counting.
    if (id == kThirdPartyMessage) {
        const std::u16string text = partyDescription(values);
        return vorx::Ref<vorx::IString>::adopt(manager->CreateString(text.c_str(), -1));
    }
    const std::u16string text = host.FormatMessageText(host.GetMessageText(id, values), values);
    return vorx::Ref<vorx::IString>::adopt(manager->CreateString(text.c_str(), -1));
}
