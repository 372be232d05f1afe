// zubarc_harness: makes archives of folder trees and restores them.
//   create  --src DIR --out PREFIX [--max-part BYTES] [--xor] [--threads N] [--id N]
//           [--iterations N] [--password-file FILE | --password-stdin]
//   extract --in PREFIX --dest DIR [--password-file FILE | --password-stdin] [--read-ahead]
// extract also reads the backup task's part files (PREFIX.zubbak alone, or numbered from 001)
// and puts items named by their file URIs below DIR at their local paths; --read-ahead
// decompresses the runs on a thread of their own, as the restore does. create writes its parts
// under temporary names and makes them the set in one step (the files of an earlier set of the
// prefix that it does not replace go); both complete first a set that a killed writer left.
// Passwords are read from a file or standard input only, never from the command line.
// Exit codes: 0 done, 1 usage, 2 wrong password, 3 archive error (code and message on stderr).

#include "PartFiles.h"
#include "TreeCursor.h"

#include "zubarc/ArchiveReader.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/DecryptingStream.h"
#include "zubarc/EncryptingStream.h"
#include "zubarc/Error.h"
#include "zubarc/FileItems.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zubarc;
using namespace zubarc::harness;

namespace {

struct Options {
    std::string command;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    bool has(const std::string& key) const { return values.count(key) > 0 || flags.count(key) > 0; }
    std::string get(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse(int argc, char** argv) {
    if (argc < 2) {
        throw UsageError("missing command");
    }
    Options options;
    options.command = argv[1];
    static const std::set<std::string> flagNames = {"--xor", "--password-stdin", "--read-ahead"};
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (flagNames.count(arg) > 0) {
            options.flags.insert(arg);
        } else if (arg.rfind("--", 0) == 0 && i + 1 < argc) {
            options.values[arg] = argv[++i];
        } else {
            throw UsageError("unexpected argument " + arg);
        }
    }
    return options;
}

std::optional<CSecureBytes> readPassword(const Options& options) {
    std::string line;
    if (options.has("--password-file")) {
        std::ifstream file(options.get("--password-file"));
        if (!file) {
            throw UsageError("cannot read the password file");
        }
        std::getline(file, line);
    } else if (options.has("--password-stdin")) {
        std::getline(std::cin, line);
    } else {
        return std::nullopt;
    }
    CSecureBytes password(line.size() + 1);
    std::memcpy(password.data(), line.c_str(), line.size() + 1);
    miniCrypt::cleanse(line.data(), line.size());
    return password;
}

const char* text(const CSecureBytes& password) {
    return reinterpret_cast<const char*>(password.data());
}

void writeAll(int fd, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

// The temporary part files of a create in progress: removed when the create fails, so that
// a failed backup leaves no half file beside the sets; kept once the set is being published.
class PendingPartFiles {
public:
    PendingPartFiles() = default;
    PendingPartFiles(const PendingPartFiles&) = delete;
    PendingPartFiles& operator=(const PendingPartFiles&) = delete;
    ~PendingPartFiles() {
        closeCurrent();
        for (const std::string& name : m_names) {
            ::unlink(name.c_str());
        }
    }

    // Creates (or empties) the file and makes it the current one.
    int open(const std::string& name) {
        m_names.push_back(name);
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0) {
            m_names.pop_back();
            throw std::runtime_error("cannot create " + name);
        }
        return m_fd;
    }
    // Closes the current file; false when the close reports an error.
    bool closeCurrent() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    // The files go into the set now: they are no longer ours to remove.
    void release() { m_names.clear(); }

private:
    std::vector<std::string> m_names;
    int m_fd = -1;
};

int create(const Options& options) {
    const std::string src = options.get("--src");
    const std::string out = options.get("--out");
    if (src.empty() || out.empty()) {
        throw UsageError("create needs --src and --out");
    }
    const std::int64_t maxPart =
        options.has("--max-part") ? std::stoll(options.get("--max-part")) : -1;
    const auto password = readPassword(options);
    TreeCursor cursor(src);
    CZLibCompressor zlibData;
    CZLibCompressor zlibIndex;
    CXorCompressor xorData;
    CXorCompressor xorIndex;
    const bool useXor = options.has("--xor");
    ArchivingSettings settings;
    if (options.has("--threads")) {
        settings.threads = std::stoi(options.get("--threads"));
    }
    CArchivingStream archive(&cursor, useXor ? static_cast<ICompressor*>(&xorData) : &zlibData,
                             useXor ? static_cast<ICompressor*>(&xorIndex) : &zlibIndex, settings);
    if (options.has("--id")) {
        archive.setArchiveId(std::stoull(options.get("--id")));
    }
    CSystemRandomDataGenerator random;
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    const std::int32_t iterations = options.has("--iterations")
                                        ? std::stoi(options.get("--iterations"))
                                        : kDefaultIterationCount;
    const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(kDefaultSaltLength, iterations);
    std::unique_ptr<CEncryptingStream> encrypting;
    IMultiPartStream* top = &archive;
    if (password) {
        encrypting = std::make_unique<CEncryptingStream>(&archive, &cipher, &hash, &random);
        encrypting->addPasswordKey(&cipher, &deriver, text(*password));
        top = encrypting.get();
    }
    std::vector<std::uint8_t> buffer(1 << 20);
    // The parts are written under temporary names and made the set in one step, which removes
    // the files of an earlier set of the name that the new one does not replace.
    finishPendingSet(out);
    std::vector<PartRename> renames;
    PendingPartFiles pending;
    int part = 0;
    do {
        top->beginPart(maxPart < 0 ? -1 : maxPart - kMagicLength);
        renames.push_back({temporaryPartFileName(out, part),
                           partFileName(out, part).substr(setFolder(out).size())});
        const std::string name = setFolder(out) + renames.back().temporary;
        const int fd = pending.open(name);
        writeAll(fd, reinterpret_cast<const std::uint8_t*>(kMagic), kMagicLength);
        while (!top->isAtEnd()) {
            const std::int32_t got =
                top->read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            if (got <= 0) {
                break;
            }
            writeAll(fd, buffer.data(), static_cast<std::size_t>(got));
        }
        // Not synced: the tool's sets are test data, and the benchmark times the writer.
        if (!pending.closeCurrent()) {
            throw std::runtime_error("cannot write " + name);
        }
        ++part;
    } while (!top->isEndOfStream());
    // From here a failed publish leaves a journal that the next writer completes from the
    // temporary files: they stay.
    pending.release();
    publishSet(out, renames);
    std::cout << part << " parts, " << archive.getItemDataBytesWritten() << " data bytes\n";
    return 0;
}

// The name below the destination of an item the backup task named by its file URI
// ("file:///home/u/a.txt", a folder "file:///home/u/docs/"): the local path without its
// leading and trailing "/", so the tree lands below the destination as it was. Other names
// pass unchanged.
std::string destinationName(std::string name) {
    constexpr std::string_view kScheme = "file://";
    if (!name.starts_with(kScheme)) {
        return name;
    }
    name.erase(0, kScheme.size());
    if (name.starts_with("localhost/")) {
        name.erase(0, 9);
    }
    if (!name.starts_with('/')) {
        return {};
    }
    name.erase(0, name.find_first_not_of('/'));
    while (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    return name;
}

// The folders above an item that the archive does not hold (a backup names its items by their
// whole paths), made below the destination.
void makeParents(const std::string& dest, const std::string& name) {
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        mkdir((dest + "/" + name.substr(0, slash)).c_str(), 0755);
    }
}

// An archive name is used below the destination only: no absolute path, no "..", no empty
// component.
bool safeName(const std::string& name) {
    if (name.empty() || name[0] == '/') {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

struct Restored {
    std::string path;
    ItemFacts facts;
    std::uint64_t accessTime;
    std::uint64_t writeTime;
    bool folder;
    bool link;
    std::string linkTarget;
};

void applyFacts(const Restored& item) {
    if (item.facts.hasMode && !item.link) {
        chmod(item.path.c_str(), item.facts.mode);
    }
    timespec times[2];
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    archiveTimeToUnix(item.accessTime, seconds, nanoseconds);
    times[0] = {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
    archiveTimeToUnix(item.writeTime, seconds, nanoseconds);
    times[1] = {static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
    utimensat(AT_FDCWD, item.path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The plain or decrypting stream over the part files, unlocked with the password.
struct Chain {
    std::unique_ptr<PartFileSource> files;
    std::unique_ptr<CDecryptingStream> decrypting;
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    IMultiPartStream* top = nullptr;
};

bool openChain(Chain& chain, const std::string& prefix, PartNaming naming, int partCount,
               int firstPart, const CSecureBytes* password, bool encrypted) {
    chain.files = std::make_unique<PartFileSource>(prefix, partCount, naming);
    chain.files->setNext(firstPart);
    chain.top = chain.files.get();
    if (!encrypted) {
        return true;
    }
    if (password == nullptr) {
        return false;
    }
    chain.decrypting = std::make_unique<CDecryptingStream>(chain.files.get());
    chain.decrypting->setNextPartNumber(firstPart);
    chain.decrypting->prepare();
    if (chain.decrypting->getCipherName() != "AES" || chain.decrypting->getHashName() != "SHA-1") {
        return false;
    }
    chain.decrypting->setCipher(&chain.cipher);
    chain.decrypting->setHash(&chain.hash);
    for (std::int32_t i = 0; i < chain.decrypting->getKeyRecordCount(); ++i) {
        if (chain.decrypting->getRecordCipherName(i) != "AES" ||
            chain.decrypting->getRecordDeriverName(i) != "PKCS#5_PBKDF2_SHA-1_HMAC") {
            continue;
        }
        CAESBlockCipher recordCipher;
        const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(
            chain.decrypting->getRecordSaltLength(i), chain.decrypting->getRecordIterationCount(i));
        if (chain.decrypting->unlockKeyRecord(text(*password), i, &recordCipher, &deriver)) {
            chain.top = chain.decrypting.get();
            return true;
        }
    }
    return false;
}

void drainPart(IMultiPartStream& stream) {
    while (!stream.isAtEnd() && stream.read(nullptr, 1 << 20) > 0) {
    }
}

int extract(const Options& options) {
    const std::string prefix = options.get("--in");
    const std::string dest = options.get("--dest");
    if (prefix.empty() || dest.empty()) {
        throw UsageError("extract needs --in and --dest");
    }
    finishPendingSet(prefix);
    const PartNaming naming = findPartNaming(prefix);
    const int partCount = countPartFiles(prefix, naming);
    if (partCount == 0) {
        throw CError(kOpenFailed, "CWin32MultiPartFileStream: error opening file");
    }
    bool encrypted = false;
    if (!probeArchiveFile(partFileName(prefix, 0, naming), kMagic, encrypted)) {
        std::cerr << "not an archive\n";
        return 3;
    }
    const auto password = readPassword(options);
    Chain chain;
    if (!openChain(chain, prefix, naming, partCount, 0, password ? &*password : nullptr,
                   encrypted)) {
        std::cerr << "wrong password\n";
        return 2;
    }
    mkdir(dest.c_str(), 0755);
    std::vector<Restored> folders;
    std::vector<Restored> links;
    std::set<std::string> names;
    std::vector<std::uint8_t> buffer(1 << 20);
    CArchiveReader reader(chain.top, true, true, 0, options.has("--read-ahead"));
    while (true) {
        while (reader.nextItem()) {
            // A copy: following the item into the next part replaces the reader's cursor.
            const CArchiveItemInfo item(*reader.getItem());
            const std::int64_t dataOffset = reader.getItem()->getDataOffset();
            const std::string name = destinationName(item.getName());
            if (!safeName(name)) {
                throw CError(kCorrupt, "unsafe item name in archive: " + name);
            }
            if (dataOffset != 0) {
                throw CError(kCorrupt,
                             "CArchiveReader: first item part does not begin at offset 0.");
            }
            names.insert(item.getName());
            makeParents(dest, name);
            Restored restored{dest + "/" + name,
                              readItemFacts(item.getExtraData()),
                              item.getLastAccessTime(),
                              item.getLastWriteTime(),
                              item.getKind() == kItemFolder,
                              false,
                              {}};
            restored.link =
                !restored.folder && (restored.facts.attributes & kAttrReparsePoint) != 0;
            if (restored.folder) {
                mkdir(restored.path.c_str(), 0700);
                folders.push_back(restored);
                continue;
            }
            int fd = -1;
            if (!restored.link) {
                fd = ::open(restored.path.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (fd < 0) {
                    throw std::runtime_error("cannot create " + restored.path);
                }
            }
            std::uint64_t written = 0;
            reader.beginPart(-1);
            while (true) {
                const std::int32_t got =
                    reader.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
                if (got > 0) {
                    if (restored.link) {
                        restored.linkTarget.append(reinterpret_cast<char*>(buffer.data()),
                                                   static_cast<std::size_t>(got));
                    } else {
                        writeAll(fd, buffer.data(), static_cast<std::size_t>(got));
                    }
                    written += static_cast<std::uint64_t>(got);
                    continue;
                }
                if (reader.isEndOfStream()) {
                    break;
                }
                reader.beginPart(-1);
            }
            if (fd >= 0) {
                ::close(fd);
            }
            if (written != item.getSize()) {
                throw CError(kCorrupt, "item size does not match its data: " + name);
            }
            if (restored.link) {
                links.push_back(restored);
            } else {
                applyFacts(restored);
            }
        }
        // The part whose trailer gives the part count is the archive's last one; a set of
        // files that ends before it misses a part.
        const int next = reader.getLastPart() + 1;
        if (reader.getHeader().getPartCount() == next) {
            break;
        }
        if (next >= partCount) {
            throw CError(kOpenFailed, "the archive goes on in part file " +
                                          partFileName(prefix, next, naming) +
                                          ", which is missing");
        }
        reader.openNextPart(next);
    }
    const int finalPart = reader.getLastPart();
    // Links last, so that no file of the archive is written through one of them.
    for (const Restored& link : links) {
        if (symlink(link.linkTarget.c_str(), link.path.c_str()) != 0) {
            throw std::runtime_error("cannot create link " + link.path);
        }
        applyFacts(link);
    }
    std::reverse(folders.begin(), folders.end());
    for (const Restored& folder : folders) {
        applyFacts(folder);
    }
    // The global index must name the same items.
    Chain indexChain;
    if (!openChain(indexChain, prefix, naming, partCount, finalPart,
                   password ? &*password : nullptr, encrypted)) {
        return 2;
    }
    CIndexedArchiveReader index(indexChain.top);
    index.setExpectedArchiveId(reader.getExpectedArchiveId());
    bool firstOpen = true;
    while (true) {
        if (!firstOpen) {
            drainPart(*indexChain.top);
            const int next = index.getNextIndexPart() >= 0 ? index.getNextIndexPart() : finalPart;
            indexChain.files->setNext(next);
            if (indexChain.decrypting) {
                indexChain.decrypting->setNextPartNumber(next);
            }
        }
        firstOpen = false;
        if (!index.readIndex()) {
            break;
        }
    }
    std::set<std::string> indexed;
    for (std::size_t i = 0; i < index.getRecordCount(); ++i) {
        indexed.insert(index.getRecord(i).info.getName());
    }
    if (indexed != names || index.getRecordCount() != names.size()) {
        throw CError(kCorrupt, "the global index does not match the items");
    }
    std::cout << names.size() << " items\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        if (options.command == "create") {
            return create(options);
        }
        if (options.command == "extract") {
            return extract(options);
        }
        throw UsageError("unknown command " + options.command);
    } catch (const UsageError& error) {
        std::cerr << "usage: " << error.what() << "\n";
        return 1;
    } catch (const CError& error) {
        std::cerr << "error " << error.getCode() << ": " << error.getMessage() << "\n";
        return 3;
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 3;
    }
}
