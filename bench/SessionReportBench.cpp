// The run report under load: 4 threads record 100,000 entries (plain log lines, errors, named
// log lines and prefixed error elements), then the report is written into a real file. Beside
// it, in the same run, Python's xml.etree.ElementTree builds an equal document from 4 threads
// and writes it. The calls per entry are timed single-threaded (no waiting: the lock
// hold plus the work done outside the lock, so an upper bound of the hold) and with 4 threads
// (waiting for the lock included).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/LogFile.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/data/tests/PythonRunner.h"

namespace {

using Clock = std::chrono::steady_clock;

// The Python script has its own literal thread, entry and run counts, and the last line of the
// printed report says "4 threads" as text; change them together with these constants.
constexpr int kThreads = 4;
constexpr int kEntries = 100000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Records entry i; returns how long the call took in nanoseconds.
std::int64_t addEntry(CSessionReport& report, int thread, int i) {
    // The id is made before the clock starts, but joining it to the message text falls inside the
    // measured time.
    const std::string id = std::to_string(thread) + "-" + std::to_string(i);
    const Clock::time_point start = Clock::now();
    // fill() gives thread t the entries t, t + threads and so on. With 4 threads, i % 4 therefore
    // equals t and each thread records one kind only; a single thread cycles through all four. The
    // Python workers split the kinds the same way.
    switch (i % 4) {
        case 0:
            // Copying char by char into UTF-16 is correct here because the id holds only digits
            // and a hyphen.
            report.AddLog(u"copying track " + std::u16string(id.begin(), id.end()));
            break;
        case 1:
            report.AddError("write failed at sector " + id);
            break;
        case 2:
            report.AddNamedLog(
                u"Info", u"common_wx_filedialog: opened " + std::u16string(id.begin(), id.end()));
            break;
        // The braces end the element's life before the clock is read again, so building and
        // destroying it both count towards the call.
        default: {
            CErrorXMLElement error("CSkinManagerException", "skinmanager");
            error.SetErrorCode("NoSkinsFound");
            error.AddMessage("no skin " + id);
            report.AddElement(error);
        }
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The return statement of fill() initialises this by position, so the order of the fields must
// match the order of the values there.
struct Fill {
    double milliseconds = 0;
    std::int64_t longestCallNs = 0;
    // Median and 99.9th percentile of the call times.
    std::int64_t medianCallNs = 0;
    std::int64_t slowCallNs = 0;
};

// Spreads the entries over the threads and gathers the time of each call. Each thread writes only
// to its own list, so the measuring adds no lock of its own.
Fill fill(CSessionReport& report, int threads) {
    std::vector<std::thread> workers;
    std::vector<std::vector<std::int64_t>> times(threads);
    for (auto& list : times) {
        // The extra one covers an uneven split: 3 threads need up to 33334 places, which is 100000
        // / 3 + 1. No list grows, and so reallocates, while the calls are timed.
        list.reserve(kEntries / threads + 1);
    }
    const Clock::time_point start = Clock::now();
    for (int t = 0; t < threads; ++t) {
        // t is copied because the loop goes on changing it; everything else is captured by
        // reference, which holds because the threads are joined before the function returns.
        workers.emplace_back([&, t] {
            for (int i = t; i < kEntries; i += threads) {
                times[t].push_back(addEntry(report, t, i));
            }
        });
    }
    // The lists may be read only after the joins. The elapsed time includes starting and joining
    // the threads.
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double elapsed = millisecondsSince(start);
    std::vector<std::int64_t> all;
    for (const auto& list : times) {
        all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    // In the sorted list of 100,000 times, the median is at index 50,000 and the 99.9th percentile
    // at 99,900. At least one entry is needed, or back() has nothing to return.
    return {elapsed, all.back(), all[all.size() / 2], all[all.size() * 999 / 1000]};
}

// Takes the output path as its argument and prints two numbers, the best fill and the best write
// in milliseconds, which main() parses. Its workers build each element outside the lock and hold
// it only for the append. The raw string passes the quotes and backslashes to Python unchanged.
constexpr const char* kPython = R"PY(
import sys, threading, time
import xml.etree.ElementTree as ET
path = sys.argv[1]
ET.register_namespace('zub', 'http://tech.quilmont.com/report/quilmont/1.0')
ET.register_namespace('tw', 'http://tech.quilmont.com/report/tarnwellsuite/1.0')
SKIN = 'http://tech.quilmont.com/report/errors/skinmanager/1.0'
ET.register_namespace('skinmanager', SKIN)
def now():
    return time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime())
best_fill = best_write = None
for run in range(3):
    start = time.perf_counter()
    root = ET.Element('report', {'xmlns': 'http://tech.quilmont.com/report/1.0'})
    for name in ('app', 'form', 'system-infos', 'logfile-infos', 'local-strings'):
        ET.SubElement(root, name)
    log = ET.SubElement(root, 'log')
    lock = threading.Lock()
    def worker(t):
        for i in range(t, 100000, 4):
            ident = '%d-%d' % (t, i)
            kind = i % 4
            if kind == 0:
                e = ET.Element('log', {'text': 'copying track ' + ident, 'time': now()})
            elif kind == 1:
                e = ET.Element('ERROR', {'descr': 'write failed at sector ' + ident, 'time': now()})
            elif kind == 2:
                e = ET.Element('log', {'Info': 'common_wx_filedialog: opened ' + ident})
            else:
                e = ET.Element('error', {'type': 'CSkinManagerException', 'time': now(),
                                         '{%s}errorcode' % SKIN: 'NoSkinsFound'})
                m = ET.SubElement(e, 'message', {'lang': 'en'})
                m.text = 'no skin ' + ident
            with lock:
                log.append(e)
    threads = [threading.Thread(target=worker, args=(t,)) for t in range(4)]
    for t in threads: t.start()
    for t in threads: t.join()
    filled = time.perf_counter() - start
    start = time.perf_counter()
    with open(path, 'wb') as f:
        f.write(b'\xef\xbb\xbf')
        ET.ElementTree(root).write(f, encoding='utf-8', xml_declaration=False)
    written = time.perf_counter() - start
    best_fill = filled if best_fill is None else min(best_fill, filled)
    best_write = written if best_write is None else min(best_write, written)
print('%.1f %.1f' % (best_fill * 1000, best_write * 1000))
)PY";

}  // namespace

int main() {
    const vanto::testing::TemporaryFolder folder;
    const std::string ours = (folder.path() / "report.xml").string();
    const std::string theirs = (folder.path() / "python.xml").string();

    // A start value far above any real time, so the first run always replaces it.
    double bestFill = 1e300;
    double bestWrite = 1e300;
    std::int64_t longestContended = 0;
    std::int64_t slowContended = 0;
    std::size_t bytes = 0;
    // Times keep the best of the runs, but the call latencies keep the worst, so one slow run
    // shows up in the contended figures.
    for (int run = 0; run < 3; ++run) {
        // A new report for each run, so that every write covers the same 100,000 entries.
        CSessionReport report;
        const Fill filled = fill(report, kThreads);
        bestFill = std::min(bestFill, filled.milliseconds);
        longestContended = std::max(longestContended, filled.longestCallNs);
        slowContended = std::max(slowContended, filled.slowCallNs);
        const Clock::time_point start = Clock::now();
        {
            // The block destroys the file object before the clock and the file size are read, so
            // whatever closing it costs is part of the write time.
            CLogFile file(ours);
            if (!report.WriteTo(file)) {
                std::fprintf(stderr, "writing %s failed\n", ours.c_str());
                return 1;
            }
        }
        bestWrite = std::min(bestWrite, millisecondsSince(start));
        bytes = std::filesystem::file_size(ours);
    }
    // One thread on a report of its own, run once; only its call times are printed, not its total.
    CSessionReport single;
    const Fill alone = fill(single, 1);

    const auto python = vanto::testing::runPython(kPython, {theirs});
    double pythonFill = 0;
    double pythonWrite = 0;
    // The numbers count only if Python exited with 0 and both of them parse; otherwise its output
    // is printed and the benchmark fails.
    if (python.exitCode != 0 ||
        std::sscanf(python.output.c_str(), "%lf %lf", &pythonFill, &pythonWrite) != 2) {
        std::printf("python3 failed: %s\n", python.output.c_str());
        return 1;
    }
    std::printf("run report, %d entries from %d threads (best of 3)\n", kEntries, kThreads);
    // The ratio is Python's time divided by ours, so above 1 means ours is faster: 400 ms against
    // 50 ms prints 8.0x.
    std::printf("  fill:  ours %8.1f ms   ElementTree %8.1f ms   ratio %.1fx\n", bestFill,
                pythonFill, pythonFill / bestFill);
    std::printf(
        "  write: ours %8.1f ms   ElementTree %8.1f ms   ratio %.1fx  (%.1f MiB, Python "
        "%.1f MiB)\n",
        bestWrite, pythonWrite, pythonWrite / bestWrite, bytes / 1048576.0,
        std::filesystem::file_size(theirs) / 1048576.0);
    std::printf(
        "  call per entry, alone (an upper bound of the lock hold): median %.2f us, 99.9%% "
        "within %.1f us, longest %.1f us\n",
        alone.medianCallNs / 1000.0, alone.slowCallNs / 1000.0, alone.longestCallNs / 1000.0);
    std::printf(
        "  call per entry, 4 threads (waiting included): longest %.1f us, 99.9%% within "
        "%.1f us\n",
        longestContended / 1000.0, slowContended / 1000.0);
    return 0;
}
