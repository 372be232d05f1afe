#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "common/components/wx/FilesFoldersListCtrlEvents.h"
#include "common/components/wx/tests/FileListFixture.h"
#include "vanto/data/tests/PythonRunner.h"

namespace common::components::wx {
namespace {

namespace gui = vanto::gui::win32::testing;
using testing::CFileListFrame;
using testing::CTempFolder;
using testing::fileUri;
using testing::writeFile;

void setModified(const std::filesystem::path& path, std::int64_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A folder of 10,000 files of many kinds and sizes, names that differ only in case, names
// beyond ASCII, numbered names and a few folders.
void makeLargeFolder(const std::filesystem::path& root) {
    const char* extensions[] = {".txt", ".mp3", ".flac", ".png", ".iso", ".zzq", ""};
    const std::int64_t sizes[] = {0, 1, 1024, 1025, 4096, 1048576, 1048577, 5000000, 77};
    int made = 0;
    const std::vector<std::string> special = {
        "Readme.txt",       "README.txt",      "readme.txt",
        "Ünïcødé Spür.mp3", "Привет мир.flac", "日本語のファイル.txt",
        "track2.mp3",       "track10.mp3",     "track02.mp3",
        "x007.png",         "x7b.png"};
    for (const std::string& name : special) {
        writeFile(root / name, static_cast<std::size_t>(sizes[made % 9]));
        setModified(root / name, 1500000000 + made * 977);
        ++made;
    }
    for (const char* name : {"Music", "photos", "2020", "10 Archive", "Ärger"}) {
        std::filesystem::create_directory(root / name);
    }
    for (int i = 0; made < 10000; ++i, ++made) {
        char name[64];
        std::snprintf(name, sizeof name, "file %d%s", i, extensions[i % 7]);
        writeFile(root / name, static_cast<std::size_t>(sizes[i % 9] % 70000));
        setModified(root / name, 1400000000 + (i * 7919) % 200000000);
    }
}

// Reads the folder as the list should show it and gives, per line: "row" entries (name,
// folder flag, size text) and, for the name, date and size columns in both directions, the
// rank of each row's sort key in the expected order.
constexpr const char* kReference = R"PY(
import os, re, sys, json
folder = sys.argv[1]
rows = []
for e in os.scandir(folder):
    st = e.stat()
    d = e.is_dir()
    size = -1 if d else st.st_size
    if size < 0: text = ''
    elif size > 1048576: text = '%d MB' % (size // 1048576)
    elif size > 1024: text = '%d KB' % (size // 1024)
    else: text = '%d Bytes' % size
    ms = 0 if d else (2208988800000000 + st.st_mtime_ns // 1000) // 1000
    rows.append((e.name, d, size, ms, text))
def natural(name):
    return tuple((0, int(t), '') if t.isdigit() else (1, 0, t.lower()) for t in re.findall(r'[0-9]+|[^0-9]+', name))
def ranks(key):
    keys = sorted({key(r) for r in rows})
    index = {k: i for i, k in enumerate(keys)}
    return {r[0]: index[key(r)] for r in rows}
out = {'rows': [[r[0], r[1], r[4]] for r in rows]}
out['name'] = ranks(lambda r: (0 if r[1] else 1, natural(r[0])))
out['date'] = ranks(lambda r: r[3])
out['size'] = ranks(lambda r: r[2])
print(json.dumps(out, ensure_ascii=False))
)PY";

TEST(FileListGui, RowsSortingAndSizesMatchAPythonReading) {
    CTempFolder folder;
    makeLargeFolder(folder.path());
    CFileListFrame view;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(view.show(folder.path()));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::testing::Test::RecordProperty("filled_list_seconds", std::to_string(seconds));
    EXPECT_FALSE(wxIsBusy()) << "the busy cursor ends with the fetch";

    const auto result =
        vanto::testing::runPythonWith("python3", kReference, {folder.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // A small reader of the script's one JSON object, enough for its flat shapes.
    const std::string text = result.output;
    const auto objectOf = [&text](const std::string& key) {
        const std::size_t start = text.find("\"" + key + "\": {");
        const std::size_t end = text.find('}', start);
        std::map<std::string, int> values;
        std::string body = text.substr(start + key.size() + 5, end - start - key.size() - 5);
        std::size_t at = 0;
        while ((at = body.find('"', at)) != std::string::npos) {
            std::size_t close = at + 1;
            std::string name;
            while (body[close] != '"') {
                if (body[close] == '\\') {
                    ++close;
                }
                name += body[close++];
            }
            const std::size_t colon = body.find(':', close);
            values[name] = std::stoi(body.substr(colon + 1));
            at = body.find(',', colon);
            if (at == std::string::npos) {
                break;
            }
        }
        return values;
    };

    // Rows: every entry once, with its size text; folders without date and size.
    std::set<std::string> expectedNames;
    const std::string rowsKey = "\"rows\": [";
    std::size_t at = text.find(rowsKey) + rowsKey.size();
    std::map<std::string, std::pair<bool, std::string>> expectedRows;
    while (text[at] == '[') {
        const std::size_t close = text.find(']', at);
        const std::string row = text.substr(at + 1, close - at - 1);
        const std::size_t nameEnd = row.find("\", ");
        const std::string name = row.substr(1, nameEnd - 1);
        const bool isFolder = row.find("true", nameEnd) != std::string::npos;
        const std::size_t sizeStart = row.rfind(", \"") + 3;
        expectedRows[name] = {isFolder, row.substr(sizeStart, row.size() - sizeStart - 1)};
        at = close + 1;
        if (text.compare(at, 2, ", ") == 0) {
            at += 2;
        }
    }
    ASSERT_EQ(expectedRows.size(), 10005u);
    ASSERT_EQ(static_cast<std::size_t>(view.list->GetItemCount()), expectedRows.size());
    for (long row = 0; row < view.list->GetItemCount(); ++row) {
        const std::string name = view.cell(row, 0);
        const auto expected = expectedRows.find(name);
        ASSERT_NE(expected, expectedRows.end()) << name;
        EXPECT_EQ(view.cell(row, 3), expected->second.second) << name;
        EXPECT_EQ(view.cell(row, 1).empty(), expected->second.first) << name;
        EXPECT_FALSE(view.cell(row, 2).empty()) << name;
    }

    // Sorting: the rank of each row's key, row by row, is the reference's sorted order.
    const std::map<std::string, int> nameRank = objectOf("name");
    const std::map<std::string, int> dateRank = objectOf("date");
    const std::map<std::string, int> sizeRank = objectOf("size");
    const auto ranksShown = [&view](const std::map<std::string, int>& ranks) {
        std::vector<int> shown;
        for (const std::string& name : view.names()) {
            shown.push_back(ranks.at(name));
        }
        return shown;
    };
    const auto sorted = [](std::vector<int> values, bool ascending) {
        std::sort(values.begin(), values.end());
        if (!ascending) {
            std::reverse(values.begin(), values.end());
        }
        return values;
    };
    // Listed in name order first; descending keeps the folders on top.
    EXPECT_EQ(ranksShown(nameRank), sorted(ranksShown(nameRank), true));
    view.list->sortByColumn(0);
    std::vector<int> descending = ranksShown(nameRank);
    const auto firstFile =
        std::find_if(descending.begin(), descending.end(), [](int rank) { return rank >= 5; });
    EXPECT_EQ(firstFile - descending.begin(), 5) << "the five folders come first";
    EXPECT_TRUE(std::is_sorted(descending.begin(), firstFile, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(firstFile, descending.end(), std::greater<>()));
    for (const auto& [column, ranks] :
         std::vector<std::pair<int, std::map<std::string, int>>>{{1, dateRank}, {3, sizeRank}}) {
        SCOPED_TRACE(column);
        view.list->sortByColumn(column);
        EXPECT_EQ(ranksShown(ranks), sorted(ranksShown(ranks), true));
        view.list->sortByColumn(column);
        EXPECT_EQ(ranksShown(ranks), sorted(ranksShown(ranks), false));
    }
    view.list->sortByColumn(2);
    std::vector<vanto::String> types;
    for (long row = 0; row < view.list->GetItemCount(); ++row) {
        types.push_back(view.list->itemDataAt(row)->getTypeName());
        EXPECT_EQ(wxutil::toWxString(types.back()), view.list->GetItemText(row, 2));
    }
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
}

TEST(FileListGui, SwitchingFoldersMidFetchShowsOnlyTheNewFolder) {
    CTempFolder big;
    CTempFolder small;
    for (int i = 0; i < 5000; ++i) {
        writeFile(big.path() / ("big " + std::to_string(i) + ".dat"), 1);
    }
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        writeFile(small.path() / name, 3);
    }
    CFileListFrame view;
    view.list->onFolderSelected(fileUri(big.path(), true));
    // Let some batches of the big folder arrive, then switch.
    gui::waitFor([&view] { return view.list->GetItemCount() > 0; });
    ASSERT_TRUE(view.show(small.path()));
    for (int i = 0; i < 20; ++i) {
        gui::yieldToEvents();
    }
    EXPECT_EQ(view.names(), (std::vector<std::string>{"one.txt", "three.txt", "two.txt"}));
    EXPECT_FALSE(view.list->isFetching());
    EXPECT_FALSE(wxIsBusy());
}

TEST(FileListGui, AddsBatchesOf26AndMarksTheLast) {
    CFileListFrame view;
    CTempFolder folder;
    view.list->onFolderSelected(fileUri(folder.path(), true));
    ASSERT_TRUE(view.settle());
    for (const auto& [count, expected] : std::vector<std::pair<int, std::string>>{
             {25, "25/1 "}, {26, "26/0 0/1 "}, {52, "26/0 26/0 0/1 "}}) {
        std::string batches;
        const auto record = [&batches](CFilesFoldersListCtrlAddEvent& event) {
            batches += std::to_string(event.getItems().size()) + "/" +
                       std::to_string(event.getLast()) + " ";
            event.Skip();
        };
        view.list->Bind(EVT_FILES_FOLDERS_LIST_ADD_ITEMS, record);
        for (int i = 0; i < count; ++i) {
            auto item = vanto::newObject<CFilesFoldersListCtrlThreadItem>();
            item->setName(vanto::String::fromInt(i));
            item->setUri(fileUri(folder.path() / std::to_string(i), false).get());
            view.list->onItemFetched(item);
        }
        view.list->onFetchCompleted();
        gui::yieldToEvents();
        view.list->Unbind(EVT_FILES_FOLDERS_LIST_ADD_ITEMS, record);
        EXPECT_EQ(batches, expected) << count;
    }
}

TEST(FileListGui, SelectItemShowsItsFolderAndSelectsIt) {
    CTempFolder first;
    CTempFolder second;
    writeFile(first.path() / "a.txt", 1);
    for (const char* name : {"x.txt", "wanted.txt", "z.txt"}) {
        writeFile(second.path() / name, 1);
    }
    CFileListFrame view;
    ASSERT_TRUE(view.show(first.path()));
    view.list->selectItem(fileUri(second.path() / "wanted.txt", false));
    ASSERT_TRUE(view.settle());
    ASSERT_EQ(view.list->GetSelectedItemCount(), 1);
    EXPECT_EQ(view.list->getFirstSelectedUri()->toString(),
              fileUri(second.path() / "wanted.txt", false)->toString());
    // Once shown, a second item of the same folder is selected at once.
    EXPECT_TRUE(view.list->selectItem(fileUri(second.path() / "x.txt", false)));
    EXPECT_EQ(view.cell(view.list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0),
              "x.txt");
    EXPECT_EQ(view.list->GetSelectedItemCount(), 1);
}

TEST(FileListGui, TheSizeColumnIsEmptyForAnUnknownSizeOnly) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, ""}, {0, "0 Bytes"}, {1025, "1 KB"}, {10737418240, "10240 MB"}};
    auto scripted = vanto::newObject<testing::CScriptedFileSystem>();
    for (const auto& [size, text] : cases) {
        scripted->entries.push_back({"size " + std::to_string(size) + ".bin", false, false, size});
    }
    scripted->entries.push_back({"Folder", true, false, 4096});
    CFileListFrame view;
    view.list->setFileSystem(scripted, nullptr);
    vanto::P<vanto::IURI> folder;
    vanto::newURIFromString(folder, vanto::String("scripted:/folder/"));
    view.list->onFolderSelected(folder);
    ASSERT_TRUE(view.settle());
    for (const auto& [size, text] : cases) {
        const long row = view.rowOf("size " + std::to_string(size) + ".bin");
        ASSERT_GE(row, 0) << size;
        EXPECT_EQ(view.list->GetItemText(row, 3).utf8_string(), text) << size;
    }
    EXPECT_EQ(view.list->GetItemText(view.rowOf("Folder"), 3), "") << "folders show no size";
}

TEST(FileListGui, CheckBoxModeGivesEachKindOfRowItsOwnImagesAndTakesExactStates) {
    auto scripted = vanto::newObject<testing::CScriptedFileSystem>();
    scripted->entries = {{"a-file.bin"}, {"Folder", true}, {"b-file.bin"}};
    CFileListFrame view;
    view.list->setCheckBoxMode(true);
    view.list->setFileSystem(scripted, nullptr);
    vanto::P<vanto::IURI> folder;
    vanto::newURIFromString(folder, vanto::String("scripted:/folder/"));
    view.list->onFolderSelected(folder);
    ASSERT_TRUE(view.settle());
    ASSERT_EQ(view.names(), (std::vector<std::string>{"Folder", "a-file.bin", "b-file.bin"}));
    const auto image = [&view](const char* name) {
        return view.list->itemDataAt(view.rowOf(name))->getIconIndex();
    };
    EXPECT_NE(image("Folder"), image("a-file.bin")) << "the folder keeps its folder picture";
    EXPECT_EQ(image("a-file.bin"), image("b-file.bin"));

    // The tree's states match URIs exactly: a URI differing in case checks nothing.
    vanto::P<vanto::IArray> states = vanto::CArray::create(10);
    vanto::P<vanto::IURI> exact;
    vanto::P<vanto::IURI> otherCase;
    vanto::newURIFromString(exact, vanto::String("scripted:/folder/a-file.bin"));
    vanto::newURIFromString(otherCase, vanto::String("scripted:/folder/B-FILE.bin"));
    states->add(
        vanto::newObject<IFilesFoldersCtrlListenerBase::CItemUriSelectionState>(*exact, 1).get());
    states->add(
        vanto::newObject<IFilesFoldersCtrlListenerBase::CItemUriSelectionState>(*otherCase, 1)
            .get());
    view.list->onSelectionStatesChanged(states);
    const vanto::P<vanto::IArray> checked = view.list->getSelectedItemUris();
    ASSERT_EQ(checked->getCount(), 1);
    EXPECT_EQ(dynamic_cast<vanto::IURI*>(checked->get(0))->toString(), exact->toString());

    // A click on the box of a row checks it instead of selecting it.
    view.listener.events.clear();
    view.list->toggleCheck(view.rowOf("b-file.bin"));
    EXPECT_EQ(view.listener.events,
              std::vector<std::string>{"selected 1 scripted:/folder/b-file.bin"});
    EXPECT_EQ(view.list->getSelectedItemUris()->getCount(), 2);
}

}  // namespace
}  // namespace common::components::wx

namespace common::components::wx {
namespace {

TEST(FileListGui, ScreenshotOfAFolder) {
    CTempFolder folder;
    const std::filesystem::path root = folder.path();
    for (const char* name : {"Albums", "Backups 2024", "Disc images"}) {
        std::filesystem::create_directory(root / name);
    }
    const std::pair<const char*, std::size_t> files[] = {
        {"Holiday 2023.iso", 3 * 1048576 + 17},
        {"Mix tape.m3u", 812},
        {"Cover front.jpg", 245760},
        {"Track 01.flac", 24 * 1048576},
        {"Track 02.flac", 31 * 1048576},
        {"Track 10.flac", 27 * 1048576},
        {"Liner notes.pdf", 1048577},
        {"Read me.txt", 1024},
        {"Session log.txt", 1025},
    };
    std::int64_t stamp = 1718000000;
    for (const auto& [name, size] : files) {
        writeFile(root / name, size);
        setModified(root / name, stamp);
        stamp += 86400 + 3600 * 7;
    }
    CFileListFrame view(wxSize(760, 360));
    view.skin();
    ASSERT_TRUE(view.show(root));
    view.list->fitColumns();
    view.list->SetItemState(view.rowOf("Track 02.flac"), wxLIST_STATE_SELECTED,
                            wxLIST_STATE_SELECTED);
    gui::yieldToEvents();
    EXPECT_EQ(view.names(),
              (std::vector<std::string>{"Albums", "Backups 2024", "Disc images", "Cover front.jpg",
                                        "Holiday 2023.iso", "Liner notes.pdf", "Mix tape.m3u",
                                        "Read me.txt", "Session log.txt", "Track 01.flac",
                                        "Track 02.flac", "Track 10.flac"}));
    // Every row shows a picture: folders their folder, files their type's.
    for (long row = 0; row < view.list->GetItemCount(); ++row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(view.list->GetItem(item));
        EXPECT_GE(item.GetImage(), 0) << view.cell(row, 0);
    }
    gui::saveScreenshot(gui::captureWindow(*view.frame), "file-list");
}

}  // namespace
}  // namespace common::components::wx
