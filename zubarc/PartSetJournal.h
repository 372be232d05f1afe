#pragma once
// A new set of part files made current in one step. The new parts are written under temporary
// names beside the set and synced; publish then writes the list of renames and removals that
// turn the folder's set into the new one as a journal (synced, given its name by a rename),
// carries the list out, syncs the folder and removes the journal. A process killed at any
// moment leaves either no journal (the earlier set whole, the temporaries left over) or a
// journal whose list finish carries out again (each step may be done twice), so every writer
// and reader of a set calls finish before it looks at the set. The journal names files of its
// own folder only. Errors are errno values with the name of the file that failed.

#include <functional>
#include <string>
#include <vector>

namespace zubarc {

struct PartRename {
    std::string temporary;
    std::string final;
};

// The journal of the set whose single part file (or numbered parts) is named setName
// ("Daily.zubbak"): the hidden ".Daily.zubbak.publish".
std::string partSetJournalName(const std::string& setName);

class CPartSetJournal {
public:
    // folder: the set's folder, "" for the current one; journalName: a file name in it.
    CPartSetJournal(std::string folder, std::string journalName);

    // Makes the new set current: 0, or the errno of the step that failed (the journal then
    // stays when it was written, and finish completes it later).
    int publish(const std::vector<PartRename>& renames, const std::vector<std::string>& removals);
    // Carries out the journal a publish left behind: 0 when there was none or it is done now.
    // A journal that is not one of ours is left alone (EBADMSG).
    int finish();
    // The file of the step that failed last.
    const std::string& failedName() const { return m_failed; }

    // Called before each step that changes the folder (tests stop a process there). Set it
    // before any publish starts; it is process-wide.
    static void setStepObserver(std::function<void()> observer);

private:
    int carryOut(int folder, const std::vector<PartRename>& renames,
                 const std::vector<std::string>& removals);
    int fail(int error, const std::string& name);

    std::string m_folder;
    std::string m_journal;
    std::string m_failed;
};

}  // namespace zubarc
