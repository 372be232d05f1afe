/*
 * Builds the wording of the prompt for a missing backup part. buildPartPromptTexts makes the fixed
 * texts for the wanted part and its drive. After a look, promptstate::ofCode turns the result code
 * into a state and promptStateText turns the state into the status line, passing a failed state on
 * to promptReasonText, which reads the code itself. Placeholders known here are filled in
 * directly, and selected texts then go through the caller's expander for the rest.
 */
#include "kelvad/backup/restore/PartPromptTexts.h"

#include <cstdio>

#include "vanto/core/StringLocalizer.h"

namespace {

std::u16string text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String::copyOf(key), vanto::String::copyOf(english))
        .toStdU16String();
}

// The search resumes behind the inserted value, so a value that contains the placeholder itself,
// such as a file named "%FILE%", is not replaced again without end. The placeholder must not be
// empty, as it would be found at every position and the loop would not finish.
void replaceAll(std::u16string& target, std::u16string_view placeholder,
                const std::u16string& value) {
    for (std::size_t at = target.find(placeholder); at != std::u16string::npos;
         at = target.find(placeholder, at + value.size())) {
        target.replace(at, placeholder.size(), value);
    }
}

// The format must take exactly one int. Sixteen bytes hold the longest plain result, "-2147483648"
// with its 11 characters, and the digits are ASCII, so each char widens directly to a char16_t.
std::u16string number(std::int32_t value, const char* format) {
    char digits[16] = {};
    std::snprintf(digits, sizeof digits, format, static_cast<int>(value));
    return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

// An empty std::function throws when called, so without an expander the text is returned as it is.
std::u16string expanded(const std::u16string& value, const PromptTextExpander& expand) {
    return expand ? expand(value) : value;
}

}  // namespace

SPartPromptTexts buildPartPromptTexts(std::int32_t requiredPart, const std::u16string& fileName,
                                      PartDriveKind kind, const std::u16string& driveName,
                                      const PromptTextExpander& expand) {
    SPartPromptTexts texts;
    texts.message = text(u"CPromptForPart.Medium.Message",
                         u"You can also browse for the file, using the 'Browse' button.");
    const bool last = requiredPart == -1;
    if (last) {
        texts.browseTitle =
            text(u"CPromptForPart.BrowseTitle.LastPart", u"Browse for the last file");
        texts.windowTitle =
            text(u"CPromptForPart.WindowTitle.LastPart", u"Looking for the last file");
    } else if (requiredPart == 0) {
        texts.browseTitle =
            text(u"CPromptForPart.BrowseTitle.FirstPart", u"Browse for the first file");
        texts.windowTitle =
            text(u"CPromptForPart.WindowTitle.FirstPart", u"Looking for the first file");
    } else {
        // requiredPart counts from 0 and the texts from 1: a value of 1 gives "002", the form used
        // in names such as "Home.002.zubbak". Numbers above 999 simply grow wider.
        const std::u16string padded = number(requiredPart + 1, "%03d");
        texts.browseTitle =
            text(u"CPromptForPart.BrowseTitle.OtherPart", u"Browse for part %NUMBER%");
        texts.windowTitle =
            text(u"CPromptForPart.WindowTitle.OtherPart", u"Looking for part %NUMBER%");
        replaceAll(texts.browseTitle, u"%NUMBER%", padded);
        replaceAll(texts.windowTitle, u"%NUMBER%", padded);
    }
    switch (kind) {
        case PartDriveKind::kRemovable:
            texts.heading =
                last ? text(u"CPromptForPart.Removable.Heading.LastPart",
                            u"Please insert the medium with the last file of the backup into drive "
                            u"%DRIVE%")
                     : text(u"CPromptForPart.Removable.Heading.SomePart",
                            u"Please insert a medium with '%FILE% into drive %DRIVE%");
            replaceAll(texts.heading, u"%DRIVE%", driveName);
            break;
        case PartDriveKind::kDisc:
            texts.heading =
                last ? text(u"CPromptForPart.Disc.Heading.LastPart",
                            u"Please insert the last %MEDIUMTYPE% of the backup into drive %DRIVE%")
                     : text(u"CPromptForPart.Disc.Heading.SomePart",
                            u"Please insert a %MEDIUMTYPE% with '%FILE% into drive %DRIVE%");
            // The drive is named here, as the application's own %DRIVE% would name another one.
            replaceAll(texts.heading, u"%DRIVE%", driveName);
            break;
        case PartDriveKind::kOther:
            texts.heading =
                last ? text(u"CPromptForPart.Other.Heading.LastPart",
                            u"Please browse for the file that is the last part of the "
                            u"backup.")
                     : text(u"CPromptForPart.Other.Heading.SomePart", u"Cannot find '%FILE%'");
            // Replaces the message set at the top: here there is no medium to insert, so browsing
            // is the main way and not an additional one.
            texts.message = text(u"CPromptForPart.Other.Message",
                                 u"Click on the 'Browse' button to browse for the file.");
            break;
    }
    // Done once for all three kinds of drive. The English headings for the last part hold no
    // %FILE%, since the wanted name may then be a pattern with "*", and the call leaves them
    // unchanged.
    replaceAll(texts.heading, u"%FILE%", fileName);
    // The expander runs after the placeholders above are filled, so a %DRIVE% already replaced is
    // out of its reach. Only the heading passes through it: a %MEDIUMTYPE% in a translated title
    // or message would be shown as written.
    texts.heading = expanded(texts.heading, expand);
    return texts;
}

// Yields only the three states that follow a look; the states for no medium and for waiting must
// come from the caller. A wrong part (-31997) and a blank medium (-80) both become kFailed, so the
// code has to be kept beside the state to choose the text.
std::int32_t promptstate::ofCode(std::int32_t code) {
    if (code == partsearch::kFound) {
        return kAccepted;
    }
    return code == partsearch::kNotFound ? kFileNotFound : kFailed;
}

std::u16string promptReasonText(std::int32_t code, const std::u16string& searchedPath,
                                std::int32_t requiredPart, bool forPart,
                                const PromptTextExpander& expand) {
    // An empty result means that no text has been chosen yet, which the two tests after the switch
    // rely on.
    std::u16string result;
    if (forPart) {
        switch (code) {
            case partsearch::kNotBackup:
                result = text(u"CPromptForPart.MediumText.FileNotRequiredFormat",
                              u"%FILENAME% is not an ZUBBAK file.");
                break;
            case partsearch::kWrongPart:
                if (requiredPart == -1) {
                    result = text(u"CPromptForPart.MediumText.FileNotFound.LastPart",
                                  u"%FILENAME% is not the last part.");
                } else {
                    result = text(u"CPromptForPart.MediumText.FileNotFound",
                                  u"%FILENAME% is not part %NUMBER%.");
                    // Not padded here, unlike in the window title: requiredPart 1 reads "part 2".
                    replaceAll(result, u"%NUMBER%", number(requiredPart + 1, "%d"));
                }
                break;
            case partsearch::kOtherArchive:
                result = text(u"CPromptForPart.MediumText.FileIncorrectArchive",
                              u"%FILENAME% is not a part of the current archive.");
                break;
            case partsearch::kUnreadable:
                result = text(u"CPromptForPart.MediumText.FileError",
                              u"An error occurred while reading %FILENAME%.");
                break;
            default:
                break;
        }
    }
    // Stands outside the part texts because a missing file reads the same for a part and for any
    // other file.
    if (result.empty() && code == partsearch::kNotFound) {
        result = text(u"CPromptForFileOrDisc.MediumText.FileNotFound",
                      u"Could not find file %FILENAME%.");
    }
    // Returns early because this text names the medium, not a file, and so needs the expander
    // instead of %FILENAME%.
    if (result.empty() && code == partsearch::kBlankMedium) {
        return expanded(text(u"CInsertPage.MediumText.DiscIsEmpty", u"The %MEDIUMTYPE% is empty."),
                        expand);
    }
    // The path goes in after %NUMBER% is filled, so a path that contains "%NUMBER%" is shown
    // unchanged. A result still empty stays empty.
    replaceAll(result, u"%FILENAME%", searchedPath);
    return result;
}

// foundName is used only for the accepted state and searchedPath only for the two failures. The
// code, the required part and forPart matter for kFailed alone, so other states may pass any
// values for them.
std::u16string promptStateText(std::int32_t state, std::int32_t code,
                               const std::u16string& searchedPath, const std::u16string& foundName,
                               std::int32_t requiredPart, bool forPart,
                               const PromptTextExpander& expand) {
    std::u16string result;
    switch (state) {
        case promptstate::kAccepted:
            result = text(u"CInsertPage.MediumText.FileOK", u"%FILENAME% is OK.");
            replaceAll(result, u"%FILENAME%", foundName);
            return result;
        case promptstate::kFailed:
            return promptReasonText(code, searchedPath, requiredPart, forPart, expand);
        case promptstate::kFileNotFound:
            result = text(u"CPromptForFileOrDisc.MediumText.FileNotFound",
                          u"Could not find file %FILENAME%.");
            replaceAll(result, u"%FILENAME%", searchedPath);
            return result;
        case promptstate::kBusy:
            return text(u"CInsertPage.MediumText.Busy", u"Please wait...");
        // Covers kNoMedium and also numbers without a constant here, such as 3 or 4.
        default:
            return expanded(text(u"CInsertPage.MediumText.NoDiscInDrive",
                                 u"There is no %MEDIUMTYPE% in the drive"),
                            expand);
    }
}
