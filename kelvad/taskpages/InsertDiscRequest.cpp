// The instruction text that asks for a medium: which disc types the watched drive handles for
// the task, which of them the current disc-image creator (or the disc it copies) and the
// project's disc-type filter accept, empty or with data, and whether the capacity suffices.
// Types of one category collapse into the category's name when every type of it is
// acceptable; writable Blu-ray types are named by the layers the data needs.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/taskpages/InsertDisc.h"
#include "vorx/Drive.h"
#include "vorx/DriveRecords.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/Writer.h"

namespace {

// Turns the task, the drive's abilities and the project's demands into one instruction sentence.
// BuildInsertText first settles the cases that need no list, then narrows the disc type numbers 0
// to 19 down to two sets, one for empty media and one for media with data, and words them through
// CollectTypeNames and the joining helpers. Each way out of it ends in SetInstructionText, so an
// older text is replaced on every run. The drive and the size and content demands are read under
// m_lock, where m_categoryFlags is rewritten too; the later steps work on local copies.
constexpr std::int32_t kDiscTypeCount = 20;
constexpr std::int32_t kCategoryCount = 4;
constexpr std::int64_t kSectorBytes = 2048;

// The size hints that ask the engine for the capacity of one, two, three and four layers.
constexpr std::int64_t kBluRayDualLayerHint = 43'008'000'000;
constexpr std::int64_t kBluRayTripleLayerHint = 86'016'000'000;
// The hints are in bytes and come to whole sectors, for example 43,008,000,000 / 2048 =
// 21,000,000.
constexpr std::int64_t kBluRayQuadLayerHint = 122'880'000'000;
constexpr std::int32_t kDiscTypeBDRE = 16;

using DiscTypeSet = std::set<std::int32_t>;

// Chooses in step 4 between asking what the drive reads and asking what its recorder writes.
bool isReadMode(std::int32_t mode) {
    return mode == kInsertCopySource || mode == kInsertAudioCD || mode == kInsertDataDisc ||
           mode == kInsertAnyDisc || mode == kInsertMobileBackup;
}

// Modes that read a disc for themselves and ask no disc-image creator for its medium.
bool asksNoCreatorMedium(std::int32_t mode) {
    // Differs from isReadMode in two modes: erasing is included, while copying is left out,
    // because a copy's source still comes from the creator.
    return mode == kInsertErase || mode == kInsertAudioCD || mode == kInsertDataDisc ||
           mode == kInsertAnyDisc || mode == kInsertMobileBackup;
}

// Modes whose requirements come from the disc the project copies or continues.
bool usesSourceRequirements(std::int32_t mode) {
    // Modes that are in neither this list nor the one above, such as kInsertWriteProject, take
    // requirements and data size from the creator itself.
    return mode == kInsertCopySource || mode == kInsertContinueDisc ||
           mode == kInsertWriteManaged || mode == kInsertFinalize;
}

// Keeps the types found in both sets: {0, 3, 13} and {3, 13, 17} give {3, 13}.
DiscTypeSet intersection(const DiscTypeSet& a, const DiscTypeSet& b) {
    DiscTypeSet out;
    for (const std::int32_t type : a) {
        if (b.contains(type)) {
            out.insert(type);
        }
    }
    return out;
}

// "A", "A or B", "A, B or C".
vanto::String joinAlternatives(const std::vector<vanto::String>& names, const vanto::String& conj) {
    // An empty list gives an empty text, which BuildInsertText takes as "no description". The
    // conjunction stands only before the last name, and a single name gets no separator.
    vanto::String out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += i + 1 == names.size() ? vanto::String(" ") + conj + " " : vanto::String(", ");
        }
        out += names[i];
    }
    return out;
}

// A pattern without the placeholder comes back unchanged, so a translation that drops it also
// loses the value.
vanto::String fill(const vanto::String& pattern, const char* placeholder,
                   const vanto::String& value) {
    return pattern.replaceAll(vanto::String(placeholder), value);
}

}  // namespace

// Needs m_host to be set. The steps depend on their order: the early returns of steps 2 and 3 come
// before the drive is asked anything, and m_categoryFlags then keeps its values from an earlier
// run.
void CInsertDisc::BuildInsertText() {
    const std::int32_t mode = GetBaseMode();
    IInsertDiscHost& host = *m_host;

    // 1. What the task's disc-image creator, or the disc it copies, asks of the medium.
    vorx::Ref<vorx::IDiscImageCreator> creator;
    if (mode != kInsertErase && mode != kInsertAudioCD) {
        creator = host.GetDiscImageCreator();
    }
    // Both stay -1 when nothing is known. As a hint, -1 makes ExpandString use the current disc
    // type; as a data size it makes CollectTypeNames keep the plain names.
    std::int32_t expectedType = -1;
    std::int64_t dataSize = -1;
    vorx::Ref<vorx::IMediumRequirements> requirements;
    if (!asksNoCreatorMedium(mode)) {
        const auto source = vorx::query<vorx::ISourceDisc>(creator.get(), vorx::kIdSourceDisc);
        if (source) {
            const auto medium = vorx::Ref<vorx::IInterface>::adopt(source->GetSourceMedium());
            if (const auto sourceMedium =
                    vorx::query<vorx::IMedium>(medium.get(), vorx::kIdMedium)) {
                expectedType = sourceMedium->GetDiscType();
            }
        }
        // In these modes dataSize stays -1, so no layer names appear. If the creator offers no
        // source disc, the requirements stay empty and step 5 falls back on the medium the writer
        // expects.
        if (usesSourceRequirements(mode)) {
            if (source) {
                requirements =
                    vorx::Ref<vorx::IMediumRequirements>::adopt(source->GetRequirements());
            }
        } else if (creator) {
            requirements = vorx::Ref<vorx::IMediumRequirements>::adopt(creator->GetRequirements());
            // Turns sectors into bytes, the unit of the capacities it is compared with: 1,000,000
            // sectors are 2,048,000,000 bytes. The 64-bit constant keeps the product from being
            // formed in 32 bits.
            dataSize = creator->GetSizeSectors() * kSectorBytes;
        }
    }

    // 2. The original of a copy is asked for by its type alone.
    if (requirements && requirements->IsOriginalRequired()) {
        // This comes before the state check, so the original is asked for even while the drive is
        // busy or empty. %MEDIUMTYPE% is left to ExpandString, which gets the source's type as its
        // hint.
        SetInstructionText(host.ExpandString(
            host.Localize("CInsertPage.OrignalMedium", "Please insert the original %MEDIUMTYPE%."),
            expectedType));
        return;
    }

    // 3. While the drive is busy nothing is asked; without a medium any disc is.
    const std::int32_t state = GetState();
    // The text is cleared, not kept, so an old request does not stay visible while the drive
    // works.
    if (state == kStateBusy || state == kStateSizeCheckPending) {
        SetInstructionText(vanto::String(u""));
        return;
    }
    if (state == kStateNoMedium) {
        SetInstructionText(host.Localize("CInsertPage.InsertDiscCommon", "Please insert a disc."));
        return;
    }

    // 4. What the watched drive can do with each disc type.
    const vanto::String emptyTemplate =
        host.Localize("CInsertPage.EmptyDisc", "an empty %MEDIUMTYPE%");
    const vanto::String nonEmptyTemplate =
        mode == kInsertWriteProject
            ? host.Localize("CInsertPage.NonemptyDiscErased",
                            "a non-empty %MEDIUMTYPE%, which will be erased automatically ")
            : host.Localize("CInsertPage.NonemptyDisc", "a non-empty %MEDIUMTYPE%");
    const vanto::String anyTemplate = host.Localize("CInsertPage.AnyDisc", "a %MEDIUMTYPE%");

    DiscTypeSet capable;
    std::int64_t requiredSize = -1;
    std::int32_t requiredContent = kContentAny;
    {
        const std::lock_guard lock(m_lock);
        // Cleared first, so that without a drive all flags stay 0. The capable set is then empty
        // too, and the text ends in one of the fallbacks of step 10.
        m_categoryFlags.fill(0);
        // Copied while the lock is held, so step 5 can use the values after its release.
        requiredSize = m_requiredSize;
        requiredContent = m_requiredContent;
        if (m_drive && isReadMode(mode)) {
            for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
                const bool reads = vorx::readReadCapability(m_drive.get(), type).reads;
                if (reads) {
                    capable.insert(type);
                }
                // The first type of each category stands for what the drive reads of it.
                const std::array<std::int32_t, kCategoryCount> firstTypes{0, 3, 13, 17};
                // The index is the category number. A drive that reads type 4 but not type 3 has 4
                // in the capable set, yet flag 1 stays 0.
                for (std::size_t category = 0; category < firstTypes.size(); ++category) {
                    if (type == firstTypes[category]) {
                        m_categoryFlags[category] = reads ? 1 : 0;
                    }
                }
            }
        } else if (m_drive) {
            const auto recorder = vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder);
            // The recorder is tested in the loop condition: a drive without that interface runs no
            // pass and leaves the capable set empty.
            for (std::int32_t type = 0; recorder && type < kDiscTypeCount; ++type) {
                const vorx::WriteCapabilityRecord caps =
                    vorx::readWriteCapability(recorder.get(), type);
                const bool writes = caps.writes;
                const bool finalizes = caps.finalizes;
                // Finalizing needs a drive that both writes and finalizes the type. Types 7 and 10
                // are ruled out in this mode whatever the drive reports.
                const bool usable = mode == kInsertFinalize
                                        ? writes && finalizes && type != 7 && type != 10
                                        : writes;
                const std::int32_t category = host.GetDiscTypeCategory(type);
                if (usable && isSupportedCategory(category)) {
                    capable.insert(type);
                }
                // The flags record what the drive can do even in a category that
                // isSupportedCategory turns down, while the capable set leaves such types out. The
                // range test keeps an unknown category, -1, from indexing the array.
                if (usable && category >= 0 && category < kCategoryCount) {
                    m_categoryFlags[static_cast<std::size_t>(category)] = 1;
                }
            }
        }
    }

    // 5. The types the task accepts, empty and with data, by their primary types.
    const IDiscTypeFilter* const filter = host.GetProjectDiscTypeFilter();
    // -2 differs from the -1 used elsewhere for "no type", so without an expected medium even a
    // primary type of -1 would not match below.
    std::int32_t writerExpectedType = -2;
    if (!requirements && !asksNoCreatorMedium(mode)) {
        if (const vorx::Ref<vorx::IDiscWriter> writer = host.GetWriter()) {
            if (const auto medium = vorx::Ref<vorx::IMedium>::adopt(writer->GetExpectedMedium())) {
                writerExpectedType = medium->GetDiscType();
            }
        }
    }
    DiscTypeSet emptyAcceptable;
    DiscTypeSet nonEmptyAcceptable;
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        // Several types may share a primary type, and the sets hold primary types. The filter and
        // the requirements are asked about the type itself, so one accepted variant is enough to
        // bring in its primary type.
        const std::int32_t primary = host.GetPrimaryDiscType(type);
        // -1 means that no size is demanded. With 5,000,000,000 bytes required, a type that holds
        // 4,700,000,000 is skipped; a capacity equal to the demand passes.
        if (requiredSize != -1 && host.GetMaximumDiscCapacity(primary, -1) < requiredSize) {
            continue;
        }
        if (filter != nullptr && !(filter->IsDiscTypeAccepted(type) &&
                                   filter->IsDiscAccepted(type, IDiscTypeFilter::kUnknownCapacity,
                                                          IDiscTypeFilter::kMediumNamed))) {
            continue;
        }
        if (requirements) {
            const vorx::Ref<vorx::IString> name = host.GetStringFromDiscType(type);
            // The second argument asks about an empty medium (true) or one with data (false). A
            // type may enter both sets. Under kContentEmptyOrRewritable an empty disc needs only
            // the requirements' consent, while one with data must also be rewritable.
            if (requirements->AcceptsDiscType(name.get(), true) &&
                (requiredContent == kContentAny || requiredContent == kContentEmpty ||
                 requiredContent == kContentEmptyOrRewritable)) {
                emptyAcceptable.insert(primary);
            }
            if (requirements->AcceptsDiscType(name.get(), false) &&
                (requiredContent == kContentAny || requiredContent == kContentNotEmpty ||
                 (requiredContent == kContentEmptyOrRewritable && IsRewritableType(primary)))) {
                nonEmptyAcceptable.insert(primary);
            }
        } else if (mode == kInsertErase) {
            // Without requirements only the second set is ever filled, so neither this branch nor
            // the ones below ask for an empty disc.
            if (host.IsDiscTypeEraseable(primary)) {
                nonEmptyAcceptable.insert(primary);
            }
        } else if (mode == kInsertDataDisc || mode == kInsertAnyDisc ||
                   mode == kInsertMobileBackup) {
            nonEmptyAcceptable.insert(primary);
        } else if (primary == writerExpectedType) {
            nonEmptyAcceptable.insert(primary);
        }
    }

    // 6. Only what the drive can handle.
    emptyAcceptable = intersection(emptyAcceptable, capable);
    nonEmptyAcceptable = intersection(nonEmptyAcceptable, capable);

    // 7. The empty media by name.
    CDiscTypeNameMap emptyNames;
    CollectTypeNames(emptyAcceptable, emptyNames, dataSize);
    vanto::String emptyList;
    JoinAlternatives(emptyList, emptyNames);
    vanto::String description1;
    vanto::String description2;
    if (!emptyList.isEmpty()) {
        description1 = fill(emptyTemplate, "%MEDIUMTYPE%", emptyList);
    }

    // 8. The media with data per category, and whether a category is complete.
    std::array<DiscTypeSet, kCategoryCount> perCategory;
    // Starts as true and falls with the first type whose primary type is missing. A category
    // without any type stays true, but step 9 skips it because its set is empty.
    std::array<bool, kCategoryCount> complete{true, true, true, true};
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        const std::int32_t category = host.GetDiscTypeCategory(type);
        if (category < 0 || category >= kCategoryCount) {
            continue;
        }
        const std::int32_t primary = host.GetPrimaryDiscType(type);
        if (nonEmptyAcceptable.contains(primary)) {
            perCategory[static_cast<std::size_t>(category)].insert(primary);
        } else {
            complete[static_cast<std::size_t>(category)] = false;
        }
    }

    // 9. One sentence when both sets agree, else the media with data as a second description.
    if (emptyAcceptable == nonEmptyAcceptable) {
        description1 =
            emptyList.isEmpty() ? vanto::String(u"") : fill(anyTemplate, "%MEDIUMTYPE%", emptyList);
    } else {
        std::vector<vanto::String> parts;
        for (std::size_t category = 0; category < kCategoryCount; ++category) {
            if (perCategory[category].empty()) {
                continue;
            }
            // A complete category is named once as a whole. If one of its types is missing, the
            // remaining ones are listed by name, so the user is not offered a type that would be
            // refused.
            if (complete[category]) {
                parts.push_back(host.GetCategoryName(static_cast<std::int32_t>(category), false));
                continue;
            }
            // A fresh map for each category keeps the parts in category order and lets
            // SortedNameList empty it without harm.
            CDiscTypeNameMap names;
            CollectTypeNames(perCategory[category], names, dataSize);
            for (const SDiscTypeName& entry : SortedNameList(names)) {
                parts.push_back(entry.name);
            }
        }
        if (!parts.empty()) {
            description2 = fill(nonEmptyTemplate, "%MEDIUMTYPE%", joinWithOr(parts));
        }
    }

    // 10. The instruction.
    vanto::String text;
    const bool has1 = !description1.isEmpty();
    const bool has2 = !description2.isEmpty();
    if (has1 && has2) {
        text = fill(host.Localize("CInsertPage.PleaseInsertAlso.Part1",
                                  "Please insert %DESCRIPTION1%."),
                    "%DESCRIPTION1%", description1) +
               "\r\n" +
               fill(host.Localize("CInsertPage.PleaseInsertAlso.Part2",
                                  "You can also insert %DESCRIPTION2%."),
                    "%DESCRIPTION2%", description2);
    } else if (mode == kInsertDataDisc && has2) {
        text = fill(host.Localize("CInsertPage.InsertDataDisc",
                                  "Please insert %DESCRIPTION% that contains files and folders."),
                    "%DESCRIPTION%", description2);
    } else if (has1 || has2) {
        text = fill(host.Localize("CInsertPage.PleaseInsert", "Please insert %DESCRIPTION%."),
                    "%DESCRIPTION%", has1 ? description1 : description2);
    } else if (mode == kInsertAudioCD) {
        text = host.Localize("CInsertPage.InsertAudioCD", "Please insert an Audio-CD.");
    } else {
        // A copy and a data disc are read: any drive counts, else only recorders.
        const bool reads = mode == kInsertCopySource || mode == kInsertDataDisc;
        // Reached when no type is left and the mode is not Audio-CD. A missing engine manager
        // counts as zero drives.
        const vorx::Ref<vorx::IManager> manager = host.GetEngineManager();
        const std::int32_t drives =
            !manager ? 0 : (reads ? manager->GetDriveCount() : manager->GetRecorderCount());
        text = drives <= 0
                   ? host.Localize("CInsertPage.NoDrives", "No compatible drives were found.")
                   : host.Localize("CInsertPage.TooLarge",
                                   "The size of the %CONTENTTYPE%-data is too large to fit "
                                   "on any supported disc type.");
    }
    // %MEDIUMTYPE% was filled in above with the lists of names. Placeholders still in the text,
    // such as %CONTENTTYPE%, are left to the application, with -1 for the current disc type.
    SetInstructionText(host.ExpandString(text, -1));
}

// Adds to the map without clearing it, so callers pass an empty one. A data size of 0 or below
// keeps the plain name for every type.
void CInsertDisc::CollectTypeNames(const std::set<std::int32_t>& discTypes, CDiscTypeNameMap& names,
                                   std::int64_t dataSize) {
    for (const std::int32_t type : discTypes) {
        vanto::String name = getDiscTypeName(type);
        if (dataSize > 0 && (type == 14 || type == 15 || type == 16)) {
            const bool rewritable = type == kDiscTypeBDRE;
            // The three answers are the limits for the plain, DL and TL names. If they were 25, 50
            // and 100 billion bytes, data of 60 billion would give "BD-RE XL TL" for type 16 and
            // "BD-R XL TL" for types 14 and 15. Data that exactly meets a limit still gets the
            // smaller name.
            const std::int64_t oneLayer =
                m_host->GetMaximumDiscCapacity(type, kBluRayDualLayerHint);
            const std::int64_t twoLayers =
                m_host->GetMaximumDiscCapacity(type, kBluRayTripleLayerHint);
            const std::int64_t threeLayers =
                m_host->GetMaximumDiscCapacity(type, kBluRayQuadLayerHint);
            if (dataSize <= oneLayer) {
                // The plain name.
            } else if (dataSize <= twoLayers) {
                name = rewritable ? m_host->Localize("CFitsOnCd.bd-redl", "BD-RE DL")
                                  : m_host->Localize("CFitsOnCd.bd-rdl", "BD-R DL");
            } else if (dataSize <= threeLayers) {
                name = rewritable ? m_host->Localize("CFitsOnCd.bd-rexltl", "BD-RE XL TL")
                                  : m_host->Localize("CFitsOnCd.bd-rxltl", "BD-R XL TL");
            } else {
                name = rewritable ? m_host->Localize("CFitsOnCd.bd-rrexlql", "BD-R/RE XL QL")
                                  : m_host->Localize("CFitsOnCd.bd-rxlql", "BD-R XL QL");
            }
        }
        // One entry per family and name: the set keeps the first.
        names.insert(SDiscTypeName{name, getDiscTypeDisplayGroup(type), type});
    }
}

// Replaces the text with the names in the set's own order and leaves the map as it was. An empty
// map gives an empty text.
void CInsertDisc::JoinAlternatives(vanto::String& text, const CDiscTypeNameMap& names) {
    std::vector<vanto::String> list;
    list.reserve(names.size());
    for (const SDiscTypeName& entry : names) {
        list.push_back(entry.name);
    }
    text = joinAlternatives(list, m_host->Localize("CInsertPage.Or", "or"));
}

// Hands the entries over in the set's order and leaves the map empty, so the caller must not count
// on it afterwards.
std::vector<SDiscTypeName> CInsertDisc::SortedNameList(CDiscTypeNameMap& names) {
    std::vector<SDiscTypeName> list;
    list.reserve(names.size());
    while (!names.empty()) {
        // extract unhooks the first node, which is what ends the loop. The node handle lives until
        // push_back has taken the value.
        list.push_back(names.extract(names.begin()).value());
    }
    return list;
}
