/*
 * Builds the status and result texts of jobs that write several discs, moves their disc counters
 * on and names the files of their parts. The texts read an SMultiDiscView and change nothing,
 * while the advance functions change the SProjectState they are given and answer whether another
 * disc follows. Project types with a manager take their status from it; plain jobs count for
 * themselves. The current index starts at 0, which is why the status adds 1 and the success
 * message does not.
 */
#include "kelvad/app/MultiDiscJob.h"

#include <filesystem>
#include <string>

#include "vanto/core/StringLocalizer.h"

namespace {

constexpr std::int32_t kBackupType = 15;
constexpr std::int32_t kRestoreType = 16;
constexpr std::int32_t kSpanningType = 32;
constexpr std::int32_t kMobileBackupType = 33;

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

vanto::String utf16(const std::u16string& value) {
    return vanto::String(value.c_str(), static_cast<std::int32_t>(value.size()));
}

vanto::String number(std::int32_t value) {
    return vanto::String::fromInt(value);
}

// Joins the manager's estimates into one phrase. Three entries become "2 A, 3 B or 5 C": a comma
// stands before the second, the localized "or" before the last. With two entries only "or" is
// used.
vanto::String estimateText(const std::vector<IMultiDiscManager::SDiscEstimate>& estimate) {
    vanto::String result =
        text("CKelvadApp.EstimatedDiscsNeeded", "at the most needed:") + vanto::String(u" ");
    const vanto::String orWord = text("Global.Or", "or");
    for (std::size_t i = 0; i < estimate.size(); ++i) {
        if (i > 0) {
            result += i + 1 == estimate.size() ? vanto::String(u" ") + orWord + u" "
                                               : vanto::String(u", ");
        }
        const IMultiDiscManager::SDiscEstimate& entry = estimate[i];
        result += text("CKelvadApp.EstimatedNDiscs", "%TOTALNUMBER% %MEDIUMTYPE%")
                      .replaceAll(vanto::String("%TOTALNUMBER%"), number(entry.count))
                      .replaceAll(vanto::String("%MEDIUMTYPE%"),
                                  utf16(entry.count > 1 ? entry.plural : entry.singular));
    }
    return result;
}

std::shared_ptr<IMultiDiscManager> managerOf(const SMultiDiscView& view, std::int32_t type) {
    return view.managerOfType ? view.managerOfType(type) : nullptr;
}

vanto::String expanded(const SMultiDiscView& view, const vanto::String& value) {
    // Without an expansion function the text comes back unchanged, its placeholders still in it.
    return view.expand ? view.expand(value) : value;
}

}  // namespace

vanto::String multiDiscCurrentStatus(const SMultiDiscView& view) {
    const std::int32_t type = view.projectType;
    if (type == kRestoreType) {
        return vanto::String(u"");
    }
    if (type == kBackupType || type == kSpanningType || type == kMobileBackupType) {
        const std::shared_ptr<IMultiDiscManager> manager = managerOf(view, type);
        return manager ? utf16(manager->GetDiscStatusText()) : vanto::String(u"");
    }
    // Without a project the counters read as index 0 of 1, which gives "#1 of 1". %MEDIUMTYPE% is
    // not replaced here but left for the application's expansion.
    const std::int32_t current = view.project ? view.project->discCurrent : 0;
    const std::int32_t total = view.project ? view.project->discTotal : 1;
    return expanded(view, text("CKelvadApp.NumberOfDiscStatus",
                               "%MEDIUMTYPE% #%CURRENTNUMBER% of %TOTALNUMBER%")
                              .replaceAll(vanto::String("%CURRENTNUMBER%"), number(current + 1))
                              .replaceAll(vanto::String("%TOTALNUMBER%"), number(total)));
}

vanto::String multiDiscStatusText(const SMultiDiscView& view) {
    const vanto::String status = multiDiscCurrentStatus(view);
    if (view.projectType != kBackupType || view.withoutDisc) {
        return status;
    }
    const std::shared_ptr<IMultiDiscManager> manager = managerOf(view, kBackupType);
    const std::vector<IMultiDiscManager::SDiscEstimate> estimate =
        manager ? manager->EstimateDiscsNeeded(view.mediumDiscType)
                : std::vector<IMultiDiscManager::SDiscEstimate>{};
    return status + vanto::String(u" - ") + estimateText(estimate);
}

vanto::String multiDiscSuccessMessage(const SMultiDiscView& view) {
    switch (view.projectType) {
        case kBackupType:
            return text("CKelvadApp.MultiDiscSuccessMessage.NoTotalNumber",
                        "Recorded backup archives successfully.");
        case kRestoreType:
            return expanded(view, text("CKelvadApp.MultiDiscSuccessMessage.RestoreBackup",
                                       "Restored backed up files and folders successfully."));
        case kSpanningType:
        case kMobileBackupType:
            return text("CKelvadApp.MultiDiscSuccessMessage.DiscSpanning.NoTotalNumber",
                        "Recorded data discs successfully.");
        default: {
            // The index as it stands: at the end of the job it counts the written discs.
            const std::int32_t current = view.project ? view.project->discCurrent : 0;
            const std::int32_t total = view.project ? view.project->discTotal : 1;
            // After a plain job of three discs advancePlainDisc has left the index at 3, so this
            // reads "3 of 3". Adding 1 as the status does would count a disc too many.
            return expanded(
                view, text("CKelvadApp.MultiDiscSuccessMessage",
                           "Recorded %CURNUMBER% of %TOTALNUMBER% %IMPORTANTDTCS% successfully.")
                          .replaceAll(vanto::String("%CURNUMBER%"), number(current))
                          .replaceAll(vanto::String("%TOTALNUMBER%"), number(total)));
        }
    }
}

vanto::String multiDiscFailedMessage(std::int32_t projectType) {
    switch (projectType) {
        case kBackupType:
            return text("CKelvadApp.MultiDiscFailedMessage.Backup",
                        "Recording of backup archives failed.");
        case kSpanningType:
        case kMobileBackupType:
            return text("CKelvadApp.MultiDiscFailedMessage.DiscSpanning",
                        "Recording of data discs failed.");
        default:
            return vanto::String(u"");
    }
}

// With a total of 3 and the index at 0, the calls leave current/next at 1/2, 2/3 and 3/-1, and the
// third answers false. The index stops at the total, so a further call changes nothing.
bool advancePlainDisc(SProjectState& project) {
    if (project.discCurrent < project.discTotal) {
        ++project.discCurrent;
    }
    project.discNext = project.discCurrent < project.discTotal ? project.discCurrent + 1 : -1;
    return project.discNext != -1;
}

bool advanceRestoreDisc(SProjectState& project, std::int32_t next) {
    if (next != IRestoreDiscReader::kNoChange) {
        // The number announced last time becomes the current one before the new answer replaces
        // it; swapping the lines would lose it. From current 0 and next 1, an answer of 2 gives 1
        // and 2. kLastDisc is stored in the same way and makes the return value false.
        project.discCurrent = project.discNext;
        project.discNext = next;
    }
    return project.discNext != IRestoreDiscReader::kLastDisc;
}

bool advanceManagedDisc(IMultiDiscManager& manager, std::int32_t step, bool withoutDisc,
                        bool filePerPart, SProjectState& project) {
    // This exit comes before any change, so a job that ends after its one file or folder keeps its
    // counters and its manager's step.
    if (withoutDisc && !filePerPart) {
        return false;
    }
    ++project.discCurrent;
    manager.GoToStep(step);
    // GoToStep returns nothing, so the step is read back to learn whether the manager got there.
    // If it did not, discCurrent has already been counted up and discNext has not.
    if (manager.GetStep() != step) {
        return false;
    }
    ++project.discNext;
    return true;
}

vanto::String partFilePath(const vanto::String& chosen, std::int32_t part) {
    // The name alone is looked at: a dot in a folder's name is no extension.
    const std::filesystem::path path(chosen.toStdU16String());
    // Only the last extension counts: part 2 of "Data.tar.gz" becomes "Data.tar (#2).gz". The
    // extension keeps its own dot, so none is added.
    const std::u16string tag = u" (#" + number(part).toStdU16String() + u")";
    std::filesystem::path file = path.parent_path();
    file /= path.stem().u16string() + tag + path.extension().u16string();
    return vanto::String::copyOf(file.u16string().c_str());
}

// Tries the counters upward from part: if "Data (#2).iso" exists, part 2 goes to "Data (#3).iso".
// Nothing is created here, so the name counts as taken only once the caller has written the file.
vanto::String freePartFilePath(const vanto::String& chosen, std::int32_t part) {
    for (std::int32_t counter = part;; ++counter) {
        const vanto::String candidate = partFilePath(chosen, counter);
        std::error_code error;
        // A link that points nowhere is a name in use too.
        const std::filesystem::file_status status = std::filesystem::symlink_status(
            std::filesystem::path(candidate.toStdU16String()), error);
        // An error ends the search too, since a folder that cannot be looked into could fail for
        // every counter and the loop has no other end.
        if (error || !std::filesystem::exists(status)) {
            return candidate;
        }
    }
}
