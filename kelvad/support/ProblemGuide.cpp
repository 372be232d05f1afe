/*
 * Turns the static catalogue into maps of display-ready texts keyed by id, and translates engine
 * messages into problem ids and problem ids into page addresses. CProblemGuideHolder::Get builds
 * the one guide through BuildCatalogue, which looks up the localized texts, sends them and the
 * English ones through PrepareText and stores both. AddProblem has to run before LinkSuggestion
 * for the same problem, because it empties the list that LinkSuggestion fills. MatchEngineError
 * and the address functions are static and use none of the stored texts, so they work without a
 * built guide.
 */
#include "kelvad/support/ProblemGuide.h"

#include <string>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/MiniXml.h"
#include "kelvad/support/ProblemCatalogue.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Properties.h"

namespace {

// Commands that catalogue links run.
constexpr int kProblemReportCommand = CProblemGuide::kProblemReportCommand;
// Taken from the class constant so that the links written into texts carry the same number
// ClassifyLink accepts.
constexpr int kDriveOptionsCommand = CProblemGuide::kDriveSettingsCommand;
// Problem ids that have an address.
constexpr std::int32_t kLastProblemId = 15;

// Engine messages.
constexpr std::int32_t kVerifyFailed = -75;
constexpr std::int32_t kReadError = -73;
constexpr std::int32_t kErrorsIgnored = -64;
constexpr std::int32_t kBufferUnderrun = -55;
constexpr std::int32_t kFileIoError = -19;

// Windows error codes of "LASTERROR".
constexpr std::int32_t kAccessDenied = 5;
constexpr std::int32_t kSharingViolation = 32;
constexpr std::int32_t kLockViolation = 33;
constexpr std::int32_t kHandleDiskFull = 39;
constexpr std::int32_t kDiskFull = 112;

// The pattern must not be empty: find would match it at every position and the loop would not end.
std::u16string replaceAll(std::u16string text, std::u16string_view pattern,
                          std::u16string_view replacement) {
    // Continuing after the inserted text means a replacement that contains the pattern is not
    // replaced again.
    for (std::size_t at = 0; (at = text.find(pattern, at)) != std::u16string::npos;
         at += replacement.size()) {
        text.replace(at, pattern.size(), replacement);
    }
    return text;
}

std::u16string localized(const std::u16string& key, const char16_t* defaultText) {
    return vanto::lookupText(vanto::String::copyOf(key.c_str()), vanto::String(defaultText))
        .toStdU16String();
}

std::u16string commandLink(int command) {
    return u"command://" + vanto::String::fromUTF8Bytes(std::to_string(command)).toStdU16String();
}

std::u16string decimal(std::int32_t value) {
    return vanto::String::fromUTF8Bytes(std::to_string(value)).toStdU16String();
}

// The stored English texts differ from the localization defaults in two suggestions.
std::u16string englishHeading(std::int32_t suggestion, const char16_t* heading) {
    std::u16string text = heading;
    if (suggestion == 18) {
        text = replaceAll(text, u"Anti-virus", u"Antivirus");
    }
    return text;
}

std::u16string englishDescription(std::int32_t suggestion, const char16_t* description) {
    std::u16string text = description;
    // The patterns have to match the catalogue wording exactly; one that is not found changes
    // nothing and reports nothing, so rewording suggestion 17 means checking these lines too.
    if (suggestion == 17) {
        text = replaceAll(text, u"subkey:<br/>", u"subkey:");
        text = replaceAll(text, u"\"Save\".<br/>", u"\"Save\".");
        text = replaceAll(text, u"(if available).<br/>", u"(if available). ");
        text = replaceAll(text, u"necessary", u"necassary");
    }
    return text;
}

// A number of the message, by its plain name or by the drive layer's spelling ("%_NAME%"),
// signed or unsigned; -1 when it has none.
std::int32_t property(vorx::IProperties* properties, const char* name) {
    if (properties == nullptr) {
        return -1;
    }
    // Kept in a named string because the loop below holds a pointer into it; "ASC" becomes
    // "%_ASC%".
    const std::string driveSpelling = std::string("%_") + name + "%";
    // The drive layer's spelling is tried first and so wins when a message carries both.
    for (const char* key : {driveSpelling.c_str(), name}) {
        std::int32_t value = -1;
        std::uint32_t bits = 0;
        if (properties->GetInt32(key, &value)) {
            return value;
        }
        if (properties->GetUInt32(key, &bits)) {
            // Values above 0x7FFFFFFF turn negative here, and 0xFFFFFFFF becomes -1, which callers
            // cannot tell from a missing number.
            return static_cast<std::int32_t>(bits);
        }
    }
    return -1;
}

// Gives 6, 7 or 9 and never -1. The tests run from specific to general, so their order decides the
// result.
std::int32_t matchSense(vorx::IProperties* properties) {
    const std::int32_t senseKey = property(properties, "SENSEKEY");
    const std::int32_t asc = property(properties, "ASC");
    const std::int32_t ascq = property(properties, "ASCQ");
    // Has to precede the sense key test: key 3 with 0x0C/0x09 gives 7 here but would give 6 below.
    if (asc == 0x0C && ascq == 0x09) {
        return 7;  // loss of streaming
    }
    // Sense key 3 outranks the additional codes below: 0x73/0x00 gives 6 with key 3 and 9 with
    // another key.
    if (senseKey == 3) {
        return 6;  // medium error
    }
    if (asc == 0x73) {
        return ascq == 0x03 ? 6 : 9;  // power calibration area error
    }
    if (asc == 0x29) {
        return ascq == 0x00 ? 6 : 9;  // power on or reset occurred
    }
    // Qualifier 0x09 was already taken by the first test, so this covers the remaining ones,
    // including a missing qualifier.
    if (asc == 0x0C) {
        return 6;
    }
    if (asc == 0x30) {
        return ascq == 0x04 || ascq == 0x05 || ascq == 0x06 ? 6 : 9;
    }
    // Also reached when the message has no sense data, since the missing numbers are -1 and match
    // no test.
    return 9;
}

}  // namespace

std::u16string CProblemGuide::PrepareText(const std::u16string& text) {
    // Runs before the other replacements, so the command links and the report explanation inserted
    // below do not pass through it.
    std::u16string prepared = expandString(text, -1);
    prepared = replaceAll(prepared, u"%PROBLEMREPORT_URI%", commandLink(kProblemReportCommand));
    prepared = replaceAll(prepared, u"%OPTIONS_DRIVES_URI%", commandLink(kDriveOptionsCommand));
    prepared = replaceAll(prepared, u"%CHECKFORUPDATE%", u"");
    // The explanation is looked up on every call, whether or not the text contains the
    // placeholder.
    prepared = replaceAll(prepared, u"%REPORTAEXPLANATION%",
                          localized(u"ProblemReport.ReportExplanation",
                                    u"Problem reports are usually answered within two business "
                                    u"days."));
    // Decoding comes last so that it also covers entity references in the explanation inserted
    // just above.
    return minixml::decodeEntities(prepared);
}

void CProblemGuide::AddProblem(std::int32_t id, const std::u16string& heading,
                               const std::u16string& description,
                               const std::u16string& englishHeading,
                               const std::u16string& englishDescription) {
    // Creates the entry or reuses the existing one, so adding an id again overwrites its texts.
    ProblemEntry& entry = m_problems[id];
    entry.heading = PrepareText(heading);
    entry.description = PrepareText(description);
    // The parameter hides the helper function of the same name; the text arrives here already
    // adjusted.
    entry.englishHeading = PrepareText(englishHeading);
    entry.englishDescription = PrepareText(englishDescription);
    entry.suggestions.clear();
}

void CProblemGuide::AddSuggestion(std::int32_t id, const std::u16string& heading,
                                  const std::u16string& description,
                                  const std::u16string& englishHeading,
                                  const std::u16string& englishDescription) {
    Entry& entry = m_suggestions[id];
    entry.heading = PrepareText(heading);
    entry.description = PrepareText(description);
    entry.englishHeading = PrepareText(englishHeading);
    entry.englishDescription = PrepareText(englishDescription);
}

// Neither id is checked: an unknown problem gets an entry with empty texts, and linking the same
// suggestion twice lists it twice. The suggestion itself may be added later, as BuildCatalogue
// does.
void CProblemGuide::LinkSuggestion(std::int32_t problem, std::int32_t suggestion) {
    m_problems[problem].suggestions.push_back(suggestion);
}

void CProblemGuide::BuildCatalogue() {
    // A stem "Abc" with the part ".heading" gives the key "CProblemGuide.Abc.heading".
    const auto key = [](const char16_t* stem, const char16_t* part) {
        return u"CProblemGuide." + std::u16string(stem) + part;
    };
    for (const CatalogueProblem& problem : catalogueProblems()) {
        AddProblem(problem.id, localized(key(problem.stem, u".heading"), problem.heading),
                   localized(key(problem.stem, u".description"), problem.description),
                   problem.heading, problem.description);
        // Linking in catalogue order fixes the order in which the problem page lists the
        // suggestions.
        for (const std::int32_t suggestion : problem.suggestions) {
            LinkSuggestion(problem.id, suggestion);
        }
    }
    for (const CatalogueSuggestion& suggestion : catalogueSuggestions()) {
        // Only the English pair passes through the adjusting helpers; the localization defaults
        // keep the catalogue wording.
        AddSuggestion(suggestion.id,
                      localized(key(suggestion.stem, u".heading"), suggestion.heading),
                      localized(key(suggestion.stem, u".description"), suggestion.description),
                      englishHeading(suggestion.id, suggestion.heading),
                      englishDescription(suggestion.id, suggestion.description));
    }
}

// Uses find because operator[] would insert unknown ids, which a guide shared between threads must
// not do. The caller gets its own copy.
CProblemGuide::ProblemEntry CProblemGuide::GetProblem(std::int32_t id) const {
    const auto found = m_problems.find(id);
    return found != m_problems.end() ? found->second : ProblemEntry{};
}

CProblemGuide::Entry CProblemGuide::GetSuggestion(std::int32_t id) const {
    const auto found = m_suggestions.find(id);
    return found != m_suggestions.end() ? found->second : Entry{};
}

std::int32_t CProblemGuide::MatchEngineError(std::int32_t messageId,
                                             vorx::IProperties* properties) {
    switch (messageId) {
        case kVerifyFailed:
            return 13;
        case kReadError:
            return 12;
        case kErrorsIgnored:
            return 8;
        case kBufferUnderrun:
            return 7;
        case kFileIoError:
            // Only this message looks at "LASTERROR". Codes 5, 32 and 33 give problem 14, codes 39
            // and 112 give 15, and a missing number arrives as -1 and matches no problem.
            switch (property(properties, "LASTERROR")) {
                case kAccessDenied:
                case kSharingViolation:
                case kLockViolation:
                    return 14;
                case kHandleDiskFull:
                case kDiskFull:
                    return 15;
                default:
                    return -1;
            }
        // These messages are told apart by their sense data alone, so each yields a problem even
        // when properties is null, namely 9.
        case -74:
        case -71:
        case -70:
        case -69:
        case -68:
        case -25:
            return matchSense(properties);
        default:
            return -1;
    }
}

std::u16string CProblemGuide::GetProblemAddress(std::int32_t id) {
    // Lets the -1 of MatchEngineError be passed in directly: it yields an empty address, as does
    // 16, while 15 gives "problem/15".
    if (id < 0 || id > kLastProblemId) {
        return {};
    }
    return u"problem/" + decimal(id);
}

std::u16string CProblemGuide::GetProblemsAddress(const std::set<std::int32_t>& ids) {
    std::u16string address = u"problems/";
    bool first = true;
    // The set supplies ascending ids without duplicates, so {12, 7} gives "problems/7,12". Ids are
    // not range-checked here; BuildOccurredProblemsPage skips those the catalogue lacks.
    for (const std::int32_t id : ids) {
        if (!first) {
            address += u',';
        }
        address += decimal(id);
        first = false;
    }
    return address;
}

std::u16string CProblemGuide::GetWindowOpenedText() {
    return localized(u"CProblemGuide.WindowOpened",
                     u"The troubleshooting window is now visible. Please use it for further "
                     u"assistance.");
}

const CProblemGuide& CProblemGuideHolder::Get() {
    // The texts stay in the language that was current at the first call. If building throws, the
    // flag stays unset and the next call tries again.
    std::call_once(m_once, [this] {
        auto guide = std::make_unique<CProblemGuide>();
        guide->BuildCatalogue();
        // Stored only once complete, so a failed build leaves no half-filled guide behind.
        m_guide = std::move(guide);
    });
    // The reference is valid for as long as the holder lives.
    return *m_guide;
}
