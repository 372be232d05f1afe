// Whole archives through the test tool: folder trees in, the same trees out, checked with
// diff, find and an independent reader written in Python; and damaged archives.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

// What a shell command left behind. The status is the exit code, or -1 when the pipe could not be
// opened or the shell did not exit normally, so a killed shell can't be mistaken for one of the
// expected codes 0, 2 and 3.
struct Result {
    int status;
    std::string output;
};

// Passes the command to the shell and collects what it prints until the pipe closes. The
// redirection is appended to the end of the text, so in a chain joined by && or a pipe it covers
// the last command only.
Result run(const std::string& command) {
    Result result{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // A line longer than the buffer comes in several pieces that are joined again here. Each piece
    // is appended as a C string, so the commands are expected to print text without zero bytes.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    // pclose waits for the shell to end and gives a wait status, not an exit code. The macros have
    // to unpack it before it can be compared with a number such as 3.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes keep the shell from touching spaces and other special characters, which names such
// as "empty folder" need. The text itself must not contain a single quote, as that would end the
// quoting early.
std::string quote(const std::string& text) {
    return "'" + text + "'";
}

// The content depends only on length, seed and kind, so each run of the tests builds the same
// files. Text draws on ten characters and compresses well, while the other kind is random bytes
// that hardly compress at all.
void writeFile(const std::string& path, std::size_t length, unsigned seed, bool text = false) {
    std::mt19937 random(seed);
    std::string data(length, '\0');
    for (auto& c : data) {
        // The literal has ten characters before its terminating zero, so the remainder 0 to 9
        // reaches each of them and never the zero.
        c = text ? static_cast<char>("abcdefgh \n"[random() % 10]) : static_cast<char>(random());
    }
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a following command reads it.
    std::ofstream(path, std::ios::binary) << data;
}

// A temporary folder that lives as long as the object. The tests put their trees, archives,
// password files and extracted copies below it, so an early return from a failed ASSERT still
// clears them away through the destructor.
class Workspace {
public:
    Workspace() {
        // mkdtemp writes the generated name over the six X characters, so it needs a string it can
        // modify and not a constant.
        std::string pattern = ::testing::TempDir() + "zubarc-roundtrip-XXXXXX";
        m_path = mkdtemp(pattern.data());
    }
    ~Workspace() { run("rm -rf " + quote(m_path)); }
    std::string path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The tree of edge cases: empty files and folders, sizes around a package, a large file,
// UTF-8 and 255-byte names, a deep path, links.
void makeEdgeTree(const std::string& root) {
    run("mkdir -p " + quote(root + "/empty folder") + " " + quote(root + "/data"));
    // The middle sizes lie one below, at and one above 65536, where an error in splitting the data
    // by blocks would show. Sizes 0 and 1 cover the empty and the smallest file.
    for (const std::size_t size : {0u, 1u, 65535u, 65536u, 65537u}) {
        writeFile(root + "/data/size" + std::to_string(size), size, static_cast<unsigned>(size));
    }
    // One byte more than 8 MiB, 8388609 in all, so the length is no multiple of any power of two
    // above one.
    writeFile(root + "/data/large", 8 * 1024 * 1024 + 1, 7, true);
    writeFile(root + "/Grüße – 日本語.txt", 1000, 8, true);
    writeFile(root + "/" + std::string(255, 'n'), 10, 9);
    std::string deep = root;
    for (int i = 0; i < 30; ++i) {
        deep += "/level" + std::to_string(i);
    }
    run("mkdir -p " + quote(deep));
    writeFile(deep + "/bottom", 100, 10);
    // The targets are relative and so stay the same text wherever the tree is extracted. The last
    // of the three links points to nothing, so it can only be handled as a link, not by following
    // it.
    symlink("data/size1", (root + "/file link").c_str());
    symlink("data", (root + "/folder link").c_str());
    symlink("nowhere", (root + "/dangling link").c_str());
    // The modes come after the files are written, since 0400 would keep an ordinary user from
    // writing size1. The folder stays writable for its owner, which the later rm -rf needs.
    run("chmod 0750 " + quote(root + "/data") + " && chmod 0400 " + quote(root + "/data/size1"));
    // With -h the time is set on the link itself. Without it the time would go to data/size1, and
    // the link's own time would not be tested. The nine decimals check that times survive to the
    // nanosecond.
    run("touch -h -d '2001-02-03 04:05:06.123456789' " + quote(root + "/file link"));
    run("touch -d '1999-12-31 23:59:59.987654321' " + quote(root + "/data/size0"));
}

// Makes 20 folders of 10 files, 220 items together, a count that partSetsEndWhereTheirArchiveEnds
// looks for in the tool's output. Change the loops and that text must change too.
void makeManyTree(const std::string& root) {
    for (int folder = 0; folder < 20; ++folder) {
        const std::string dir = root + "/folder" + std::to_string(folder);
        run("mkdir -p " + quote(dir));
        for (int file = 0; file < 10; ++file) {
            // Sizes run from 0 for the first file to 19 * 997 + 9 * 31 = 19222 for the last, and
            // the seeds from 0 to 199 without a repeat. Files with an even number are text, the
            // others random bytes.
            writeFile(dir + "/file" + std::to_string(file),
                      static_cast<std::size_t>(folder * 997 + file * 31),
                      static_cast<unsigned>(folder * 10 + file), file % 2 == 0);
        }
    }
}

// One sorted line for each entry with its relative path, type, permissions and modification time.
// It complements diff, which compares names and contents but not modes or times. Sorting is needed
// because find reports entries in the order the folder yields them. The root itself is left out.
std::string listing(const std::string& root) {
    return run("cd " + quote(root) + " && find . -mindepth 1 -printf '%P %y %m %T@\\n' | sort")
        .output;
}

std::string harness() {
    return ZUBARC_HARNESS;
}
std::string pythonTool() {
    return std::string("python3 ") + ZUBARC_TEST_DIR + "/archive_tool.py";
}

TEST(RoundTrip, treesTimesSplitTimesCompressionTimesPassword) {
    Workspace work;
    std::ofstream(work.path("password")) << "correct horse\n";
    const std::pair<const char*, std::function<void(const std::string&)>> trees[] = {
        {"edges", makeEdgeTree}, {"many", makeManyTree}};
    for (const auto& [treeName, make] : trees) {
        const std::string tree = work.path(treeName);
        run("mkdir -p " + quote(tree));
        make(tree);
        // Taken once, before any archive is made, so all eight variants of this tree are held
        // against the same state.
        const std::string expected = listing(tree);
        for (const char* split : {"", " --max-part 1000000"}) {
            for (const char* compression : {"", " --xor"}) {
                for (const char* password : {"", " --iterations 1000 --password-file "}) {
                    const std::string label = std::string(treeName) + split + compression +
                                              (*password ? " password" : "");
                    const std::string passwordArg =
                        *password ? std::string(password) + quote(work.path("password")) : "";
                    // The iteration count is given to create alone. Extracting gets just the
                    // password file, so whatever else it needs must come from the archive.
                    const std::string readPassword =
                        *password ? " --password-file " + quote(work.path("password")) : "";
                    // Each variant starts without the parts and extracted files of the one before.
                    // Otherwise leftover files could make a comparison fail or hide a file that
                    // was not extracted.
                    run("rm -rf " + quote(work.path("out")) + " " + quote(work.path("x")) + " " +
                        quote(work.path("y")) + " && mkdir " + quote(work.path("out")));
                    const Result created =
                        run(harness() + " create --src " + quote(tree) + " --out " +
                            quote(work.path("out/a")) + split + compression + passwordArg);
                    ASSERT_EQ(created.status, 0) << label << created.output;
                    const Result extracted =
                        run(harness() + " extract --in " + quote(work.path("out/a")) + " --dest " +
                            quote(work.path("x")) + readPassword);
                    ASSERT_EQ(extracted.status, 0) << label << extracted.output;
                    // Links are compared by their target text. If diff followed them, the dangling
                    // link would be reported as an error although it was restored correctly.
                    const Result diff = run("diff -r --no-dereference " + quote(tree) + " " +
                                            quote(work.path("x")));
                    EXPECT_EQ(diff.status, 0) << label << diff.output;
                    EXPECT_EQ(listing(work.path("x")), expected) << label;
                    // The same with the runs decompressed on a thread of their own.
                    const Result ahead =
                        run("rm -rf " + quote(work.path("x")) + " && " + harness() +
                            " extract --read-ahead --in " + quote(work.path("out/a")) + " --dest " +
                            quote(work.path("x")) + readPassword);
                    ASSERT_EQ(ahead.status, 0) << label << ahead.output;
                    EXPECT_EQ(
                        run("diff -r --no-dereference " + quote(tree) + " " + quote(work.path("x")))
                            .status,
                        0)
                        << label;
                    EXPECT_EQ(listing(work.path("x")), expected) << label;
                    if (*split) {
                        // Counts the parts above the limit given to create. The suffix c makes
                        // find compare exact bytes, so a part of exactly 1000000 bytes is still
                        // allowed.
                        const Result sizes = run("find " + quote(work.path("out")) +
                                                 " -name '*.zubbak' -size +1000000c | wc -l");
                        EXPECT_EQ(sizes.output, "0\n") << label;
                    }
                    // The script takes the password file as a plain third argument, without an
                    // option name. Reading the same archive with separate code catches a mistake
                    // that the tool's writer and reader share.
                    const std::string pythonPassword =
                        *password ? " " + quote(work.path("password")) : "";
                    const Result python = run(pythonTool() + " read " + quote(work.path("out/a")) +
                                              " " + quote(work.path("y")) + pythonPassword);
                    ASSERT_EQ(python.status, 0) << label << python.output;
                    const Result pythonDiff = run("diff -r --no-dereference " + quote(tree) + " " +
                                                  quote(work.path("y")));
                    EXPECT_EQ(pythonDiff.status, 0) << label << pythonDiff.output;
                }
            }
        }
    }
}

// The opposite direction to the Python check in the first test: the script writes the archive and
// the tool extracts it, once plain and once encrypted.
TEST(RoundTrip, archivesWrittenByAnotherWriterOpen) {
    Workspace work;
    const std::string tree = work.path("tree");
    run("mkdir -p " + quote(tree));
    makeManyTree(tree);
    std::ofstream(work.path("password")) << "old style\n";
    for (const bool encrypted : {false, true}) {
        run("rm -rf " + quote(work.path("x")));
        // Starts with a space, so it can be appended directly as the script's last argument and
        // also after the option name in the extract command below.
        const std::string password = encrypted ? " " + quote(work.path("password")) : "";
        ASSERT_EQ(
            run(pythonTool() + " write " + quote(work.path("p")) + " " + quote(tree) + password)
                .status,
            0);
        const Result extracted =
            run(harness() + " extract --in " + quote(work.path("p")) + " --dest " +
                quote(work.path("x")) + (encrypted ? " --password-file" + password : ""));
        ASSERT_EQ(extracted.status, 0) << extracted.output;
        EXPECT_EQ(run("diff -r " + quote(tree) + " " + quote(work.path("x"))).status, 0);
    }
}

// Damaged archives end with the library's code and message, never with a crash or with
// wrong files.
TEST(RoundTrip, damageTable) {
    Workspace work;
    const std::string tree = work.path("tree");
    run("mkdir -p " + quote(tree));
    makeManyTree(tree);
    writeFile(tree + "/big", 600000, 3);
    std::ofstream(work.path("password")) << "pw\n";
    std::ofstream(work.path("wrong")) << "not it\n";
    const std::string pw = " --password-file " + quote(work.path("password"));
    // Each set gets a folder of its own, so that a whole set can be copied, moved and restored by
    // folder name. The part limit gives the plain set the several parts that the cases below
    // address by number.
    const auto create = [&](const std::string& prefix, const std::string& args) {
        run("mkdir -p " + quote(work.path(prefix)));
        return run(harness() + " create --src " + quote(tree) + " --out " +
                   quote(work.path(prefix + "/a")) + " --max-part 400000 --iterations 1000" + args);
    };
    // Both sets hold the same tree and are made with the same options apart from the id. A part
    // copied from one to the other can therefore be told apart by that id.
    ASSERT_EQ(create("plain", " --id 1").status, 0);
    ASSERT_EQ(create("other", " --id 2").status, 0);
    ASSERT_EQ(create("secret", pw).status, 0);
    // Only builds the command, so the table can hold the damage as text and the loop runs it when
    // its case comes up. Without conv=notrunc, dd would cut the file off behind the place it
    // writes to, and the case would test truncation instead.
    const auto flip = [&](const std::string& file, long offset) {
        return "printf '\\xA5' | dd of=" + quote(work.path(file)) +
               " bs=1 seek=" + std::to_string(offset) + " conv=notrunc status=none";
    };
    // One kind of damage and how extracting must end. The expected text is searched for anywhere
    // in the output, so a case may give the full message or just its beginning. Cases whose damage
    // is the command "true" leave the files alone and test the password instead.
    struct Case {
        const char* what;
        std::string damage;
        std::string set;
        std::string password;
        int status;
        const char* expected;
    };
    const std::string part0 = "plain/a.000.zubbak";
    const std::string part1 = "plain/a.001.zubbak";
    const Case cases[] = {
        {"ARCH content", flip(part0, 9 + 20), "plain", "", 3,
         "error 5: CFilterStream: Chunk contents CRC check failed."},
        {"ARCH header", flip(part0, 9 + 5), "plain", "", 3, "not an archive"},
        {"ARCH header of a later part", flip(part1, 9 + 5), "plain", "", 3,
         "error 5: CChunkReader: Chunk header CRC check failed."},
        {"outer package", flip(part1, 9 + 103 + 16 + 8 + 500), "plain", "", 3,
         "error 5: CUnpackagingStream: CRC error."},
        {"ARCT", flip(part0, -1), "plain", "", 3, "error 5"},
        {"truncated part", "truncate -s 300000 " + quote(work.path(part1)), "plain", "", 3,
         "error "},
        {"missing part", "rm " + quote(work.path("plain/a.002.zubbak")), "plain", "", 3, "error "},
        {"part of another archive",
         "cp " + quote(work.path("other/a.001.zubbak")) + " " + quote(work.path(part1)), "plain",
         "", 3, "error 15: ArchiveReader: wrong archive (id does not match)."},
        {"part in the wrong place",
         "cp " + quote(work.path("plain/a.002.zubbak")) + " " + quote(work.path(part1)), "plain",
         "", 3, "error 14: CArchiveReader: wrong archive part."},
        {"ENCH", flip("secret/a.000.zubbak", 9 + 110), "secret", pw, 3, "error 5"},
        {"ciphertext", flip("secret/a.001.zubbak", 200000), "secret", pw, 3,
         "error 5: CDecryptingStream: Data package failed CRC check."},
        {"wrong password", "true", "secret", " --password-file " + quote(work.path("wrong")), 2,
         "wrong password"},
        {"no password", "true", "secret", "", 2, "wrong password"},
    };
    for (const Case& c : cases) {
        const std::string copy = work.path("copy");
        // The intact set moves to "keep" and a copy takes its name, because the damage commands
        // contain fixed paths. "keep" must not exist at this point, or mv would put the set inside
        // it. The end of the loop moves it back.
        run("rm -rf " + quote(copy) + " " + quote(work.path("x")) + " && cp -r " +
            quote(work.path(c.set)) + " " + quote(copy) + " && mv " + quote(work.path(c.set)) +
            " " + quote(work.path("keep")) + " && mv " + quote(copy) + " " +
            quote(work.path(c.set)));
        std::string damage = c.damage;
        // An offset of -1 marks a place counted from the end of part 0, which needs the file's
        // size. For a part of 400000 bytes the command is rebuilt with offset 399970.
        if (damage.find("seek=-1") != std::string::npos) {
            const Result size = run("stat -c %s " + quote(work.path(part0)));
            damage = flip(part0, std::stol(size.output) - 30);
        }
        run(damage);
        // Runs decompressed on a thread of their own fail with the same error.
        for (const char* readAhead : {"", " --read-ahead"}) {
            const Result result = run("rm -rf " + quote(work.path("x")) + " && " + harness() +
                                      " extract --in " + quote(work.path(c.set + "/a")) +
                                      " --dest " + quote(work.path("x")) + c.password + readAhead);
            EXPECT_EQ(result.status, c.status) << c.what << readAhead << ": " << result.output;
            EXPECT_NE(result.output.find(c.expected), std::string::npos)
                << c.what << readAhead << ": " << result.output;
        }
        // Puts the intact set back under its name, so no damage carries over into the next case,
        // and frees the name "keep" for it.
        run("rm -rf " + quote(work.path(c.set)) + " && mv " + quote(work.path("keep")) + " " +
            quote(work.path(c.set)));
    }
}

// The files of a set end where the archive ends: an index read from the last part backwards
// over several encrypted parts, a set whose last part is missing (an error naming the part, in
// bounded time), and a new set written over a larger one of the same name (the earlier higher
// parts go with it).
// A write that fails in the middle of a part (the file size limit stands in for a full disk)
// ends the backup with that error while the workers are busy, and makes no set of its parts.
TEST(RoundTrip, aFailedWriteEndsTheBackupWithItsError) {
    Workspace work;
    const std::string tree = work.path("tree");
    run("mkdir -p " + quote(tree) + " " + quote(work.path("out")));
    writeFile(tree + "/text", 6 * 1024 * 1024, 31, true);
    // Random data does not shrink, so these 3 MiB alone carry the output past the 1 MiB file size
    // limit below, however well the text file compresses.
    writeFile(tree + "/noise", 3 * 1024 * 1024, 32);
    std::ofstream(work.path("password")) << "pw\n";
    for (const std::string& password :
         {std::string(), " --iterations 1000 --password-file " + quote(work.path("password"))}) {
        // Started with the signal ignored, the tool sees the write fail with EFBIG.
        const std::string limited =
            "python3 -c 'import os, resource, signal, sys; "
            "signal.signal(signal.SIGXFSZ, signal.SIG_IGN); "
            "resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20)); "
            "os.execv(sys.argv[1], sys.argv[1:])' ";
        // The ignored signal and the limit both survive execv, so they hold for the tool. It has
        // to be given as a path, because execv does not search PATH.
        const Result result = run(limited + harness() + " create --src " + quote(tree) + " --out " +
                                  quote(work.path("out/a")) + password);
        EXPECT_EQ(result.status, 3) << result.output;
        EXPECT_NE(result.output.find("write failed: File too large"), std::string::npos)
            << result.output;
        // The -A option also lists names beginning with a dot, so a temporary part left behind
        // would show here as well as a finished one.
        EXPECT_EQ(run("ls -A " + quote(work.path("out"))).output, "") << password;
    }
}

TEST(RoundTrip, partSetsEndWhereTheirArchiveEnds) {
    Workspace work;
    const std::string many = work.path("many");
    const std::string other = work.path("other");
    run("mkdir -p " + quote(many) + " " + quote(other));
    makeManyTree(many);
    writeFile(other + "/only", 5000, 11);
    std::ofstream(work.path("password")) << "pw\n";
    const std::string pw = " --iterations 1000 --password-file " + quote(work.path("password"));
    const auto create = [&](const std::string& tree, const std::string& args) {
        const Result created = run(harness() + " create --src " + quote(tree) + " --out " +
                                   quote(work.path("out/a")) + args);
        EXPECT_EQ(created.status, 0) << created.output;
    };
    // The number of files in the output folder as text with a line break, such as "12\n". Hidden
    // files count too, so a leftover temporary file would change it.
    const auto partFiles = [&] {
        return run("ls -A " + quote(work.path("out")) + " | grep -c .").output;
    };
    // The extract ends within the limit; its status and output.
    const auto extract = [&](const std::string& args) {
        run("rm -rf " + quote(work.path("x")));
        // The timeout command exits with 124 when it has to stop the tool. An extract that waits
        // forever for a part thus becomes a failed check instead of a test run that hangs.
        const Result result =
            run("timeout 30 " + harness() + " extract --in " + quote(work.path("out/a")) +
                " --dest " + quote(work.path("x")) + args);
        EXPECT_NE(result.status, 124) << "the extract did not end";
        return result;
    };
    // The part file the missing-part case removes, as the error must name it.
    std::string missing;
    // The set is built by a function that runs inside the loop, since all cases use the same
    // output folder. An empty expected text stands for the one in "missing", and an empty tree
    // means there is nothing to compare.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string password;
        int status;
        std::string expected;
        std::string tree;
    };
    const Case cases[] = {
        {"encrypted index over several parts", [&] { create(many, " --max-part 20000" + pw); }, pw,
         0, "220 items", many},
        {"plain index over several parts", [&] { create(many, " --max-part 20000"); }, "", 0,
         "220 items", many},
        {"last part missing",
         [&] {
             create(many, " --max-part 20000");
             // Parts are numbered from 000, so the last number is one less than the count: with 12
             // files it is 11, and a.011.zubbak is removed.
             const int last = std::stoi(partFiles()) - 1;
             char name[32];
             std::snprintf(name, sizeof name, "out/a.%03d.zubbak", last);
             run("rm " + quote(work.path(name)));
             missing = work.path(name) + ", which is missing";
         },
         "", 3, "", ""},
        {"a smaller set over a larger one",
         [&] {
             create(many, " --max-part 20000");
             create(other, "");
             // Only the single part of the new set may be left. A higher part of the earlier set
             // would raise the count.
             EXPECT_EQ(partFiles(), "1\n");
         },
         "", 0, "1 items", other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("rm -rf " + quote(work.path("out")) + " && mkdir " + quote(work.path("out")));
        c.make();
        const Result result = extract(c.password);
        EXPECT_EQ(result.status, c.status) << result.output;
        // Has to be read after make has run, because the name of the removed part is not known
        // before then.
        const std::string expected = c.expected.empty() ? missing : c.expected;
        EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
        if (!c.tree.empty()) {
            EXPECT_EQ(run("diff -r " + quote(c.tree) + " " + quote(work.path("x"))).status, 0);
        }
    }
}

}  // namespace
