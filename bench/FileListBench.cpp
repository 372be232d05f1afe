// Listing a folder of 100,000 files: the file list's fetcher (name, size, time, type name and
// icon of every entry, on its thread) beside a Python loop over os.scandir with stat and
// mimetypes.guess_type on the same folder in the same run. Both sides count the entries they
// described, and the counts must agree. Python times only its own loop; each side's best of
// three rounds counts. Then, on the display of the run (xvfb-run), the file list itself shows
// a folder of 10,000 of those files: the time to its first rows and to the filled list.
#include <stdlib.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersListCtrlEvents.h"
#include "common/components/wx/FilesFoldersListCtrlThread.h"
#include "vanto/core/URI.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/win32/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using common::components::wx::CFilesFoldersListCtrl;
using common::components::wx::CFilesFoldersListCtrlThread;
using common::components::wx::CFilesFoldersListCtrlThreadItem;

constexpr int kFiles = 100000;
constexpr int kShownFiles = 10000;
constexpr int kRounds = 3;
const char* const kExtensions[] = {".txt", ".mp3", ".flac", ".jpg", ".png",
                                   ".iso", ".pdf", ".zip",  ".avi", ""};

constexpr const char* kPythonList = R"PY(
import mimetypes, os, sys, time
folder = sys.argv[1]
mimetypes.guess_type('warm.txt')
best = None
for _ in range(3):
    start = time.perf_counter()
    items = []
    for e in os.scandir(folder):
        st = e.stat()
        items.append((e.name, st.st_size, st.st_mtime_ns, mimetypes.guess_type(e.name)[0]))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best, len(items))
)PY";

// Counts the described items and wakes the waiter at the end.
class CCountingListener : public common::components::wx::IFilesFoldersListCtrlThreadListener {
public:
    void onItemFetched(vanto::P<CFilesFoldersListCtrlThreadItem> item) override {
        if (!item->getName().isNull() && item->getIconUri() && !item->getTypeName().isNull() &&
            item->getSize() >= 0 && item->getModifiedTime() != 0) {
            ++described;
        }
    }
    void onThreadEnded() override {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    void onFetchCompleted() override {}
    void onError(vanto::P<vanto::CException>) override {}
    void waitForEnd() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ended; });
    }
    long described = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
};

vanto::P<vanto::IURI> folderUri(const fs::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string() + "/"));
}

void makeFiles(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        std::ofstream(folder / ("file " + std::to_string(i) + kExtensions[i % 10]))
            << std::string(static_cast<std::size_t>(i % 4096), 'x');
    }
}

// The GUI part: the list under the display of the run, as a user sees it fill.
void timeTheList(const fs::path& folder) {
    int argc = 1;
    char name[] = "filelist_bench";
    char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::printf("no display: the list's times are left out\n");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Files");
    auto* list = new CFilesFoldersListCtrl(frame, wxID_ANY, nullptr);
    frame->SetClientSize(800, 600);
    frame->Show();
    list->setFileSystem(vanto::newObject<vanto::win32::CFileSystem>(), nullptr);
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        double first = -1;
        const auto firstBatch = [&](common::components::wx::CFilesFoldersListCtrlAddEvent& event) {
            if (first < 0) {
                first =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            event.Skip();
        };
        list->Bind(common::components::wx::EVT_FILES_FOLDERS_LIST_ADD_ITEMS, firstBatch);
        list->onFolderSelected(folderUri(folder));
        while (list->isFetching() || list->GetItemCount() < kShownFiles) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
        list->Unbind(common::components::wx::EVT_FILES_FOLDERS_LIST_ADD_ITEMS, firstBatch);
        const double filled =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("file list, %d files under Xvfb: first rows %.3f s, filled list %.3f s\n",
                    list->GetItemCount(), first, filled);
        list->onFolderSelected(nullptr);
    }
    // The process ends right after this; wx is not torn down.
    frame->Hide();
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string pattern = (fs::temp_directory_path() / "tw-filelist-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const fs::path root = pattern;
    const fs::path big = root / "big";
    const fs::path shown = root / "shown";
    makeFiles(big, kFiles);
    makeFiles(shown, kShownFiles);

    const auto fileSystem = vanto::newObject<vanto::win32::CFileSystem>();
    double best = 1e9;
    long described = 0;
    for (int round = 0; round < kRounds; ++round) {
        CCountingListener listener;
        const auto start = std::chrono::steady_clock::now();
        const auto fetcher =
            vanto::newObject<CFilesFoldersListCtrlThread>(&listener, fileSystem, *folderUri(big));
        listener.waitForEnd();
        fetcher->stop();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        described = listener.described;
    }
    const auto python = vanto::testing::runPythonWith("python3", kPythonList, {big.string()});
    double pythonSeconds = 0;
    long pythonCount = 0;
    if (python.exitCode != 0 ||
        std::sscanf(python.output.c_str(), "%lf %ld", &pythonSeconds, &pythonCount) != 2) {
        std::printf("python3 failed: %s\n", python.output.c_str());
        fs::remove_all(root);
        return 1;
    }
    std::printf("fetcher: %ld of %d files described in %.3f s\n", described, kFiles, best);
    std::printf("python os.scandir + stat + mimetypes: %ld files in %.3f s\n", pythonCount,
                pythonSeconds);
    std::printf("ratio fetcher / python: %.2f (goal <= 0.5)\n", best / pythonSeconds);
    if (described != kFiles || pythonCount != kFiles) {
        std::printf("the counts differ\n");
    }
    timeTheList(shown);
    fs::remove_all(root);
    std::fflush(stdout);
    std::_Exit(0);
}
