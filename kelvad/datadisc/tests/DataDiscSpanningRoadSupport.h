#pragma once
// The road of a data compilation written over several discs: disc types whose capacities the
// test shrinks (the application's engine binding bound again to a capacity entry of the test,
// and fake blank media of those sizes), the next-disc requests of the write page answered with
// a fresh blank in the same drive while the medium just written is kept as an image, and the
// outside tools (isoinfo, xorriso, 7z) that read every disc of the run against the sources.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/timer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "pelk2/testsupport/FakeDriveSet.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "vorx/EntryPoints.h"

namespace spanroad {

namespace stdfs = std::filesystem;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// -- Shrunk disc types --

// The divisor of each family's capacities (CD, DVD, Blu-ray, HD DVD): an 80-minute CD-R holds
// about 12 MiB, a DVD±R about 19 MiB, a single-layer Blu-ray about 47 MiB, so that some tens
// of MiB span three CDs. Layers and formats keep their proportions.
inline constexpr std::int64_t kFamilyDivisors[] = {58, 230, 500, 300};

inline std::int64_t divisorOf(std::int32_t type) {
    const std::int32_t family = VORX_GetDiscTypeCategory(type);
    return family >= 0 && family < 4 ? kFamilyDivisors[family] : 1;
}

// The engine's capacity of the type, shrunk by its family's divisor (in 2048-byte sectors);
// a size hint is read at the real scale.
inline std::int64_t shrunkCapacity(std::int32_t type, std::int64_t hintSectors) {
    const std::int64_t divisor = divisorOf(type);
    return VORX_GetMaximumDiscCapacity(type,
                                       hintSectors < 0 ? hintSectors : hintSectors * divisor) /
           divisor;
}

// The disc type of a fake medium's profile.
inline std::int32_t discTypeOf(Profile profile) {
    switch (profile) {
        case Profile::cdR:
            return 1;
        case Profile::cdRw:
            return 2;
        case Profile::dvdRam:
            return 4;
        case Profile::dvdR:
            return 5;
        case Profile::dvdPlusR:
            return 6;
        case Profile::dvdRwSequential:
        case Profile::dvdRwRestricted:
            return 7;
        case Profile::dvdPlusRw:
            return 8;
        case Profile::dvdPlusRDualLayer:
            return 9;
        case Profile::dvdRDualLayer:
            return 11;
        case Profile::bdR:
            return 14;
        case Profile::bdRe:
            return 16;
        default:
            return 0;
    }
}

// While it lives, the application's engine binding reads the shrunk capacities (or those of
// the capacity entry given): it is bound again from the engine's name table with the capacity
// entry replaced, and back with the engine's own table when it goes. Only the test executable
// does this; the program binds the engine's table once at start.
class CShrunkDiscTypes {
public:
    using Capacity = std::int64_t (*)(std::int32_t type, std::int64_t hintSectors);

    explicit CShrunkDiscTypes(CKelvadApp& app, Capacity capacity = &shrunkCapacity)
        : m_app(app), m_names(vorx::exportedNames().begin(), vorx::exportedNames().end()) {
        for (vorx::ExportedName& name : m_names) {
            if (name.name && std::string_view(name.name) == "VORX_GetMaximumDiscCapacity") {
                name.address = reinterpret_cast<vorx::EntryPoint>(capacity);
            }
        }
        bound = m_app.GetEngine().Bind(m_names);
    }
    ~CShrunkDiscTypes() { m_app.GetEngine().Bind(); }
    CShrunkDiscTypes(const CShrunkDiscTypes&) = delete;
    CShrunkDiscTypes& operator=(const CShrunkDiscTypes&) = delete;

    // The bytes a disc of the type holds at the most.
    std::int64_t bytesOf(std::int32_t type) const { return m_app.GetMaximumDiscCapacity(type, -1); }

    bool bound = false;

private:
    CKelvadApp& m_app;
    std::vector<vorx::ExportedName> m_names;
};

// A blank medium of the profile that offers exactly the shrunk capacity of its disc type.
inline FakeDisc shrunkBlank(Profile profile) {
    FakeDisc disc = FakeDisc::blank(profile);
    disc.capacity = static_cast<std::uint32_t>(shrunkCapacity(discTypeOf(profile), -1));
    return disc;
}

// -- The next disc --

// While it lives, every re-insert dialog that comes up modal asking for the next disc is
// answered as the user answers it: the written medium of the drive is kept as an image
// ("disc-N.img" in the folder), a fresh shrunk blank of the profile goes into the same drive,
// and the dialog takes it by itself. From the disc of stopAt on, the dialog is cancelled
// instead (the user gives up). The titles the dialogs showed are noted.
class CNextDiscAnswer : public wxTimer {
public:
    CNextDiscAnswer(pelk2::testsupport::CFakeDriveSet& drives, pelk2::testsupport::FakeSlot slot,
                    Profile profile, stdfs::path folder)
        : m_drives(drives), m_slot(slot), m_profile(profile), m_folder(std::move(folder)) {
        stdfs::create_directories(m_folder);
        Start(60);
    }
    ~CNextDiscAnswer() override { Stop(); }
    CNextDiscAnswer(const CNextDiscAnswer&) = delete;
    CNextDiscAnswer& operator=(const CNextDiscAnswer&) = delete;

    void Notify() override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<CReinsertDlg*>(window);
            if (!dialog || !dialog->IsModal()) {
                continue;
            }
            if (dialog == m_answered) {
                // Answered already: it takes the blank by itself.
                return;
            }
            m_answered = dialog;
            requests.push_back(dialog->GetTitle().utf8_string());
            if (!keepWritten()) {
                ADD_FAILURE() << "no written medium in the drive at request " << requests.size();
            }
            if (stopAt > 0 && static_cast<int>(images.size()) + 1 >= stopAt) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            if (beforeInsert) {
                beforeInsert(static_cast<int>(images.size()) + 1);
            }
            m_drives.drive(m_slot).insertDisc(blank ? blank() : shrunkBlank(m_profile));
            return;
        }
        m_answered = nullptr;
    }

    // Keeps the drive's medium as the next disc image; false when the drive holds nothing
    // written.
    bool keepWritten() {
        const stdfs::path image = m_folder / ("disc-" + std::to_string(images.size() + 1) + ".img");
        if (!m_drives.saveMedium(m_slot, image)) {
            return false;
        }
        images.push_back(image);
        return true;
    }

    // The disc number from which the request is cancelled (0: every request is answered).
    int stopAt = 0;
    // Runs before the blank for the disc of the number goes in.
    std::function<void(int disc)> beforeInsert;
    // The blank that goes in (none: the shrunk blank of the profile).
    std::function<FakeDisc()> blank;
    std::vector<std::string> requests;
    std::vector<stdfs::path> images;

private:
    pelk2::testsupport::CFakeDriveSet& m_drives;
    pelk2::testsupport::FakeSlot m_slot;
    Profile m_profile;
    stdfs::path m_folder;
    CReinsertDlg* m_answered = nullptr;
};

// -- What the outside tools read of the discs --

// Whether isoinfo, xorriso and 7z are there (the checks are skipped without them).
inline bool discToolsPresent() {
    return statusflowtest::runCommand("command -v isoinfo && command -v xorriso && command -v 7z")
               .status == 0;
}

// What one disc holds, as the tools list it (folders end in a slash).
struct SDiscListing {
    std::set<std::string> isoinfo;
    std::set<std::string> xorriso;
    std::set<std::string> extracted;
};

// Reads every disc image of a run and checks it against the sources (relative path -> source
// file): each disc's tree is the same for isoinfo, xorriso and 7z; every source file is on
// exactly one disc, byte for byte the same; no disc holds anything else; no image is larger
// than capacityBytes. The discs' files are extracted below scratch.
inline ::testing::AssertionResult spansEveryFileOnce(
    const std::vector<stdfs::path>& images, std::int64_t capacityBytes,
    const std::map<std::string, stdfs::path>& sources, const stdfs::path& scratch,
    std::vector<SDiscListing>* listings = nullptr) {
    std::map<std::string, std::vector<std::size_t>> discsOf;
    for (std::size_t disc = 0; disc < images.size(); ++disc) {
        const stdfs::path& image = images[disc];
        const std::string which = "disc " + std::to_string(disc + 1) + " ";
        if (!stdfs::exists(image)) {
            return ::testing::AssertionFailure() << which << "has no image " << image;
        }
        const auto size = static_cast<std::int64_t>(stdfs::file_size(image));
        if (size > capacityBytes) {
            return ::testing::AssertionFailure()
                   << which << "holds " << size << " bytes, more than " << capacityBytes;
        }
        SDiscListing listing;
        listing.isoinfo = roadtest::isoinfoTree(image);
        listing.xorriso = roadtest::xorrisoTree(image);
        const stdfs::path into = scratch / ("disc-" + std::to_string(disc + 1));
        std::error_code ignored;
        stdfs::remove_all(into, ignored);
        stdfs::create_directories(into);
        const statusflowtest::SCommandResult extracted = statusflowtest::runCommand(
            "7z x -y -o" + statusflowtest::quoted(into) + " " + statusflowtest::quoted(image));
        if (extracted.status != 0) {
            return ::testing::AssertionFailure() << which << "7z: " << extracted.output;
        }
        for (const std::string& name : roadtest::walk(into)) {
            listing.extracted.insert(roadtest::withoutVersion(name));
        }
        if (listing.isoinfo != listing.xorriso || listing.isoinfo != listing.extracted) {
            return ::testing::AssertionFailure()
                   << which << "isoinfo lists " << listing.isoinfo.size() << ", xorriso "
                   << listing.xorriso.size() << " and 7z " << listing.extracted.size()
                   << " entries";
        }
        for (const std::string& name : listing.isoinfo) {
            if (name.back() == '/') {
                continue;
            }
            const auto source = sources.find(name);
            if (source == sources.end()) {
                return ::testing::AssertionFailure()
                       << which << "holds " << name << ", which is no source file";
            }
            stdfs::path file = into / name;
            if (!stdfs::exists(file)) {
                file = into / (name + ";1");
            }
            const ::testing::AssertionResult same = statusflowtest::sameFile(file, source->second);
            if (!same) {
                return ::testing::AssertionFailure() << which << name << ": " << same.message();
            }
            discsOf[name].push_back(disc + 1);
        }
        if (listings) {
            listings->push_back(std::move(listing));
        }
    }
    for (const auto& [name, source] : sources) {
        const auto found = discsOf.find(name);
        if (found == discsOf.end()) {
            return ::testing::AssertionFailure() << name << " is on no disc";
        }
        if (found->second.size() != 1) {
            return ::testing::AssertionFailure()
                   << name << " is on " << found->second.size() << " discs";
        }
    }
    return ::testing::AssertionSuccess();
}

// -- The compilation --

// A tree of pattern files below root, about 30 MiB in all (relative path -> file), whose
// folders in walk order hold a large file each: three of 6400 KiB, then three of 4000 KiB,
// beside a few small texts. On the shrunk CD (about 10.6 MiB planned per disc, 12.1 MiB
// written) the plan that fills discs one after the other needs four discs and the plan that
// fills the first disc with room three; written with folder splitting each disc takes one
// large file of each kind, without it the parts end at the first file that does not fit.
inline std::map<std::string, stdfs::path> writeSpanningTree(const stdfs::path& root) {
    static const std::vector<std::pair<std::string, std::size_t>> kFiles = {
        {"a-films/first.bin", 6400 * 1024},   {"a-films/notes.txt", 900},
        {"b-films/second.bin", 6400 * 1024},  {"c-films/third.bin", 6400 * 1024},
        {"c-films/extra/credits.txt", 1500},  {"d-photos/summer.bin", 4000 * 1024},
        {"e-photos/winter.bin", 4000 * 1024}, {"f-photos/spring.bin", 4000 * 1024},
        {"f-photos/index.txt", 300},          {"readme.txt", 120},
    };
    std::map<std::string, stdfs::path> files;
    std::uint32_t seed = 11;
    for (const auto& [name, bytes] : kFiles) {
        const stdfs::path path = root / name;
        statusflowtest::writePatternFile(path, bytes, seed++);
        files[name] = path;
    }
    return files;
}

}  // namespace spanroad
