/*
 * Plays connected devices out of folders on disk: each subfolder with a "device.txt" of key=value
 * lines is a device, its "objects.txt" lists the objects one per tab-separated line, and "data"
 * holds the file contents. The set finds a device's folder by id and opens a connection, whose
 * operations bring the object list up to date through load() before using it. New objects are
 * appended to the manifest, while other changes rewrite it whole and rebuild the indexes. Keys
 * such as "writesize" and "failafter" shape transfers, and block sizes sent go to the set's log.
 * The set's mutex guards only its sink and log; a connection has no lock.
 */
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace vanto::imaging::win32::fake {

namespace {

// Repeats write() until the whole range is out, since one call may take only part of it. On false,
// errno tells why, and some of the bytes may already be in the file.
bool writeAll(int fd, const void* data, std::size_t count) {
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

namespace fs = std::filesystem;

// The most bytes of a sent object gathered before they are written to its data file.
constexpr std::size_t kDataBuffer = 1 << 20;

// Read in both directions, by formatOf and nameOf. A format missing here, such as Gif, is stored
// as "Unspecified" and so comes back as that.
const std::pair<const char*, WpdFormat> kFormats[] = {
    {"Unspecified", WpdFormat::Unspecified},
    {"Text", WpdFormat::Text},
    {"Flac", WpdFormat::Flac},
    {"Jfif", WpdFormat::Jfif},
    {"Exif", WpdFormat::Exif},
    {"Mp3", WpdFormat::Mp3},
    {"Png", WpdFormat::Png},
    {"Wave", WpdFormat::Wave},
    {"Mp4", WpdFormat::Mp4},
    {"Dpof", WpdFormat::Dpof},
};

// Matches the exact text, case included. Anything else, such as the "code:7" form that sendObject
// stores for a numeric format code, reads as Unspecified.
WpdFormat formatOf(const std::string& name) {
    for (const auto& [text, format] : kFormats) {
        if (name == text) {
            return format;
        }
    }
    return WpdFormat::Unspecified;
}

std::string nameOf(WpdFormat format) {
    for (const auto& [text, known] : kFormats) {
        if (known == format) {
            return text;
        }
    }
    return "Unspecified";
}

[[noreturn]] void fail(const std::string& reason) {
    throw CError(String::fromUTF8Bytes(reason));
}

std::string unescaped(const std::string& text) {
    return CURI::unescape(String::fromUTF8Bytes(text)).toStdString();
}

// Keeps tabs, line ends and spaces out of a manifest field, since they would split the line or
// blur its columns. "a b%" becomes "a%20b%25"; bytes from 0x80 up pass unchanged, so UTF-8 names
// stay readable.
std::string escaped(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x21 || c == '%' || c == 0x7f) {
            static const char digits[] = "0123456789ABCDEF";
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Splits at the first '=', so a value may contain more of them. Lines without one are skipped, a
// repeated key takes its last value, and a file that cannot be opened gives an empty map.
std::map<std::string, std::string> readKeys(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) {
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return keys;
}

// One manifest line, kept as the text of its columns so that it can be written back as it was
// read. "-" marks an absent value, and a size may also be "?"; names stay escaped until factsOf
// decodes them.
struct Object {
    std::string id, parent, kind, name, original, format, size, free;
    // Optional columns: created and modified (framework microseconds), flags ("h", "r").
    std::string created = "-", modified = "-", flags = "-";
};

// A buffer kept from one transfer to the next, taken while a transfer uses it: a transfer
// started from within another's callback makes its own.
struct Lent {
    // Moving out leaves the kept vector empty, which is what makes a nested transfer allocate a
    // buffer of its own.
    explicit Lent(std::vector<std::uint8_t>& kept) : kept(kept), buffer(std::move(kept)) {}
    // Runs on exceptions too, so the buffer comes back after a failed transfer. After nested
    // transfers the outer one ends last, and its buffer is the one kept.
    ~Lent() { kept = std::move(buffer); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    std::vector<std::uint8_t>& kept;
    std::vector<std::uint8_t> buffer;
};

// A device's objects in manifest order; a deque, so that growing it moves none of them.
using Objects = std::deque<Object>;

// Empty fields between tabs are kept, so "a\t\tb" gives three, but an empty field after the last
// tab is dropped and an empty line gives none.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

std::string lineOf(const Object& o) {
    std::string line = o.id + '\t' + o.parent + '\t' + o.kind + '\t' + o.name + '\t' + o.original +
                       '\t' + o.format + '\t' + o.size + '\t' + o.free;
    // The three optional columns are written together or not at all, so an object without any of
    // them keeps its eight-column line.
    if (o.created != "-" || o.modified != "-" || o.flags != "-") {
        line += '\t' + o.created + '\t' + o.modified + '\t' + o.flags;
    }
    return line + '\n';
}

// One device's folder. While tests may edit it, the manifest is read again only when the file
// changed since the last read, so that an edit between calls is seen; when only the set edits
// it, the manifest is read once and new entries are appended in batches.
class CFakeConnection : public CObject, public IDeviceConnection {
public:
    CFakeConnection(CFakeDeviceSet& set, fs::path folder)
        : m_set(&set),
          m_folder(std::move(folder)),
          m_outside(set.getEdits() == CFakeDeviceSet::Edits::Outside) {
        // The keys are read once here, so a later edit of "device.txt" affects only connections
        // opened afterwards.
        m_keys = readKeys(m_folder / "device.txt");
    }
    ~CFakeConnection() override {
        try {
            // Entries may still wait in m_pending when the connection goes away. The error is
            // caught because an exception leaving a destructor ends the program.
            flush();
        } catch (const CError&) {
            // Entries that cannot be written are lost with the fake device.
        }
    }

    fs::path manifestPath() const { return m_folder / "objects.txt"; }

    // Modification time in nanoseconds paired with the size, so that an edit within one tick of
    // the file clock still shows if it changes the length.
    static std::pair<std::int64_t, std::int64_t> stampOf(const struct stat& info) {
        return {static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                static_cast<std::int64_t>(info.st_size)};
    }
    static std::pair<std::int64_t, std::int64_t> stampOf(int fd) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? stampOf(info) : std::pair<std::int64_t, std::int64_t>{};
    }
    // A missing manifest has the stamp {0, 0}, so its later creation counts as a change.
    std::pair<std::int64_t, std::int64_t> stamp() const {
        struct stat info {};
        if (::stat(manifestPath().c_str(), &info) != 0) {
            return {0, 0};
        }
        return stampOf(info);
    }

    // Returns the list in memory unless there is none yet or, with outside edits allowed, the
    // file's stamp differs. A reload replaces every element, so references and positions taken
    // earlier are valid only up to the next call that loads.
    const Objects& load() {
        if (m_loaded && (!m_outside || stamp() == m_stamp)) {
            return m_objects;
        }
        if (m_loaded) {
            // Counts reloads rather than edits: two edits between two calls add one. The first
            // read is not counted.
            ++m_outsideChanges;
        }
        m_objects.clear();
        std::ifstream in(manifestPath());
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f = splitTabs(line);
            // Lines with fewer than the eight required columns are ignored, and the next save()
            // leaves them out of the file.
            if (f.size() < 8) {
                continue;
            }
            Object o{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
            // With nine or ten columns the optional ones are ignored and keep their "-".
            if (f.size() >= 11) {
                o.created = f[8];
                o.modified = f[9];
                o.flags = f[10];
            }
            m_objects.push_back(std::move(o));
        }
        reindex();
        return m_objects;
    }
    // Rebuilds what is derived from m_objects and takes the file's present stamp, so the list and
    // the file must already agree. The id counter starts over too: once the highest id "n7" is
    // removed, "n7" can be given out again.
    void reindex() {
        m_index.clear();
        m_children.clear();
        m_facts.clear();
        m_nextNumber = 1;
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            indexOne(i);
        }
        m_loaded = true;
        m_stamp = stamp();
    }
    // Adds one object to the indexes. If an id occurs twice, lookups find the later entry, while
    // both are listed under their parents.
    void indexOne(std::size_t i) {
        const std::string& id = m_objects[i].id;
        m_index[id] = i;
        m_children[m_objects[i].parent].push_back(i);
        m_facts.resize(m_objects.size());
        // Only ids of the form "n" plus digits move the counter: "n12" makes the next number at
        // least 13, while "n" or "n1a" has no effect.
        if (id.size() > 1 && id[0] == 'n' &&
            id.find_first_not_of("0123456789", 1) == std::string::npos) {
            m_nextNumber = std::max<std::uint64_t>(m_nextNumber, std::stoull(id.substr(1)) + 1);
        }
    }
    // Rewrites the whole manifest. Entries still pending can be dropped, because the list passed
    // in comes from m_objects, which already holds them.
    void save(const Objects& objects) {
        m_pending.clear();
        {
            // The inner block closes the stream before reindex() takes the stamp; data still in
            // the stream's buffer would otherwise change the file later and look like an outside
            // edit.
            std::ofstream out(manifestPath(), std::ios::trunc);
            for (const Object& o : objects) {
                out << lineOf(o);
            }
        }
        if (&objects != &m_objects) {
            m_objects = objects;
        }
        reindex();
    }
    // Loading comes first because flush() takes a new stamp, which would hide an outside edit that
    // had not been read yet.
    void append(Object object) {
        load();
        m_pending += lineOf(object);
        // With outside edits allowed, each entry is written at once, so whoever reads the file
        // sees it and a reload cannot lose it. Otherwise entries gather up to 64 KiB, which spares
        // a write per object.
        if (m_outside || m_pending.size() >= kPendingBytes) {
            flush();
        }
        m_objects.push_back(std::move(object));
        indexOne(m_objects.size() - 1);
    }
    // Writes the entries not yet in the manifest.
    void flush() {
        if (m_pending.empty()) {
            return;
        }
        const int fd =
            ::open(manifestPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || !writeAll(fd, m_pending.data(), m_pending.size())) {
            if (fd >= 0) {
                ::close(fd);
            }
            fail("could not store the object list");
        }
        m_pending.clear();
        // Taking the stamp from the open file after the write keeps the connection's own append
        // from counting as an outside change.
        m_stamp = stampOf(fd);
        ::close(fd);
    }
    std::uint64_t getOutsideChanges() override {
        // Loads first so that an edit made since the last operation is included in the count.
        load();
        return m_outsideChanges;
    }
    // Returns a copy, which stays valid across later reloads. Several callers use it only for the
    // error it raises on an unknown id.
    Object find(const std::string& id) {
        load();
        const auto it = m_index.find(id);
        if (it == m_index.end()) {
            fail("no object " + id);
        }
        return m_objects[it->second];
    }
    // The reference points into m_objects and is good until the next reload. After changing the
    // object the caller must call save(), which writes the file and drops the facts cached from
    // the old values.
    Object& findMutable(const std::string& id) {
        load();
        const auto it = m_index.find(id);
        if (it == m_index.end()) {
            fail("no object " + id);
        }
        return m_objects[it->second];
    }
    std::uint32_t keyNumber(const char* key, std::uint32_t fallback) const {
        const auto it = m_keys.find(key);
        return it == m_keys.end() ? fallback : static_cast<std::uint32_t>(std::stoul(it->second));
    }
    // The id is escaped once more as it stands in the manifest, so the data of an object "a%20b"
    // is in the file "a%2520b".
    fs::path dataOf(const std::string& id) const { return m_folder / "data" / escaped(id); }

    std::vector<std::string> getChildren(const std::string& parentId) override {
        // "DEVICE" is the root id, which needs no manifest entry; any other parent must exist, or
        // find() throws. A known parent without children gives an empty list.
        if (parentId != "DEVICE") {
            find(parentId);
        }
        std::vector<std::string> children;
        for (const std::size_t i : childIndexes(parentId)) {
            children.push_back(m_objects[i].id);
        }
        return children;
    }

    // The positions of the parent's children in the manifest, in order.
    std::vector<std::size_t> childIndexes(const std::string& parentId) {
        load();
        const auto it = m_children.find(parentId);
        return it == m_children.end() ? std::vector<std::size_t>() : it->second;
    }

    // The facts of the object at a position, read once per manifest.
    const ObjectFacts& factsAt(std::size_t i) {
        if (!m_facts[i]) {
            m_facts[i] = factsOf(m_objects[i]);
        }
        return *m_facts[i];
    }

    ObjectFacts getFacts(const std::string& objectId) override {
        if (objectId == "DEVICE") {
            ObjectFacts facts;
            facts.contentType = WpdContentType::FunctionalObject;
            return facts;
        }
        return factsOf(find(objectId));
    }

    // Turns the columns into typed values; an absent column leaves the field at its default. Any
    // kind other than "file" and "folder" counts as a functional object.
    static ObjectFacts factsOf(const Object& object) {
        ObjectFacts facts;
        if (object.name != "-") {
            facts.name = unescaped(object.name);
        }
        if (object.original != "-") {
            facts.originalFileName = unescaped(object.original);
        }
        facts.contentType = object.kind == "file"     ? WpdContentType::GenericFile
                            : object.kind == "folder" ? WpdContentType::Folder
                                                      : WpdContentType::FunctionalObject;
        facts.format = formatOf(object.format);
        if (object.size != "?" && object.size != "-") {
            facts.size = std::stoull(object.size);
        }
        if (object.free != "-") {
            facts.freeSpace = std::stoull(object.free);
        }
        if (object.created != "-") {
            facts.created = std::stoll(object.created);
        }
        if (object.modified != "-") {
            facts.modified = std::stoll(object.modified);
        }
        facts.hidden = object.flags.find('h') != std::string::npos;
        facts.readOnly = object.flags.find('r') != std::string::npos;
        return facts;
    }

    std::vector<std::pair<std::string, ObjectFacts>> listChildren(
        const std::string& parentId) override {
        if (parentId != "DEVICE") {
            find(parentId);
        }
        std::vector<std::pair<std::string, ObjectFacts>> children;
        for (const std::size_t i : childIndexes(parentId)) {
            children.emplace_back(m_objects[i].id, factsAt(i));
        }
        return children;
    }

    void rename(const std::string& objectId, const std::string& newName) override {
        Object& object = findMutable(objectId);
        object.name = escaped(newName);
        // The original file name follows the rename only where the object has one, so a "-" stays
        // absent.
        if (object.original != "-") {
            object.original = escaped(newName);
        }
        save(m_objects);
    }

    void setFlags(const std::string& objectId, bool hidden, bool readOnly) override {
        // The key's presence alone decides; its value is not looked at.
        if (m_keys.count("noflags")) {
            fail("the device keeps no flags");
        }
        Object& object = findMutable(objectId);
        // Both flags give "hr" and neither gives "-", so clearing them can bring the line back to
        // eight columns.
        const std::string flags = std::string(hidden ? "h" : "") + (readOnly ? "r" : "");
        object.flags = flags.empty() ? "-" : flags;
        save(m_objects);
    }

    TransferResult readObject(const std::string& objectId, const DeviceDataSink& sink) override;
    TransferResult readObjectToFile(const std::string& objectId, int fd,
                                    const DeviceReadProgress& progress) override;
    std::string sendObject(const NewObject& object, const DeviceDataSource& source) override;

    std::string getSerialNumber() override {
        const auto it = m_keys.find("serial");
        return it == m_keys.end() ? std::string() : it->second;
    }

    P<IDeviceReader> openReader(const std::string& objectId) override;
    P<IDeviceWriter> createObject(const NewObject& object) override;

    // The id the next new object gets.
    std::string nextId() {
        load();
        return "n" + std::to_string(m_nextNumber);
    }

    // Enters a new object under the next free id and returns that id. Only a file records its
    // size; without facts the times stay "-".
    std::string newId(const std::string& parentId, const std::string& name, const std::string& kind,
                      const std::string& format, std::uint64_t size,
                      const NewObject* facts = nullptr) {
        const std::string id = nextId();
        Object object{id,
                      parentId,
                      kind,
                      escaped(name),
                      escaped(name),
                      format,
                      kind == "file" ? std::to_string(size) : "-",
                      "-"};
        if (facts && facts->created) {
            object.created = std::to_string(*facts->created);
        }
        if (facts && facts->modified) {
            object.modified = std::to_string(*facts->modified);
        }
        append(std::move(object));
        return id;
    }

    std::string createFolder(const std::string& parentId, const std::string& name) override {
        if (parentId != "DEVICE") {
            find(parentId);
        }
        return newId(parentId, name, "folder", "Unspecified", 0);
    }

    void remove(const std::string& objectId, bool recursive) override {
        // A copy, so that the checks and the new list work on one fixed state of the manifest.
        const Objects objects = load();
        find(objectId);
        std::vector<std::string> doomed = {objectId};
        // Collects the subtree level by level while the list grows: from n1, its child n2 is
        // added, then n2's child n3. It runs by index because push_back may move the elements.
        // Without recursive, the first child found throws before anything has been deleted.
        for (std::size_t i = 0; i < doomed.size(); ++i) {
            for (const Object& o : objects) {
                if (o.parent == doomed[i]) {
                    if (!recursive) {
                        fail("folder not empty");
                    }
                    doomed.push_back(o.id);
                }
            }
        }
        Objects kept;
        for (const Object& o : objects) {
            if (std::find(doomed.begin(), doomed.end(), o.id) == doomed.end()) {
                kept.push_back(o);
            }
        }
        for (const std::string& id : doomed) {
            // Folders have no data file, and a file that cannot be removed does not stop the
            // entries from going.
            std::error_code ignored;
            fs::remove(dataOf(id), ignored);
        }
        save(kept);
    }

    // Not owned: the set must outlive the connection, which logs its transfers there.
    CFakeDeviceSet* m_set;
    fs::path m_folder;
    std::map<std::string, std::string> m_keys;

private:
    // Entries kept back before they are appended, when only the set edits the folder.
    static constexpr std::size_t kPendingBytes = 65536;

    bool m_outside;
    std::uint64_t m_outsideChanges = 0;
    // Spares sendObject the folder check after the first object of this connection.
    bool m_dataFolderMade = false;
    // Lent to readObject for the length of a transfer, so a run of reads does not allocate a block
    // each time.
    std::vector<std::uint8_t> m_readBuffer;
    // Where a sent object's blocks gather, and the block a read object is handed over in.
    std::vector<std::uint8_t> m_sendBuffer;
    std::string m_pending;
    Objects m_objects;
    // Object id to its position in m_objects.
    std::unordered_map<std::string, std::size_t> m_index;
    // Parent id to the positions of its children, in manifest order.
    std::unordered_map<std::string, std::vector<std::size_t>> m_children;
    // Runs parallel to m_objects; an entry is empty until factsAt() first needs it.
    std::vector<std::optional<ObjectFacts>> m_facts;
    // The manifest's time and size when this connection last read or wrote it.
    std::pair<std::int64_t, std::int64_t> m_stamp;
    std::uint64_t m_nextNumber = 1;
    bool m_loaded = false;
};

class CFakeReader : public CObject, public IDeviceReader {
public:
    CFakeReader(const fs::path& file, std::uint32_t optimal)
        : m_in(file, std::ios::binary), m_optimal(optimal) {
        if (!m_in) {
            fail("no data for the object");
        }
    }
    std::uint32_t getOptimalSize() override { return m_optimal; }
    // Returns fewer bytes than asked for when the data ends, then 0 on each further call.
    std::uint32_t read(void* buffer, std::uint32_t count) override {
        m_in.read(static_cast<char*>(buffer), count);
        return static_cast<std::uint32_t>(m_in.gcount());
    }

private:
    std::ifstream m_in;
    std::uint32_t m_optimal;
};

// Gathers the whole object in memory. Neither an entry nor a data file exists before commit(), so
// dropping the writer leaves no trace except in the log.
class CFakeWriter : public CObject, public IDeviceWriter {
public:
    CFakeWriter(const P<CFakeConnection>& device, NewObject object)
        : m_device(device), m_object(std::move(object)) {}
    std::uint32_t getOptimalSize() override { return m_device->keyNumber("writesize", 65536); }
    void write(const void* buffer, std::uint32_t count) override {
        // Logged before the checks, so the block that makes the device fail is in the log as well.
        m_device->m_set->log(std::to_string(count));
        const std::uint32_t failAfter = m_device->keyNumber("failafter", 0xffffffffU);
        if (m_data.size() + count > failAfter) {
            fail("the device stopped answering");
        }
        if (m_data.size() + count > m_object.size) {
            fail("more data than announced");
        }
        const auto* bytes = static_cast<const char*>(buffer);
        m_data.insert(m_data.end(), bytes, bytes + count);
    }
    std::string commit() override {
        m_device->m_set->log("commit");
        if (m_data.size() != m_object.size) {
            fail("the object is shorter than announced");
        }
        // The entry comes first here because the data file is named after the id it yields.
        const std::string id = m_device->newId(m_object.parentId, m_object.name, "file",
                                               nameOf(m_object.format), m_object.size);
        fs::create_directories(m_device->m_folder / "data");
        std::ofstream(m_device->dataOf(id), std::ios::binary)
            .write(m_data.data(), static_cast<std::streamsize>(m_data.size()));
        return id;
    }

private:
    P<CFakeConnection> m_device;
    NewObject m_object;
    std::string m_data;
};

P<IDeviceReader> CFakeConnection::openReader(const std::string& objectId) {
    if (find(objectId).kind != "file") {
        fail("not a file");
    }
    return newObject<CFakeReader>(dataOf(objectId), keyNumber("readsize", 65536));
}

P<IDeviceWriter> CFakeConnection::createObject(const NewObject& object) {
    if (object.parentId != "DEVICE") {
        find(object.parentId);
    }
    return newObject<CFakeWriter>(P<CFakeConnection>(this), object);
}

TransferResult CFakeConnection::readObject(const std::string& objectId,
                                           const DeviceDataSink& sink) {
    if (find(objectId).kind != "file") {
        fail("not a file");
    }
    // Closes the file on each way out, including an exception thrown by the sink.
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } const file{::open(dataOf(objectId).c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        fail("no data for the object");
    }
    // The device's blocks, each filled as far as the data goes.
    Lent lent(m_readBuffer);
    std::vector<std::uint8_t>& block = lent.buffer;
    block.resize(keyNumber("readsize", 65536));
    for (;;) {
        std::size_t got = 0;
        // A read may return less than asked for, so the block is filled in a loop and only the
        // last one can be short. With the default size, 150000 bytes reach the sink as 65536,
        // 65536 and 18928; an empty file never calls it.
        while (got < block.size()) {
            const ssize_t part = ::read(file.fd, block.data() + got, block.size() - got);
            if (part < 0 && errno == EINTR) {
                continue;
            }
            if (part < 0) {
                fail("could not read the object's data");
            }
            if (part == 0) {
                break;
            }
            got += static_cast<std::size_t>(part);
        }
        if (got == 0) {
            return TransferResult::Done;
        }
        // The same memory holds the next block, so the sink has to use or copy the bytes before it
        // returns.
        if (!sink(block.data(), static_cast<std::uint32_t>(got))) {
            return TransferResult::Cancelled;
        }
    }
}

TransferResult CFakeConnection::readObjectToFile(const std::string& objectId, int fd,
                                                 const DeviceReadProgress& progress) {
    if (find(objectId).kind != "file") {
        fail("not a file");
    }
    struct File {
        int fd;
        ~File() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } const file{::open(dataOf(objectId).c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        fail("no data for the object");
    }
    // The device's blocks go from its file to the target in the kernel.
    const std::size_t block = keyNumber("readsize", 65536);
    std::uint64_t done = 0;
    for (;;) {
        // With null offsets the kernel uses and advances both files' own positions, so the data
        // lands at the target's current position and each round continues where the last one
        // ended.
        const ssize_t part = ::copy_file_range(file.fd, nullptr, fd, nullptr, block, 0);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part < 0) {
            // Falling back is possible only while nothing has been copied; later it would write
            // the start of the object twice. EBADF is in the list because the call reports it for
            // a target opened for appending.
            if (done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                              errno == EOPNOTSUPP || errno == EBADF)) {
                // Files the kernel cannot copy between go through the device's blocks.
                return IDeviceConnection::readObjectToFile(objectId, fd, progress);
            }
            fail("could not write the object's data");
        }
        if (part == 0) {
            return TransferResult::Done;
        }
        done += static_cast<std::uint64_t>(part);
        // Progress receives the total so far, not the size of the last part. Cancelling leaves the
        // bytes already copied in the target.
        if (progress && !progress(done)) {
            return TransferResult::Cancelled;
        }
    }
}

std::string CFakeConnection::sendObject(const NewObject& object, const DeviceDataSource& source) {
    if (object.parentId != "DEVICE") {
        find(object.parentId);
    }
    if (!m_dataFolderMade) {
        fs::create_directories(m_folder / "data");
        m_dataFolderMade = true;
    }
    // The data goes to the file of the id the object will get; only a complete object gets an
    // entry, and the file of one that does not complete is removed.
    const std::string id = nextId();
    const fs::path file = dataOf(id);
    struct Data {
        fs::path path;
        int fd;
        bool keep = false;
        ~Data() {
            if (fd >= 0) {
                ::close(fd);
            }
            if (!keep) {
                ::unlink(path.c_str());
            }
        }
    } data{file, ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (data.fd < 0) {
        fail("could not store the object");
    }
    // The source fills the device's blocks; they reach the data file several at a time.
    const std::uint32_t blockSize = keyNumber("writesize", 65536);
    const std::uint32_t failAfter = keyNumber("failafter", 0xffffffffU);
    Lent lent(m_sendBuffer);
    std::vector<std::uint8_t>& buffer = lent.buffer;
    // At least 1 MiB, or one whole block if "writesize" is larger. With the default size, sixteen
    // full blocks go out in one write.
    buffer.resize(std::max<std::size_t>(kDataBuffer, blockSize));
    std::size_t filled = 0;
    std::uint64_t sent = 0;
    while (sent < object.size) {
        // Limited by the block size, the data left and the room in the buffer. With a "writesize"
        // of 300000 and enough data, three full blocks leave room for 148576 bytes, so the fourth
        // request is that short. An object of size 0 skips the loop and gets an empty data file.
        const auto wanted = static_cast<std::uint32_t>(
            std::min<std::uint64_t>({blockSize, object.size - sent, buffer.size() - filled}));
        const std::int64_t got = source(buffer.data() + filled, wanted);
        // A negative count is the source's way to cancel: the empty id tells the caller, and the
        // Data destructor removes the partial file.
        if (got < 0) {
            return {};
        }
        if (got == 0) {
            fail("the object is shorter than announced");
        }
        m_set->log(std::to_string(got));
        // With "failafter" at 100000 and blocks of 65536, the first block passes and the second
        // throws at 131072, after both have been logged.
        if (sent + static_cast<std::uint64_t>(got) > failAfter) {
            fail("the device stopped answering");
        }
        filled += static_cast<std::size_t>(got);
        sent += static_cast<std::uint64_t>(got);
        if (filled == buffer.size() || sent == object.size) {
            if (!writeAll(data.fd, buffer.data(), filled)) {
                fail("could not store the object");
            }
            filled = 0;
        }
    }
    // Ownership leaves the struct before the close, so the destructor cannot close the descriptor
    // a second time if the check below throws. Close is checked because a delayed write error may
    // appear only there.
    const int fd = std::exchange(data.fd, -1);
    if (::close(fd) != 0) {
        fail("could not store the object");
    }
    m_set->log("commit");
    const std::string format = object.formatCode != 0 ? "code:" + std::to_string(object.formatCode)
                                                      : nameOf(object.format);
    // The id differs if the source callback created another object meanwhile, or an outside edit
    // brought in a higher "n" number. The data file would then not belong to the entry, so the
    // send fails and the file is removed.
    if (newId(object.parentId, object.name, "file", format, object.size, &object) != id) {
        fail("the object list changed while the object was sent");
    }
    data.keep = true;
    return id;
}

}  // namespace

CFakeDeviceSet::CFakeDeviceSet(std::string folder, Edits edits)
    : m_folder(std::move(folder)), m_edits(edits) {}

std::vector<std::string> CFakeDeviceSet::getDeviceIds() {
    std::vector<std::string> ids;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        if (fs::exists(entry.path() / "device.txt")) {
            folders.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting by path gives callers the same order on each call.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        ids.push_back(readKeys(folder / "device.txt")["id"]);
    }
    return ids;
}

// Rereads the folders on each call, so a device attached or detached since the last one is taken
// into account. Throws if no connected device has the id.
std::string CFakeDeviceSet::folderOf(const std::string& id) {
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        if (fs::exists(entry.path() / "device.txt") &&
            readKeys(entry.path() / "device.txt")["id"] == id) {
            return entry.path().string();
        }
    }
    fail("no connected device " + id);
}

DeviceFacts CFakeDeviceSet::getDeviceFacts(const std::string& id) {
    auto keys = readKeys(fs::path(folderOf(id)) / "device.txt");
    DeviceFacts facts;
    facts.id = id;
    facts.friendlyName = keys["name"];
    facts.manufacturer = keys["manufacturer"];
    facts.description = keys["description"];
    // Without a type key the field keeps its default, and std::stoi never sees an empty string.
    if (!keys["type"].empty()) {
        facts.deviceType = std::stoi(keys["type"]);
    }
    return facts;
}

P<IDeviceConnection> CFakeDeviceSet::open(const std::string& id) {
    return newObject<CFakeConnection>(*this, fs::path(folderOf(id)));
}

// A null sink ends the notifications. Since callbacks run under the same mutex, this waits for one
// in progress on another thread, and the old sink is not called after it returns.
void CFakeDeviceSet::watch(IDeviceEventSink* sink) {
    const std::lock_guard lock(m_mutex);
    m_sink = sink;
}

void CFakeDeviceSet::attach(const std::string& subfolder) {
    const fs::path folder = fs::path(m_folder) / subfolder;
    // The rename makes the device visible to getDeviceIds(), so it comes before the notification,
    // and a sink that looks the device up finds it.
    fs::rename(folder / "device.off", folder / "device.txt");
    const std::string id = readKeys(folder / "device.txt")["id"];
    const std::lock_guard lock(m_mutex);
    if (m_sink) {
        m_sink->onDeviceArrived(id);
    }
}

void CFakeDeviceSet::detach(const std::string& subfolder) {
    const fs::path folder = fs::path(m_folder) / subfolder;
    // The id has to be read before the rename, since afterwards there is no "device.txt" to take
    // it from.
    const std::string id = readKeys(folder / "device.txt")["id"];
    fs::rename(folder / "device.txt", folder / "device.off");
    const std::lock_guard lock(m_mutex);
    if (m_sink) {
        m_sink->onDeviceRemoved(id);
    }
}

std::vector<std::string> CFakeDeviceSet::takeWriteLog() {
    const std::lock_guard lock(m_mutex);
    // Hands over the entries and empties the log under one lock, so an entry added at the same
    // time is in this result or the next, never lost or doubled.
    return std::exchange(m_writeLog, {});
}

void CFakeDeviceSet::log(const std::string& entry) {
    const std::lock_guard lock(m_mutex);
    m_writeLog.push_back(entry);
}

}  // namespace vanto::imaging::win32::fake
