/*
 * Turns the error records of the movie-disc engine, the movie editor and the movie player into
 * exceptions with numbers, texts and localized messages. Each constructor copies the record first
 * and then stores messages by context through SetLocalized, the empty context standing for the
 * general message. For the movie-disc engine, category and code choose that message; the editor
 * and the player each have a fixed one.
 */
#include "kelvad/taskpages/ModuleErrors.h"

#include <array>

#include "vanto/core/StringLocalizer.h"

namespace kelvat {
namespace {

// A std::string must not be built from a null pointer, and the texts of a record may be null.
std::string textOf(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

// One row for a code: the key and the English text that go to SetLocalized. A code without a row,
// such as 22, ends in the internal message.
struct SFrameworkText {
    std::int32_t code;
    const char16_t* key;
    const char16_t* english;
};

// The media framework's errors (category 11) that have a message of their own.
constexpr std::array kFrameworkTexts{
    SFrameworkText{12, u"CCindervoxError.KUV_ERROR_LOADMODULE",
                   u"A required module could not be found."},
    SFrameworkText{13, u"CCindervoxError.KUV_ERROR_INVALIDMODULE",
                   u"A required module could not be loaded."},
    SFrameworkText{14, u"CCindervoxError.KUV_ERROR_INITDECODER",
                   u"A decoder could not be initialized."},
    SFrameworkText{15, u"CCindervoxError.KUV_ERROR_INITENCODER",
                   u"A encoder could not be initialized."},
    SFrameworkText{16, u"CCindervoxError.KUV_ERROR_INITCODEC",
                   u"A codec could not be initialized."},
    SFrameworkText{17, u"CCindervoxError.KUV_ERROR_NOTENOUGHDATA",
                   u"Not enough data could be read from file."},
    SFrameworkText{18, u"CCindervoxError.KUV_ERROR_OPENFILE", u"Could not open file."},
    SFrameworkText{19, u"CCindervoxError.KUV_ERROR_CANNOTBUILDGRAPH", u"Cannot build graph."},
    SFrameworkText{20, u"CCindervoxError.KUV_ERROR_CREATEDIR", u"Cannot create directory."},
    SFrameworkText{21, u"CCindervoxError.KUV_ERROR_INVALIDDATA",
                   u"The file contained invalid data."},
    SFrameworkText{23, u"CCindervoxError.KUV_ERROR_READ",
                   u"An error occurred while reading from a file."},
    SFrameworkText{24, u"CCindervoxError.KUV_ERROR_WRITE",
                   u"An error occurred while writing to a file."},
    SFrameworkText{33, u"CCindervoxError.KUV_ERROR_DECODE", u"An error occurred while decoding."},
};

constexpr std::int32_t kCategoryAborted = 8;
constexpr std::int32_t kCategoryMediaFramework = 11;
constexpr std::int32_t kCategoryNoSpace = 18;
constexpr std::int32_t kCodeCannotBuildGraph = 19;

constexpr const char16_t* kReinstall =
    u"The program was not installed correctly, please reinstall it.";

}  // namespace

void CModuleError::SetTexts(const char* detail, const char* message, const char* xml) {
    m_detail = textOf(detail);
    SetMessage(textOf(message));
    m_xmlText = textOf(xml);
}

void CModuleError::SetLocalized(const std::string& context, const char16_t* key,
                                const char16_t* english) {
    // The text is looked up once, when the error is made; a later change of language does not
    // reach it.
    SetValue(context,
             vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String());
}

CCindervoxError::CCindervoxError(IMovieDiscErrorRecord& record) {
    SetNumbers(record.GetCategory(), record.GetCode());
    SetTexts(record.GetDetail(), record.GetMessage(), record.GetXml());
    // SetTexts has copied the strings by now, and everything below reads the numbers from this
    // object, not from the record.
    record.Done();

    // Tells whether a general message was found; false leads to the internal one further down.
    bool general = true;
    if (GetCategory() == kCategoryAborted) {
        SetLocalized("", u"CCindervoxError.UserAbort", u"The operation was aborted.");
    } else if (GetCategory() == kCategoryNoSpace) {
        SetLocalized("", u"CCindervoxError.NotEnoughSpaceAvailable",
                     u"There is not enough space available. Please remove some movies.");
    } else if (GetCategory() == kCategoryMediaFramework) {
        // False until a row matches: code 18 finds "Could not open file." and sets it back to
        // true, code 22 finds nothing and gets the internal message.
        general = false;
        for (const SFrameworkText& text : kFrameworkTexts) {
            if (text.code == GetCode()) {
                SetLocalized("", text.key, text.english);
                general = true;
            }
        }
        // Code 19 keeps its general message from the table and gets a second one for the context
        // ReadMediaInfo.
        if (GetCode() == kCodeCannotBuildGraph) {
            SetLocalized("ReadMediaInfo", u"CCindervoxError.KUV_ERROR_CANNOTBUILDGRAPH.MediaInfo",
                         u"The file cannot be read.");
        }
    } else {
        general = false;
    }
    if (!general) {
        SetLocalized("", u"CCindervoxError.internal", u"An internal error occurred.");
    }
    // Stored for every category, so this context has its text after an abort or a full disc as
    // well.
    SetLocalized("AddMediaFile", u"CCindervoxError.MightBeSupported",
                 u"The file format might not be supported.");
}

CMovieEditorError::CMovieEditorError(med::IError& record) {
    // The record has no category, so its code takes that place: a record with code 7 gives
    // GetCategory() 7 and GetCode() 0.
    SetNumbers(record.getCode(), 0);
    SetTexts(record.getString(), record.getWhat(), record.getXml());
    SetLocalized("", u"CMovieEditorError.internal", kReinstall);
}

// Numbers and texts are filled as for the movie editor; only the key of the message differs.
CMoviePlayerError::CMoviePlayerError(med::IError& record) {
    SetNumbers(record.getCode(), 0);
    SetTexts(record.getString(), record.getWhat(), record.getXml());
    SetLocalized("", u"CMoviePlayerError.internal", kReinstall);
}

}  // namespace kelvat
