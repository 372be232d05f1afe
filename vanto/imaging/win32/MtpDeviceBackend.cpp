/*
 * Finds MTP devices through libmtp, works on their objects and reports USB arrivals and removals
 * through udev. A request detects the raw devices afresh and opens them one by one until the
 * wanted id turns up; open then hands that libmtp handle to a connection, which lists, reads,
 * sends, renames and deletes objects. Readers and writers stage a whole object in a temporary
 * file, while readObject and sendObject stream through C callbacks that share a HandlerTransfer
 * with the waiting method. A failed connection call throws a CError carrying libmtp's error texts.
 * The udev monitor calls its sink on its own thread.
 */
#include "vanto/imaging/win32/MtpDeviceBackend.h"

#include <libmtp.h>
#include <libudev.h>
#include <poll.h>
#include <stdio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/win32/ScratchFiles.h"

namespace vanto::imaging::win32 {

namespace {

// Seconds from 1900 (framework times) to 1970 (libmtp times).
constexpr std::int64_t kEpochOffsetSeconds = 2208988800LL;
// Block size of reads and writes through the temporary file.
constexpr std::uint32_t kBlockSize = 262144;

[[noreturn]] void fail(const std::string& reason) {
    throw CError(String::fromUTF8Bytes(reason));
}

// LIBMTP_Init must run before other libmtp calls. The once flag makes it run a single time even if
// several threads ask at once.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { LIBMTP_Init(); });
}

// The mask keeps the value to 16 bits, so the text is four digits plus the terminator and fits the
// buffer. Leading zeros stay: 0x4e8 gives "04e8".
std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xffffU);
    return text;
}

// Takes ownership of a string that libmtp allocated: it is copied, then freed here, so the caller
// must not use the pointer again. A null pointer gives an empty string.
std::string takeText(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The raw devices attached now; freed with the list.
struct RawDevices {
    LIBMTP_raw_device_t* list = nullptr;
    int count = 0;
    // Every path in the backend that opens a device builds this object first, which is how the
    // library gets initialised in time.
    RawDevices() {
        initLibrary();
        // An error, which includes finding no device at all, leaves an empty list. Loops over
        // count then do nothing and the destructor frees a null pointer, which is harmless.
        if (LIBMTP_Detect_Raw_Devices(&list, &count) != LIBMTP_ERROR_NONE) {
            list = nullptr;
            count = 0;
        }
    }
    ~RawDevices() { std::free(list); }
    RawDevices(const RawDevices&) = delete;
    RawDevices& operator=(const RawDevices&) = delete;
};

// Owns an opened device and releases it at the end of the scope; null is allowed and means that
// opening failed. Copying is disabled because a second owner would release the same device twice.
struct DeviceHandle {
    LIBMTP_mtpdevice_t* device = nullptr;
    explicit DeviceHandle(LIBMTP_mtpdevice_t* opened) : device(opened) {}
    ~DeviceHandle() {
        if (device) {
            LIBMTP_Release_Device(device);
        }
    }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;
};

// Builds the id from the USB descriptor's vendor and product numbers and the serial number. The
// serial can only be asked of an opened device, so listing or finding devices has to open them.
std::string idOf(LIBMTP_raw_device_t& raw, LIBMTP_mtpdevice_t* device) {
    return CMtpDeviceBackend::idOfUsbDevice(hex4(raw.device_entry.vendor_id),
                                            hex4(raw.device_entry.product_id),
                                            takeText(LIBMTP_Get_Serialnumber(device)));
}

// This switch is the single table between the two type systems: fileTypeOf searches it for the
// opposite direction. Types without a case, folders among them, give Unspecified.
WpdFormat formatOf(LIBMTP_filetype_t type) {
    switch (type) {
        case LIBMTP_FILETYPE_WAV:
            return WpdFormat::Wave;
        case LIBMTP_FILETYPE_MP3:
            return WpdFormat::Mp3;
        case LIBMTP_FILETYPE_WMA:
            return WpdFormat::Wma;
        case LIBMTP_FILETYPE_OGG:
            return WpdFormat::Ogg;
        case LIBMTP_FILETYPE_MP4:
            return WpdFormat::Mp4;
        case LIBMTP_FILETYPE_WMV:
            return WpdFormat::Wmv;
        case LIBMTP_FILETYPE_AVI:
            return WpdFormat::Avi;
        case LIBMTP_FILETYPE_MPEG:
            return WpdFormat::Mpeg;
        case LIBMTP_FILETYPE_ASF:
            return WpdFormat::Asf;
        case LIBMTP_FILETYPE_JPEG:
            return WpdFormat::Exif;
        case LIBMTP_FILETYPE_JFIF:
            return WpdFormat::Jfif;
        case LIBMTP_FILETYPE_TIFF:
            return WpdFormat::Tiff;
        case LIBMTP_FILETYPE_BMP:
            return WpdFormat::Bmp;
        case LIBMTP_FILETYPE_GIF:
            return WpdFormat::Gif;
        case LIBMTP_FILETYPE_PICT:
            return WpdFormat::Pict;
        case LIBMTP_FILETYPE_PNG:
            return WpdFormat::Png;
        case LIBMTP_FILETYPE_VCALENDAR1:
            return WpdFormat::VCalendar1;
        case LIBMTP_FILETYPE_WINEXEC:
            return WpdFormat::Executable;
        case LIBMTP_FILETYPE_TEXT:
            return WpdFormat::Text;
        case LIBMTP_FILETYPE_HTML:
            return WpdFormat::Html;
        case LIBMTP_FILETYPE_AAC:
            return WpdFormat::Aac;
        case LIBMTP_FILETYPE_FLAC:
            return WpdFormat::Flac;
        case LIBMTP_FILETYPE_MP2:
            return WpdFormat::Mp2;
        case LIBMTP_FILETYPE_M4A:
            return WpdFormat::M4a;
        case LIBMTP_FILETYPE_XML:
            return WpdFormat::Xml;
        case LIBMTP_FILETYPE_XLS:
            return WpdFormat::MicrosoftExcel;
        case LIBMTP_FILETYPE_PPT:
            return WpdFormat::MicrosoftPowerpoint;
        case LIBMTP_FILETYPE_DOC:
            return WpdFormat::MicrosoftWord;
        case LIBMTP_FILETYPE_JP2:
            return WpdFormat::Jp2;
        case LIBMTP_FILETYPE_JPX:
            return WpdFormat::Jpx;
        default:
            return WpdFormat::Unspecified;
    }
}

// Inverts formatOf by trying each libmtp type in enum order, so a format added to that switch
// works both ways. For Mp3, WAV is tried first and gives Wave, then MP3 matches and is returned.
LIBMTP_filetype_t fileTypeOf(WpdFormat format) {
    for (int type = LIBMTP_FILETYPE_WAV; type <= LIBMTP_FILETYPE_UNKNOWN; ++type) {
        const auto candidate = static_cast<LIBMTP_filetype_t>(type);
        // Many libmtp types map to Unspecified. Without this test an Unspecified format would
        // match the first of them instead of ending as UNKNOWN.
        if (format != WpdFormat::Unspecified && formatOf(candidate) == format) {
            return candidate;
        }
    }
    return LIBMTP_FILETYPE_UNKNOWN;
}

// Expects the decimal part only, so callers strip the "s" of a storage id first. The exceptions of
// std::stoul, for instance on an empty text, are turned into the CError used elsewhere here.
std::uint32_t parseId(const std::string& id) {
    try {
        return static_cast<std::uint32_t>(std::stoul(id));
    } catch (const std::exception&) {
        fail("no object " + id);
    }
}

// An unlinked temporary file that holds one object's data.
int temporaryFile() {
    const int fd = vanto::win32::makeAnonymousScratchFile("tw_mtp_");
    if (fd < 0) {
        fail("no temporary file for the transfer");
    }
    return fd;
}

class CMtpConnection;

// Reads an object that already lies complete in a temporary file. It owns the descriptor, and as
// the file is unlinked, closing it also frees the data.
class CMtpReader : public CObject, public IDeviceReader {
public:
    explicit CMtpReader(int fd) : m_fd(fd) {}
    ~CMtpReader() override { ::close(m_fd); }
    std::uint32_t getOptimalSize() override { return kBlockSize; }
    // May return fewer bytes than asked for; 0 means the end of the object.
    std::uint32_t read(void* buffer, std::uint32_t count) override {
        const ssize_t got = ::read(m_fd, buffer, count);
        if (got < 0) {
            fail(std::strerror(errno));
        }
        return static_cast<std::uint32_t>(got);
    }

private:
    int m_fd;
};

// One opened device and the operations on it. It takes over the libmtp handle given to the
// constructor and releases it when the last reference goes. Ids come in three shapes: "DEVICE" for
// the device itself, "s" plus a number for a storage, and a plain decimal number for a file or
// folder.
class CMtpConnection : public CObject, public IDeviceConnection {
public:
    explicit CMtpConnection(LIBMTP_mtpdevice_t* device) : m_handle(device) {}

    LIBMTP_mtpdevice_t* device() const { return m_handle.device; }

    // Joins the given text and each message on the device's error stack with ": ", as in "no such
    // object: first: second". The stack is cleared before throwing, since old entries would
    // otherwise turn up in the message of the next failure.
    [[noreturn]] void failWithDevice(const char* what) {
        std::string reason = what;
        for (LIBMTP_error_t* error = LIBMTP_Get_Errorstack(device()); error; error = error->next) {
            if (error->error_text) {
                reason += ": ";
                reason += error->error_text;
            }
        }
        LIBMTP_Clear_Errorstack(device());
        fail(reason);
    }

    // Asks the device anew on each call, so free space is current. The list belongs to the device
    // handle: callers must not free it, nor keep a pointer into it across another call, which
    // rebuilds the list.
    LIBMTP_devicestorage_t* storages() {
        if (LIBMTP_Get_Storage(device(), LIBMTP_STORAGE_SORTBY_NOTSORTED) != 0) {
            failWithDevice("could not read the storages");
        }
        return device()->storage;
    }

    std::vector<std::string> getChildren(const std::string& parentId) override {
        std::vector<std::string> ids;
        if (parentId == "DEVICE") {
            for (LIBMTP_devicestorage_t* s = storages(); s; s = s->next) {
                ids.push_back("s" + std::to_string(s->id));
            }
            return ids;
        }
        std::uint32_t storage = 0;
        // This constant asks libmtp for the top level of a storage; it stays in place unless the
        // parent turns out to be a folder object.
        std::uint32_t parent = LIBMTP_FILES_AND_FOLDERS_ROOT;
        if (parentId.starts_with('s')) {
            storage = parseId(parentId.substr(1));
        } else {
            LIBMTP_file_t* file = LIBMTP_Get_Filemetadata(device(), parseId(parentId));
            if (!file) {
                failWithDevice("no such object");
            }
            // Both ids are copied out because the metadata record is destroyed right after.
            storage = file->storage_id;
            parent = file->item_id;
            LIBMTP_destroy_file_t(file);
        }
        LIBMTP_file_t* list = LIBMTP_Get_Files_And_Folders(device(), storage, parent);
        while (list) {
            // The caller owns each entry of this list, and destroying an entry frees its next
            // pointer too, so that pointer is saved first.
            LIBMTP_file_t* next = list->next;
            ids.push_back(std::to_string(list->item_id));
            LIBMTP_destroy_file_t(list);
            list = next;
        }
        return ids;
    }

    ObjectFacts getFacts(const std::string& objectId) override {
        ObjectFacts facts;
        if (objectId == "DEVICE") {
            facts.contentType = WpdContentType::FunctionalObject;
            return facts;
        }
        // Item ids are pure decimal, so the leading "s" is enough to tell a storage apart. For
        // "s65537" the number 65537 is compared with the ids of the device's storages.
        if (objectId.starts_with('s')) {
            const std::uint32_t id = parseId(objectId.substr(1));
            for (LIBMTP_devicestorage_t* s = storages(); s; s = s->next) {
                if (s->id == id) {
                    facts.contentType = WpdContentType::FunctionalObject;
                    // A storage without a description shows its id, such as "s65537", as its name.
                    facts.name = s->StorageDescription ? s->StorageDescription : objectId;
                    facts.freeSpace = s->FreeSpaceInBytes;
                    return facts;
                }
            }
            fail("no storage " + objectId);
        }
        LIBMTP_file_t* file = metadata(objectId);
        facts = factsOf(*file);
        LIBMTP_destroy_file_t(file);
        return facts;
    }

    // Never returns null: a missing object throws. The caller owns the record and must destroy it
    // with LIBMTP_destroy_file_t.
    LIBMTP_file_t* metadata(const std::string& objectId) {
        LIBMTP_file_t* file = LIBMTP_Get_Filemetadata(device(), parseId(objectId));
        if (!file) {
            failWithDevice("no such object");
        }
        return file;
    }

    // Works on the record alone, without asking the device, so it serves both a single object and
    // each entry of a listing. Folders keep the default size and format.
    static ObjectFacts factsOf(const LIBMTP_file_t& file) {
        ObjectFacts facts;
        const bool folder = file.filetype == LIBMTP_FILETYPE_FOLDER;
        facts.contentType = folder ? WpdContentType::Folder : WpdContentType::GenericFile;
        if (file.filename) {
            facts.name = file.filename;
            facts.originalFileName = file.filename;
        }
        if (!folder) {
            facts.size = file.filesize;
            facts.format = formatOf(file.filetype);
        }
        // Dates of zero or less count as absent and leave the field unset. Others become
        // microseconds since 1900: a date of 1 gives (1 + 2208988800) * 1000000 =
        // 2208988801000000. sendObject does the reverse, so both must use the same offset and
        // unit.
        if (file.modificationdate > 0) {
            facts.modified =
                (static_cast<std::int64_t>(file.modificationdate) + kEpochOffsetSeconds) * 1000000;
        }
        return facts;
    }

    // Fills the facts from the listing's own records, which saves a metadata request for each
    // child.
    std::vector<std::pair<std::string, ObjectFacts>> listChildren(
        const std::string& parentId) override {
        // A device's children are storages, not file records, so they cannot come from the file
        // listing below.
        if (parentId == "DEVICE") {
            return IDeviceConnection::listChildren(parentId);
        }
        std::uint32_t storage = 0;
        std::uint32_t parent = 0;
        locate(parentId, storage, parent);
        std::vector<std::pair<std::string, ObjectFacts>> children;
        LIBMTP_file_t* list = LIBMTP_Get_Files_And_Folders(device(), storage, parent);
        while (list) {
            LIBMTP_file_t* next = list->next;
            children.emplace_back(std::to_string(list->item_id), factsOf(*list));
            LIBMTP_destroy_file_t(list);
            list = next;
        }
        return children;
    }

    void rename(const std::string& objectId, const std::string& newName) override {
        LIBMTP_file_t* file = metadata(objectId);
        const int result = LIBMTP_Set_File_Name(device(), file, newName.c_str());
        // The record is freed before the result is checked, because failWithDevice throws and
        // would skip the cleanup.
        LIBMTP_destroy_file_t(file);
        if (result != 0) {
            failWithDevice("could not rename the object");
        }
    }

    void setFlags(const std::string&, bool, bool) override {
        fail("the device keeps no hidden or read-only flags");
    }

    TransferResult readObject(const std::string& objectId, const DeviceDataSink& sink) override;
    TransferResult readObjectToFile(const std::string& objectId, int fd,
                                    const DeviceReadProgress& progress) override;
    std::string sendObject(const NewObject& object, const DeviceDataSource& source) override;

    std::string getSerialNumber() override { return takeText(LIBMTP_Get_Serialnumber(device())); }

    // The whole object is copied from the device before this returns, so a large object makes the
    // call slow, while later reads touch only the temporary file. The copy leaves the file
    // position at the end, hence the rewind before the reader is built.
    P<IDeviceReader> openReader(const std::string& objectId) override {
        const int fd = temporaryFile();
        if (LIBMTP_Get_File_To_File_Descriptor(device(), parseId(objectId), fd, nullptr, nullptr) !=
            0) {
            ::close(fd);
            failWithDevice("could not read the object");
        }
        ::lseek(fd, 0, SEEK_SET);
        return newObject<CMtpReader>(fd);
    }

    P<IDeviceWriter> createObject(const NewObject& object) override;

    std::string createFolder(const std::string& parentId, const std::string& name) override {
        std::uint32_t storage = 0;
        std::uint32_t parent = 0;
        locate(parentId, storage, parent);
        // LIBMTP_Create_Folder takes a writable char pointer and may alter the name in place, so
        // it gets a copy instead of the caller's string.
        std::string copy = name;
        const std::uint32_t id = LIBMTP_Create_Folder(device(), copy.data(), parent, storage);
        // An item id of 0 is libmtp's sign of failure, not a valid folder.
        if (id == 0) {
            failWithDevice("could not create the folder");
        }
        return std::to_string(id);
    }

    // Children are deleted before their parent, level by level through recursion. The emptiness
    // check comes before any deletion, so a refused call changes nothing. A failure midway throws
    // and does not bring back what is already gone.
    void remove(const std::string& objectId, bool recursive) override {
        const std::vector<std::string> children = getChildren(objectId);
        if (!children.empty() && !recursive) {
            fail("the folder is not empty");
        }
        for (const std::string& child : children) {
            remove(child, true);
        }
        if (LIBMTP_Delete_Object(device(), parseId(objectId)) != 0) {
            failWithDevice("could not delete the object");
        }
    }

    // Storage and parent item of a new object's parent id.
    void locate(const std::string& parentId, std::uint32_t& storage, std::uint32_t& parent) {
        if (parentId == "DEVICE") {
            // An object created directly under the device goes to the root of the first storage
            // that the device lists.
            LIBMTP_devicestorage_t* first = storages();
            if (!first) {
                fail("the device has no storage");
            }
            storage = first->id;
            parent = 0;
        } else if (parentId.starts_with('s')) {
            storage = parseId(parentId.substr(1));
            parent = 0;
        } else {
            LIBMTP_file_t* file = LIBMTP_Get_Filemetadata(device(), parseId(parentId));
            if (!file) {
                failWithDevice("no such folder");
            }
            storage = file->storage_id;
            parent = file->item_id;
            LIBMTP_destroy_file_t(file);
        }
    }

private:
    DeviceHandle m_handle;
};

// Collects a new object in a temporary file and sends it in commit, because libmtp wants the size
// and the metadata before the data. Holding the connection by reference keeps the device open as
// long as the writer lives.
class CMtpWriter : public CObject, public IDeviceWriter {
public:
    CMtpWriter(const P<CMtpConnection>& device, NewObject object)
        : m_device(device), m_object(std::move(object)), m_fd(temporaryFile()) {}
    ~CMtpWriter() override { ::close(m_fd); }

    std::uint32_t getOptimalSize() override { return kBlockSize; }
    void write(const void* buffer, std::uint32_t count) override {
        // Checked before anything is written, so a refused block changes neither the file nor the
        // count. With an announced size of 10 and 8 bytes written, a block of 2 passes and one of
        // 3 is refused.
        if (m_written + count > m_object.size) {
            fail("more data than announced");
        }
        const auto* bytes = static_cast<const char*>(buffer);
        for (std::uint32_t done = 0; done < count;) {
            // The system may accept only part of a block. If 100000 of 262144 bytes are taken, the
            // next round offers the remaining 162144 from offset 100000.
            const ssize_t put = ::write(m_fd, bytes + done, count - done);
            if (put < 0) {
                fail(std::strerror(errno));
            }
            done += static_cast<std::uint32_t>(put);
        }
        m_written += count;
    }
    std::string commit() override {
        // The device is told the announced size up front, so a shorter object is refused before
        // anything is sent.
        if (m_written != m_object.size) {
            fail("the object is shorter than announced");
        }
        std::uint32_t storage = 0;
        std::uint32_t parent = 0;
        m_device->locate(m_object.parentId, storage, parent);
        LIBMTP_file_t* file = LIBMTP_new_file_t();
        // The record owns its name and LIBMTP_destroy_file_t frees it, so it needs a malloc-style
        // copy rather than a pointer into m_object.
        file->filename = ::strdup(m_object.name.c_str());
        file->filesize = m_object.size;
        file->filetype = fileTypeOf(m_object.format);
        file->parent_id = parent;
        file->storage_id = storage;
        ::lseek(m_fd, 0, SEEK_SET);
        const int result =
            LIBMTP_Send_File_From_File_Descriptor(m_device->device(), m_fd, file, nullptr, nullptr);
        // libmtp stores the new object's id in the record while sending; it must be read before
        // the record is destroyed.
        const std::uint32_t id = file->item_id;
        LIBMTP_destroy_file_t(file);
        if (result != 0) {
            m_device->failWithDevice("could not send the object");
        }
        return std::to_string(id);
    }

private:
    P<CMtpConnection> m_device;
    NewObject m_object;
    int m_fd;
    std::uint64_t m_written = 0;
};

// The state of one handler transfer, shared with libmtp's callbacks.
struct HandlerTransfer {
    const DeviceDataSink* sink = nullptr;
    const DeviceDataSource* source = nullptr;
    const DeviceReadProgress* progress = nullptr;
    bool cancelled = false;
    bool failed = false;
};

// Called by libmtp for each block read from the device. A sink returning false cancels the
// transfer.
std::uint16_t putData(void*, void* priv, std::uint32_t count, unsigned char* data,
                      std::uint32_t* taken) {
    auto& transfer = *static_cast<HandlerTransfer*>(priv);
    *taken = count;
    try {
        if (!(*transfer.sink)(data, count)) {
            transfer.cancelled = true;
            return LIBMTP_HANDLER_RETURN_CANCEL;
        }
    } catch (...) {
        transfer.failed = true;
        return LIBMTP_HANDLER_RETURN_ERROR;
    }
    return LIBMTP_HANDLER_RETURN_OK;
}

// Called by libmtp when it wants more data to send. A negative result from the source cancels; a
// positive one is the number of bytes placed in the buffer, so 4096 sets given to 4096.
std::uint16_t getData(void*, void* priv, std::uint32_t wanted, unsigned char* data,
                      std::uint32_t* given) {
    auto& transfer = *static_cast<HandlerTransfer*>(priv);
    *given = 0;
    try {
        const std::int64_t got = (*transfer.source)(data, wanted);
        if (got < 0) {
            transfer.cancelled = true;
            return LIBMTP_HANDLER_RETURN_CANCEL;
        }
        // The size was announced beforehand, so a source that runs dry while data is still wanted
        // is a failure, not a normal end.
        if (got == 0 && wanted > 0) {
            transfer.failed = true;
            return LIBMTP_HANDLER_RETURN_ERROR;
        }
        *given = static_cast<std::uint32_t>(got);
    } catch (...) {
        transfer.failed = true;
        return LIBMTP_HANDLER_RETURN_ERROR;
    }
    return LIBMTP_HANDLER_RETURN_OK;
}

// Cancels the transfer once a handler asked for it.
int transferProgress(std::uint64_t, std::uint64_t, void const* const data) {
    const auto& transfer = *static_cast<const HandlerTransfer*>(data);
    return transfer.cancelled || transfer.failed ? 1 : 0;
}

// Passes a transfer's progress on to its listener, which may cancel it.
int listenerProgress(std::uint64_t sent, std::uint64_t, void const* const data) {
    // libmtp passes the data as const, but it points to the caller's own non-const local, so
    // writing the flags through the cast is allowed.
    auto& transfer = *static_cast<HandlerTransfer*>(const_cast<void*>(data));
    try {
        // Both a null pointer and an empty function mean that nobody listens, and the transfer
        // simply goes on.
        if (transfer.progress && *transfer.progress && !(*transfer.progress)(sent)) {
            transfer.cancelled = true;
        }
    } catch (...) {
        transfer.failed = true;
    }
    return transfer.cancelled || transfer.failed ? 1 : 0;
}

// Looks a numeric format code up by linear search: 0x3009 gives MP3, an unlisted code UNKNOWN.
// Three codes share the playlist type, so the table cannot be read backwards.
LIBMTP_filetype_t fileTypeOfCode(std::uint16_t code) {
    static const std::pair<std::uint16_t, LIBMTP_filetype_t> kTypes[] = {
        {0x3008, LIBMTP_FILETYPE_WAV},         {0x3009, LIBMTP_FILETYPE_MP3},
        {0xB901, LIBMTP_FILETYPE_WMA},         {0xB902, LIBMTP_FILETYPE_OGG},
        {0xB982, LIBMTP_FILETYPE_MP4},         {0xB981, LIBMTP_FILETYPE_WMV},
        {0x300A, LIBMTP_FILETYPE_AVI},         {0x300B, LIBMTP_FILETYPE_MPEG},
        {0x300C, LIBMTP_FILETYPE_ASF},         {0x3801, LIBMTP_FILETYPE_JPEG},
        {0x3808, LIBMTP_FILETYPE_JFIF},        {0x380D, LIBMTP_FILETYPE_TIFF},
        {0x3804, LIBMTP_FILETYPE_BMP},         {0x3807, LIBMTP_FILETYPE_GIF},
        {0x380A, LIBMTP_FILETYPE_PICT},        {0x380B, LIBMTP_FILETYPE_PNG},
        {0xBE02, LIBMTP_FILETYPE_VCALENDAR1},  {0x3003, LIBMTP_FILETYPE_WINEXEC},
        {0x3004, LIBMTP_FILETYPE_TEXT},        {0x3005, LIBMTP_FILETYPE_HTML},
        {0xB903, LIBMTP_FILETYPE_AAC},         {0xB906, LIBMTP_FILETYPE_FLAC},
        {0x380F, LIBMTP_FILETYPE_JP2},         {0x3810, LIBMTP_FILETYPE_JPX},
        {0xBA11, LIBMTP_FILETYPE_PLAYLIST},    {0xBA10, LIBMTP_FILETYPE_PLAYLIST},
        {0xBA13, LIBMTP_FILETYPE_PLAYLIST},    {0xB980, LIBMTP_FILETYPE_UNDEF_VIDEO},
        {0xB900, LIBMTP_FILETYPE_UNDEF_AUDIO},
    };
    for (const auto& [known, type] : kTypes) {
        if (known == code) {
            return type;
        }
    }
    return LIBMTP_FILETYPE_UNKNOWN;
}

TransferResult CMtpConnection::readObject(const std::string& objectId, const DeviceDataSink& sink) {
    HandlerTransfer transfer;
    transfer.sink = &sink;
    const int result = LIBMTP_Get_File_To_Handler(device(), parseId(objectId), &putData, &transfer,
                                                  &transferProgress, &transfer);
    // Checked before the result, since a cancelled transfer also makes libmtp report failure. Its
    // error entries are dropped so that they do not show up in a later message.
    if (transfer.cancelled) {
        LIBMTP_Clear_Errorstack(device());
        return TransferResult::Cancelled;
    }
    if (result != 0 || transfer.failed) {
        failWithDevice("could not read the object");
    }
    return TransferResult::Done;
}

// Unlike openReader, this writes straight into the caller's descriptor, which stays open and is
// not rewound. After a cancel or a failure it may hold part of the object.
TransferResult CMtpConnection::readObjectToFile(const std::string& objectId, int fd,
                                                const DeviceReadProgress& progress) {
    HandlerTransfer transfer;
    transfer.progress = &progress;
    const int result = LIBMTP_Get_File_To_File_Descriptor(device(), parseId(objectId), fd,
                                                          &listenerProgress, &transfer);
    if (transfer.cancelled) {
        LIBMTP_Clear_Errorstack(device());
        return TransferResult::Cancelled;
    }
    if (result != 0 || transfer.failed) {
        failWithDevice("could not read the object");
    }
    return TransferResult::Done;
}

// Streams a new object from the source and returns its id, or an empty string if the source
// cancelled. Other failures throw.
std::string CMtpConnection::sendObject(const NewObject& object, const DeviceDataSource& source) {
    std::uint32_t storage = 0;
    std::uint32_t parent = 0;
    locate(object.parentId, storage, parent);
    LIBMTP_file_t* file = LIBMTP_new_file_t();
    file->filename = ::strdup(object.name.c_str());
    file->filesize = object.size;
    // A non-zero format code takes precedence; the general format is used only without one.
    file->filetype =
        object.formatCode != 0 ? fileTypeOfCode(object.formatCode) : fileTypeOf(object.format);
    file->parent_id = parent;
    file->storage_id = storage;
    if (object.modified) {
        // Microseconds since 1900 become seconds since 1970: 2208988801000000 / 1000000 -
        // 2208988800 = 1.
        file->modificationdate =
            static_cast<time_t>(*object.modified / 1000000 - kEpochOffsetSeconds);
    }
    HandlerTransfer transfer;
    transfer.source = &source;
    const int result = LIBMTP_Send_File_From_Handler(device(), &getData, &transfer, file,
                                                     &transferProgress, &transfer);
    const std::uint32_t id = file->item_id;
    LIBMTP_destroy_file_t(file);
    // The flags are tested along with the result, so a transfer that a callback gave up is not
    // taken for a success.
    if (result != 0 || transfer.cancelled || transfer.failed) {
        // The object info went first: a broken transfer may have left an object behind.
        if (id != 0) {
            LIBMTP_Delete_Object(device(), id);
        }
        if (transfer.cancelled) {
            LIBMTP_Clear_Errorstack(device());
            return {};
        }
        failWithDevice("could not send the object");
    }
    return std::to_string(id);
}

P<IDeviceWriter> CMtpConnection::createObject(const NewObject& object) {
    // The writer gets a counted reference to this connection, so the caller may drop its own
    // before the commit.
    return newObject<CMtpWriter>(P<CMtpConnection>(this), object);
}

}  // namespace

// Watches udev for USB devices with ID_MTP_DEVICE on a thread of its own.
class CMtpDeviceBackend::CMonitor {
public:
    explicit CMonitor(IDeviceEventSink* sink) : m_sink(sink) {
        m_udev = udev_new();
        // This descriptor exists only to wake the thread: it becomes readable when the destructor
        // writes to it.
        m_stop = ::eventfd(0, EFD_CLOEXEC);
        if (m_udev) {
            m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        }
        if (m_monitor) {
            // The filter is set before receiving is enabled, so events of other subsystems are not
            // queued. The thread starts last, when the members it uses are ready. Without udev no
            // thread is started and the sink is not called.
            udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device");
            udev_monitor_enable_receiving(m_monitor);
            m_thread = std::thread([this] { run(); });
        }
    }
    ~CMonitor() {
        const std::uint64_t one = 1;
        if (m_stop >= 0 && ::write(m_stop, &one, sizeof one) < 0) {
            // The thread is woken by the descriptor; nothing else can be done here.
        }
        // The thread uses the monitor and the stop descriptor, so it has to end before they are
        // released.
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_monitor) {
            udev_monitor_unref(m_monitor);
        }
        if (m_udev) {
            udev_unref(m_udev);
        }
        if (m_stop >= 0) {
            ::close(m_stop);
        }
    }
    CMonitor(const CMonitor&) = delete;
    CMonitor& operator=(const CMonitor&) = delete;

private:
    void run() {
        pollfd fds[2] = {{udev_monitor_get_fd(m_monitor), POLLIN, 0}, {m_stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                // A signal may interrupt the wait without any event; that is no reason to stop
                // watching.
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            // Stop is tested first, so events still waiting at shutdown are not passed to the
            // sink.
            if (fds[1].revents) {
                return;
            }
            if (fds[0].revents) {
                handle(udev_monitor_receive_device(m_monitor));
            }
        }
    }
    // Takes over the device reference and drops it at the end; the texts udev returns live only as
    // long as that reference, so they are copied. The sink is called from here and must not throw,
    // as nothing on this thread would catch it.
    void handle(udev_device* device) {
        if (!device) {
            return;
        }
        const char* action = udev_device_get_action(device);
        const char* path = udev_device_get_devpath(device);
        const std::string devpath = path ? path : "";
        if (action && std::strcmp(action, "add") == 0) {
            const char* mtp = udev_device_get_property_value(device, "ID_MTP_DEVICE");
            if (mtp && std::strcmp(mtp, "1") == 0) {
                const auto text = [&](const char* key) {
                    const char* value = udev_device_get_property_value(device, key);
                    return std::string(value ? value : "");
                };
                const std::string id = idOfUsbDevice(text("ID_VENDOR_ID"), text("ID_MODEL_ID"),
                                                     text("ID_SERIAL_SHORT"));
                if (!id.empty()) {
                    // Remembers the id under the device path, which is how the later remove event
                    // is matched.
                    m_known[devpath] = id;
                    m_sink->onDeviceArrived(id);
                }
            }
        } else if (action && std::strcmp(action, "remove") == 0) {
            const auto it = m_known.find(devpath);
            // Only devices whose arrival was seen here are in the map, so other USB removals are
            // ignored, as are those of devices attached before the watch began.
            if (it != m_known.end()) {
                // The id is copied because erasing the entry destroys the stored string.
                const std::string id = it->second;
                m_known.erase(it);
                m_sink->onDeviceRemoved(id);
            }
        }
        udev_device_unref(device);
    }

    // Not owned; it must stay valid until the monitor is destroyed.
    IDeviceEventSink* m_sink;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    int m_stop = -1;
    std::thread m_thread;
    // Used by the monitor thread alone, so it needs no lock.
    std::map<std::string, std::string> m_known;
};

CMtpDeviceBackend::CMtpDeviceBackend() = default;

// Defined here rather than in the header because the unique_ptr can delete CMonitor only where
// that class is complete.
CMtpDeviceBackend::~CMtpDeviceBackend() = default;

// Vendor "1234", product "5678" and serial "AB" give "mtp:1234:5678:AB". A missing serial is
// accepted and leaves the id ending in ":".
std::string CMtpDeviceBackend::idOfUsbDevice(const std::string& vendor, const std::string& product,
                                             const std::string& serial) {
    if (vendor.empty() || product.empty()) {
        return {};
    }
    return "mtp:" + vendor + ":" + product + ":" + serial;
}

std::vector<std::string> CMtpDeviceBackend::getDeviceIds() {
    std::vector<std::string> ids;
    RawDevices raw;
    for (int i = 0; i < raw.count; ++i) {
        const DeviceHandle handle(LIBMTP_Open_Raw_Device_Uncached(&raw.list[i]));
        // Devices that cannot be opened are left out of the list without an error.
        if (handle.device) {
            ids.push_back(idOf(raw.list[i], handle.device));
        }
    }
    return ids;
}

// Opens devices in turn until one yields the same id, and takes the first match. Each handle is
// released when its round ends, also on return.
DeviceFacts CMtpDeviceBackend::getDeviceFacts(const std::string& id) {
    RawDevices raw;
    for (int i = 0; i < raw.count; ++i) {
        const DeviceHandle handle(LIBMTP_Open_Raw_Device_Uncached(&raw.list[i]));
        if (handle.device && idOf(raw.list[i], handle.device) == id) {
            DeviceFacts facts;
            facts.id = id;
            facts.friendlyName = takeText(LIBMTP_Get_Friendlyname(handle.device));
            facts.manufacturer = takeText(LIBMTP_Get_Manufacturername(handle.device));
            facts.description = takeText(LIBMTP_Get_Modelname(handle.device));
            return facts;
        }
    }
    fail("no connected device " + id);
}

P<IDeviceConnection> CMtpDeviceBackend::open(const std::string& id) {
    RawDevices raw;
    for (int i = 0; i < raw.count; ++i) {
        // Held as a plain pointer because a match passes to the connection, which releases it
        // later. A device that does not match must be released by hand before the next one is
        // tried.
        LIBMTP_mtpdevice_t* device = LIBMTP_Open_Raw_Device_Uncached(&raw.list[i]);
        if (!device) {
            continue;
        }
        if (idOf(raw.list[i], device) == id) {
            return newObject<CMtpConnection>(device);
        }
        LIBMTP_Release_Device(device);
    }
    fail("no connected device " + id);
}

// The old monitor is destroyed first, which joins its thread, so the former sink gets no more
// calls once this returns. Null only stops watching. It must not be called from a sink callback,
// since the monitor thread would then have to join itself.
void CMtpDeviceBackend::watch(IDeviceEventSink* sink) {
    m_monitor.reset();
    if (sink) {
        m_monitor = std::make_unique<CMonitor>(sink);
    }
}

}  // namespace vanto::imaging::win32
