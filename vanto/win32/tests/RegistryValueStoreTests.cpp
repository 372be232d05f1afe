/*
 * Exercises the value store that keeps its settings in a registry, here one backed by SQLite files
 * in a temporary folder. The fixture makes a fresh folder and registry for each test, and its
 * open() puts a store over a key path with a chosen access mode and root. Tests write through one
 * store and read through another, or through a newly opened registry, so that the data must have
 * gone through the shared registry or the file. Besides typed values they cover access rights,
 * group trees, copying to other stores, the overlay of a machine file under the user's file, and
 * writers in separate processes. Some tests drop the fixture's registry and open a new one,
 * because the moment a file is opened matters to them.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/win32/RegistryValueStore.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// Drains the enumeration, so a list can be turned into texts only once; callers ask the store for
// a new one each time.
std::vector<std::string> texts(const P<IConstEnum>& list) {
    std::vector<std::string> result;
    while (list->hasMore()) {
        result.push_back(nextText(*list).toStdString());
    }
    return result;
}

// An expandable string "%HOME%\bin" as stored.
RegistryValue stringValueForTest() {
    RegistryValue value{kRegExpandSz, {}};
    // The loop sees the 10 characters without a terminator, so the two zero bytes are added by
    // hand below, giving 22 bytes. Each unit is stored low byte first: '%' becomes 0x25, 0x00.
    for (const char16_t unit : std::u16string(u"%HOME%\\bin")) {
        value.data.push_back(static_cast<std::uint8_t>(unit));
        value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

// A registry over files in a fresh folder, removed afterwards.
struct RegistryStore : ::testing::Test {
    // mkdtemp writes the chosen name into its argument, so the pattern has to be a writable array
    // and not a string literal. Only the top folder is made here: the config/tarnwell level of the
    // user file does not exist yet, and neither does the machine file, so the registry has to cope
    // with both.
    RegistryStore() {
        char pattern[] = "/tmp/tw-registry-XXXXXX";
        folder = ::mkdtemp(pattern);
        userFile = folder + "/config/tarnwell/registry.sqlite";
        machineFile = folder + "/machine.sqlite";
        registry = newObject<CRegistry>(userFile, machineFile);
    }
    ~RegistryStore() override { std::filesystem::remove_all(folder); }

    // The path is given relative to the root, with backslashes between the levels. A mode that
    // includes writing creates the key if it is missing; a read-only store over a missing key
    // stays without one.
    P<CRegistryValueStore> open(const char* path, std::int32_t mode,
                                RegistryRoot root = RegistryRoot::kCurrentUser) {
        return newObject<CRegistryValueStore>(RegistryKey{registry, root, {}}, String(path), mode);
    }

    std::string folder;
    std::string userFile;
    std::string machineFile;
    P<CRegistry> registry;
};

// True only when the operation throws the access-denied error, recognised by its message text. The
// handler for a missing file comes first, so that error counts as a different outcome. An
// operation that throws nothing gives false, and an exception outside these two types passes
// through to the test.
bool isAccessDenied(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CFileNotFoundError&) {
        return false;
    } catch (const CError& error) {
        return error.getMessage() == win32ErrorText(kErrorAccessDenied);
    }
    return false;
}

TEST_F(RegistryStore, TypedValuesReadBackAsWritten) {
    const P<CRegistryValueStore> store = open("Software\\Tarnwell\\Burn", kValueStoreReadWrite);
    store->setString("Text", String(u"Grüße, 東京 \U0001F600"));
    store->setString("Empty", "");
    store->setInt("IntMin", INT32_MIN);
    store->setInt("IntMax", INT32_MAX);
    // The magnitude is 2^53 + 1, which a double cannot hold, so a detour through floating point on
    // the way to the file or back would change the number.
    store->setInt64("Big", INT64_C(-9007199254740993));
    store->setBool("On", true);
    store->setBool("Off", false);
    store->setDouble("Speed", 0.1);
    const std::uint8_t bytes[] = {0, 1, 2, 255};
    store->storeBinary("Blob", bytes, sizeof bytes);

    // A second store over the same key reads what the first wrote.
    const P<CRegistryValueStore> reader = open("software\\TARNWELL\\burn", kValueStoreRead);
    bool found = false;
    EXPECT_EQ(reader->getString("text", "x", &found), String(u"Grüße, 東京 \U0001F600"));
    EXPECT_TRUE(found);
    // An empty string is a stored value, not a missing one: it comes back in place of the default
    // "x", and found is true.
    EXPECT_EQ(reader->getString("Empty", "x", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(reader->getInt("IntMin", 0), INT32_MIN);
    EXPECT_EQ(reader->getInt("IntMax", 0), INT32_MAX);
    EXPECT_EQ(reader->getInt64("Big", 0), INT64_C(-9007199254740993));
    EXPECT_TRUE(reader->getBool("On", false));
    // The default is the opposite of the stored value, so a lookup that failed would show up here
    // as true.
    EXPECT_FALSE(reader->getBool("Off", true, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(reader->getDouble("Speed", 0), 0.1);
    const P<IMemoryBlock> blob = reader->loadBinary("Blob", nullptr, &found);
    ASSERT_TRUE(blob);
    ASSERT_EQ(blob->getSize(), 4);
    EXPECT_EQ(std::memcmp(blob->getData(), bytes, 4), 0);
    // Values in the order of their creation; the names keep their first spelling.
    EXPECT_EQ(texts(reader->getKeys()),
              (std::vector<std::string>{"Text", "Empty", "IntMin", "IntMax", "Big", "On", "Off",
                                        "Speed", "Blob"}));
    // Writing under another spelling replaces the value in place: it keeps its position, index 2,
    // and the name it was created with.
    store->setInt("INTMIN", 7);
    EXPECT_EQ(reader->getInt("intmin", 0), 7);
    EXPECT_EQ(texts(reader->getKeys())[2], "IntMin");
}

TEST_F(RegistryStore, MissingValuesGiveTheDefaults) {
    const P<CRegistryValueStore> store = open("Software\\A", kValueStoreReadWrite);
    // The flag starts out true, so the check below passes only if the getter itself writes false
    // into it.
    bool found = true;
    EXPECT_EQ(store->getString("none", "dflt", &found), "dflt");
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(store->getInt("none", 42, &found), 42);
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getInt64("none", -5), -5);
    EXPECT_TRUE(store->getBool("none", true));
    EXPECT_EQ(store->getDouble("none", 2.5), 2.5);
    const P<IMemoryBlock> fallback = newObject<CMemoryBlock>(3);
    // The default block itself is handed back, not a copy of it, hence the comparison of pointers.
    EXPECT_EQ(store->loadBinary("none", fallback).get(), fallback.get());
    EXPECT_FALSE(store->hasKey("none"));
}

TEST_F(RegistryStore, ReadOnlyStoreOverAMissingKeyStaysEmpty) {
    const P<CRegistryValueStore> store = open("Software\\Missing", kValueStoreRead);
    EXPECT_FALSE(store->getKey().has_value());
    EXPECT_EQ(store->getString("a", "d"), "d");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->getKeys()->hasMore());
    EXPECT_FALSE(store->getGroups()->hasMore());
    // Asking for write access does not help: without a key of its own the store has nothing to
    // create the group under, and the result is null, not an exception.
    EXPECT_FALSE(store->openGroup("x", kValueStoreReadWrite));
    // Writing and removing fail in different ways here: a write is refused as access denied, while
    // a removal reports that there is nothing to remove.
    EXPECT_TRUE(isAccessDenied([&] { store->setString("a", "b"); }));
    EXPECT_THROW(store->removeKey("a"), CFileNotFoundError);
    // The key made later by another store does not appear in this one.
    open("Software\\Missing", kValueStoreWrite)->setString("a", "b");
    EXPECT_EQ(store->getString("a", "d"), "d");
}

TEST_F(RegistryStore, ValuesOfAnotherKindGiveTheDefault) {
    const P<CRegistryValueStore> store = open("Software\\Kinds", kValueStoreReadWrite);
    store->setString("one", "1");  // 4 bytes: fits a DWORD, but is no DWORD
    store->setInt("dword", 5);
    store->setDouble("half", 0.5);
    store->setInt64("qword", 5);
    bool found = true;
    // The kind has to match as well as the size. The stored text is "1" and the default is true,
    // so the flag is what shows that the default was taken.
    EXPECT_TRUE(store->getBool("one", true, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getInt("one", -1), -1);
    EXPECT_EQ(store->getString("dword", "d"), "d");
    EXPECT_EQ(store->getDouble("dword", 1.5), 1.5);
    EXPECT_EQ(store->getInt64("dword", 9), 9);
    EXPECT_FALSE(store->loadBinary("dword", nullptr));
    // A double is stored as eight bytes of BINARY. They fit the buffer of a 64-bit read, so only
    // the kind differs and the default comes back; the same value read as a 32-bit number below is
    // too long and raises an error instead.
    EXPECT_EQ(store->getInt64("half", 9), 9);  // BINARY of 8 bytes is no QWORD
    EXPECT_EQ(store->getDouble("qword", 1.5), 1.5);
    // A value longer than the kind's 4 bytes does not fit its buffer.
    try {
        store->getInt("half", 0);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), win32ErrorText(kErrorMoreData));
    }
    // Any non-zero DWORD is true.
    store->setInt("seven", 7);
    EXPECT_TRUE(store->getBool("seven", false));
}

TEST_F(RegistryStore, StringsOfTwoAndZeroBytes) {
    const P<CRegistryValueStore> store = open("Software\\Strings", kValueStoreReadWrite);
    // Raw values can have sizes that setString does not produce here. Two zero bytes are just a
    // terminator, so the value is an empty string and counts as found. With no bytes at all there
    // is not even a terminator, and the value is treated as missing.
    store->setRawValue("terminator", RegistryValue{kRegSz, {0, 0}});
    store->setRawValue("nothing", RegistryValue{kRegSz, {}});
    bool found = false;
    EXPECT_EQ(store->getString("terminator", "d", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getString("nothing", "d", &found), "d");
    EXPECT_FALSE(found);
}

TEST_F(RegistryStore, WriteStoreCreatesEveryMissingLevel) {
    // The store is dropped at once; constructing it is what creates the four levels A to D and the
    // Software key above them.
    open("Software\\A\\B\\C\\D", kValueStoreWrite);
    EXPECT_TRUE(registry->keyExists(RegistryRoot::kCurrentUser,
                                    {String("software"), String("a"), String("b")}));
    const P<CRegistryValueStore> a = open("Software\\A", kValueStoreRead);
    EXPECT_TRUE(a->hasGroup("B"));
    // A group name may itself be a path of several levels. A plain name is looked up only directly
    // below the key, so C, which sits under B, is not found from A.
    EXPECT_TRUE(a->hasGroup("b\\c\\d"));
    EXPECT_FALSE(a->hasGroup("C"));
    EXPECT_TRUE(a->openGroup("b", kValueStoreRead));
    EXPECT_FALSE(a->openGroup("missing", kValueStoreRead));
    // The group gets the mode passed to openGroup, not that of its parent: a was opened for
    // reading only, yet a new group can be created through it.
    const P<IValueStore> created = a->openGroup("New", kValueStoreReadWrite);
    ASSERT_TRUE(created);
    EXPECT_TRUE(a->hasGroup("new"));
}

TEST_F(RegistryStore, GroupRemovalTakesTheWholeTree) {
    const P<CRegistryValueStore> root = open("Software\\Tree", kValueStoreReadWrite);
    open("Software\\Tree\\A\\B\\C", kValueStoreWrite)->setString("deep", "x");
    open("Software\\Tree\\A", kValueStoreWrite)->setInt("n", 1);
    open("Software\\Tree\\Keep", kValueStoreWrite)->setInt("n", 2);
    // This store is opened before the removal and kept, to see what a store does once its key is
    // gone: its reads then give the default.
    const P<IValueStore> a = root->openGroup("A", kValueStoreReadWrite);
    EXPECT_EQ(texts(root->getGroups()), (std::vector<std::string>{"A", "Keep"}));

    root->removeGroup("a");
    EXPECT_FALSE(root->hasGroup("A"));
    EXPECT_EQ(texts(root->getGroups()), (std::vector<std::string>{"Keep"}));
    EXPECT_FALSE(open("Software\\Tree\\A\\B\\C", kValueStoreRead)->getKey());
    EXPECT_EQ(a->getInt("n", -1), -1);
    EXPECT_EQ(open("Software\\Tree\\Keep", kValueStoreRead)->getInt("n", 0), 2);
    // Nothing of the removed tree is left in the file.
    const P<CRegistry> reopened = newObject<CRegistry>(userFile, "");
    // One name is left below Tree, the Keep group; A with its nested levels must be gone from the
    // file and not just hidden in the first registry.
    EXPECT_TRUE(
        reopened->subkeyNames(RegistryRoot::kCurrentUser, {String("Software"), String("Tree")})
            .size() == 1);

    EXPECT_THROW(root->removeGroup("A"), CFileNotFoundError);
    EXPECT_THROW(root->removeKey("missing"), CFileNotFoundError);
    root->setString("v", "1");
    // Removal ignores case as lookup does: the value was written as "v".
    root->removeKey("V");
    EXPECT_FALSE(root->hasKey("v"));
}

TEST_F(RegistryStore, AccessModeActsLikeTheRightsOfAHandle) {
    open("Software\\Rights", kValueStoreWrite)->setString("a", "b");
    const P<CRegistryValueStore> reader = open("Software\\Rights", kValueStoreRead);
    EXPECT_TRUE(isAccessDenied([&] { reader->setString("a", "c"); }));
    EXPECT_TRUE(isAccessDenied([&] { reader->removeKey("a"); }));
    EXPECT_EQ(reader->getString("a", ""), "b");
    const P<CRegistryValueStore> writer = open("Software\\Rights", kValueStoreWrite);
    // Write access does not include reading. The getters throw, but hasKey only answers false,
    // although the value exists, so false from a write-only store does not prove that a name is
    // free.
    EXPECT_TRUE(isAccessDenied([&] { writer->getString("a", ""); }));
    EXPECT_TRUE(isAccessDenied([&] { writer->getKeys(); }));
    EXPECT_FALSE(writer->hasKey("a"));
    EXPECT_EQ(writer->getAccessMode(), kValueStoreWrite);
}

TEST_F(RegistryStore, NamesNeverBecomeStatements) {
    const P<CRegistryValueStore> store =
        open("Software\\'; DROP TABLE registry_keys; --", kValueStoreReadWrite);
    const String hostile("x'); DELETE FROM registry_values; --");
    store->setString(hostile, "kept");
    store->setString("\"quoted\" % _", "also");
    EXPECT_EQ(store->getString(hostile, ""), "kept");
    EXPECT_EQ(store->getString("\"QUOTED\" % _", ""), "also");
    EXPECT_FALSE(store->hasKey("\"quoted\" x _"));  // % and _ are no wildcards
    EXPECT_TRUE(open("Software", kValueStoreRead)->hasGroup("'; DROP TABLE registry_keys; --"));
}

TEST_F(RegistryStore, AssignToAnotherRegistryStoreKeepsKindsAndTree) {
    const P<CRegistryValueStore> source = open("Software\\From", kValueStoreReadWrite);
    source->setString("s", "text");
    source->setInt("i", -3);
    // 2^40 needs more than 32 bits, so a copy that narrowed the number on the way would be
    // noticed.
    source->setInt64("q", INT64_C(1) << 40);
    const std::uint8_t bytes[] = {9, 8, 7};
    source->storeBinary("b", bytes, 3);
    source->setRawValue("path", stringValueForTest());
    // The getters of the store do not tell this kind from a plain DWORD, so the raw value is
    // queried after the copy to see that the type survived.
    source->setRawValue("be", RegistryValue{kRegDwordBigEndian, {0x00, 0x00, 0x01, 0x02}});
    open("Software\\From\\G\\H", kValueStoreWrite)->setString("deep", "d");

    const P<CRegistryValueStore> target = open("Software\\To", kValueStoreReadWrite);
    source->assignTo(*target);

    EXPECT_EQ(target->getString("s", ""), "text");
    EXPECT_EQ(target->getInt("i", 0), -3);
    EXPECT_EQ(target->getInt64("q", 0), INT64_C(1) << 40);
    const P<IMemoryBlock> blob = target->loadBinary("b", nullptr);
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->getSize(), 3);
    const auto path = registry->queryValue(RegistryRoot::kCurrentUser,
                                           {String("Software"), String("To")}, "path");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->type, kRegExpandSz);
    // The bytes are compared too, so %HOME% must be copied as written and not expanded.
    EXPECT_EQ(path->data, stringValueForTest().data);
    const auto be =
        registry->queryValue(RegistryRoot::kCurrentUser, {String("Software"), String("To")}, "be");
    ASSERT_TRUE(be);
    EXPECT_EQ(be->type, kRegDwordBigEndian);
    EXPECT_EQ(open("Software\\To\\G\\H", kValueStoreRead)->getString("deep", ""), "d");
}

TEST_F(RegistryStore, AssignToAnotherKindOfStoreCopiesTextsAndNumbers) {
    const P<CRegistryValueStore> source = open("Software\\From", kValueStoreReadWrite);
    source->setString("s", "text");
    source->setBool("flag", true);
    source->setRawValue("path", stringValueForTest());
    // The most significant byte comes first, so these bytes mean 0x0102, or 258. The target has no
    // such kind and must receive the number, not the byte order.
    source->setRawValue("be", RegistryValue{kRegDwordBigEndian, {0x00, 0x00, 0x01, 0x02}});
    open("Software\\From\\G", kValueStoreWrite)->setInt64("n", 5);

    const P<CXmlValueStore> target = newObject<CXmlValueStore>();
    source->assignTo(*target);
    EXPECT_EQ(target->getString("s", ""), "text");
    // A bool is kept in the registry as a DWORD, so a target of another kind receives the number
    // 1.
    EXPECT_EQ(target->getInt("flag", 0), 1);
    EXPECT_EQ(target->getString("path", ""), "%HOME%\\bin");
    EXPECT_EQ(target->getInt("be", 0), 0x0102);
    const P<IValueStore> group = target->openGroup("G", kValueStoreRead);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getInt64("n", 0), 5);
}

TEST_F(RegistryStore, BaseKeyNamesAreExact) {
    for (const char* name :
         {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_USERS"}) {
        EXPECT_NO_THROW(registryRootKey(name, registry)) << name;
    }
    // Unlike the names of keys and values, the names of the roots must match in case, and the
    // short form HKCU is not accepted. The error repeats the name as it was given, even when it is
    // empty.
    for (const char* name : {"hkey_current_user", "HKCU", ""}) {
        try {
            registryRootKey(name, registry);
            ADD_FAILURE() << name;
        } catch (const CError& error) {
            EXPECT_EQ(error.getMessage(), String("Unknown registry base key: ") + name);
        }
    }
}

TEST_F(RegistryStore, FactoryTurnsRegistryURIsIntoStores) {
    const P<CRegistryValueStoreFactory> factory = newObject<CRegistryValueStoreFactory>(registry);
    const auto make = [&](const char* uri, std::int32_t mode) {
        return factory->createValueStore(newObject<CURI>(String(uri)), mode);
    };
    // Each slash starts a new key level and %20 is decoded, so the path becomes Software, A B and
    // C, as the store opened below confirms.
    const P<IValueStore> store =
        make("registry:HKEY_CURRENT_USER/Software/A%20B/C", kValueStoreReadWrite);
    ASSERT_TRUE(store);
    store->setInt("n", 1);
    EXPECT_EQ(open("Software\\A B\\C", kValueStoreRead)->getInt("n", 0), 1);
    const P<IValueStore> users = make("registry:HKEY_USERS", kValueStoreReadWrite);
    ASSERT_TRUE(users);
    // The factory returns the general interface; the cast is needed to get at the key, whose path
    // is empty when the URI names only a root.
    const auto* usersStore = dynamic_cast<CRegistryValueStore*>(users.get());
    ASSERT_NE(usersStore, nullptr);
    EXPECT_EQ(usersStore->getKey()->root, RegistryRoot::kUsers);
    EXPECT_TRUE(usersStore->getKey()->path.empty());
    // A URI of another scheme gives null, so a caller can try a different factory. A registry URI
    // with an unknown root is an error and throws.
    EXPECT_FALSE(make("file:///tmp/settings.xml", kValueStoreRead));
    EXPECT_THROW(make("registry:HKCU/Software", kValueStoreRead), CError);
}

TEST_F(RegistryStore, MachineRootsReadTheMachineFileAndWriteTheUserFile) {
    // The fixture's registry was opened before the machine file existed. It is dropped here and
    // opened again once the file is filled and the registry that wrote it has gone out of scope.
    registry = nullptr;
    {
        // An administrator's machine-wide file.
        const P<CRegistry> machine = newObject<CRegistry>(machineFile, "");
        machine->setValue(RegistryRoot::kLocalMachine, {String("Software"), String("Vendor")},
                          "Edition", RegistryValue{kRegDword, {2, 0, 0, 0}});
        machine->setValue(RegistryRoot::kCurrentUser, {String("Software")}, "NotForUsers",
                          RegistryValue{kRegDword, {1, 0, 0, 0}});
    }
    registry = newObject<CRegistry>(userFile, machineFile);
    const P<CRegistryValueStore> vendor =
        open("Software\\Vendor", kValueStoreReadWrite, RegistryRoot::kLocalMachine);
    EXPECT_EQ(vendor->getInt("edition", 0), 2);
    // The write lands in the user file and covers the machine's value of 2. Reading gives 3, and
    // the merged list shows the name Edition once.
    vendor->setInt("Edition", 3);
    vendor->setString("Own", "x");
    EXPECT_EQ(vendor->getInt("Edition", 0), 3);
    EXPECT_EQ(texts(vendor->getKeys()), (std::vector<std::string>{"Edition", "Own"}));
    // The user's copy goes, the machine's value shows again; the machine's cannot go.
    vendor->removeKey("Edition");
    EXPECT_EQ(vendor->getInt("Edition", 0), 2);
    // Only the machine's value is left now. It can be read but not removed from here, so a second
    // removal is refused instead of being reported as a missing value.
    EXPECT_TRUE(isAccessDenied([&] { vendor->removeKey("Edition"); }));
    EXPECT_TRUE(isAccessDenied([&] {
        open("Software", kValueStoreReadWrite, RegistryRoot::kLocalMachine)->removeGroup("Vendor");
    }));
    // The machine file is unchanged and the user roots do not see it.
    const P<CRegistry> machine = newObject<CRegistry>(machineFile, "");
    // Had Edition or Own been written through to the machine file, the count or the value would
    // show it; Own in particular would make it two names.
    EXPECT_EQ(
        machine->valueNames(RegistryRoot::kLocalMachine, {String("Software"), String("Vendor")})
            .size(),
        1u);
    EXPECT_FALSE(open("Software", kValueStoreRead)->hasKey("NotForUsers"));
}

TEST_F(RegistryStore, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValuesPerWriter = 150;
    // The release comes before the fork, since an SQLite connection must not be carried over into
    // a child process.
    registry = nullptr;  // each process opens the file on its own
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            // An exception must not leave this block: it would unwind into the child's copy of the
            // test runner. It becomes exit status 1, which the parent checks. _exit then ends the
            // child without running the fixture's destructor, which would delete the folder while
            // the other writer still uses it.
            try {
                const P<CRegistry> own = newObject<CRegistry>(userFile, "");
                const P<CRegistryValueStore> store = newObject<CRegistryValueStore>(
                    RegistryKey{own, RegistryRoot::kCurrentUser, {}}, String("Software\\Shared"),
                    kValueStoreReadWrite);
                for (int i = 0; i < kValuesPerWriter; ++i) {
                    store->setInt(String::fromInt(writer) + "-" + String::fromInt(i), i);
                    // Both also write the same names and groups.
                    store->setInt("last", i);
                    // Each of the ten groups is opened by both writers, so creating a group that
                    // the other process has just made must succeed.
                    store->openGroup(String("G") + String::fromInt(i % 10), kValueStoreReadWrite)
                        ->setInt(String::fromInt(writer), i);
                }
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    registry = newObject<CRegistry>(userFile, "");
    const P<CRegistryValueStore> store = open("Software\\Shared", kValueStoreRead);
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < kValuesPerWriter; ++i) {
            EXPECT_EQ(store->getInt(String::fromInt(writer) + "-" + String::fromInt(i), -1), i);
        }
    }
    // 150 values of its own from each writer plus the shared name "last" make 301.
    EXPECT_EQ(texts(store->getKeys()).size(), 2u * kValuesPerWriter + 1);
    EXPECT_EQ(texts(store->getGroups()).size(), 10u);
    // Each writer sets "last" in rising order, so whichever of them writes at the very end leaves
    // 149.
    EXPECT_EQ(store->getInt("last", -1), kValuesPerWriter - 1);
}

// A second registry of the same file in the process, then an outside reader (the sqlite3 tool):
// the first registry still keeps what it writes afterwards.
TEST_F(RegistryStore, AnOutsideReaderAfterASecondOpeningLosesNothing) {
    if (::system("command -v sqlite3 > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the sqlite3 tool is missing";
    }
    const P<CRegistryValueStore> store = open("Software\\Kept", kValueStoreReadWrite);
    store->setInt("before", 1);
    // This second registry stays alive until the end of the test, so the file is open twice in
    // this process while the outside tool reads it.
    const P<CRegistry> second = newObject<CRegistry>(userFile, "");
    const std::string query =
        "sqlite3 '" + userFile + "' 'SELECT count(*) FROM registry_values;' > /dev/null 2>&1";
    // The query is there for its effect on the file; its output is thrown away, and the status
    // only shows that the tool could read the table.
    ASSERT_EQ(::system(query.c_str()), 0);
    store->setInt("after", 2);
    EXPECT_EQ(store->getInt("before", -1), 1);
    EXPECT_EQ(store->getInt("after", -1), 2);
    // Opened anew, the file has both.
    registry = nullptr;
    registry = newObject<CRegistry>(userFile, "");
    const P<CRegistryValueStore> reopened = open("Software\\Kept", kValueStoreRead);
    EXPECT_EQ(reopened->getInt("before", -1), 1);
    EXPECT_EQ(reopened->getInt("after", -1), 2);
}

TEST_F(RegistryStore, LoadAndStoreAreNotOffered) {
    const P<CRegistryValueStore> store = open("Software", kValueStoreRead);
    EXPECT_THROW(store->load(nullptr), CMethodNotImplementedError);
    EXPECT_THROW(store->store(nullptr), CMethodNotImplementedError);
    // Values are written as they are set, so these two have nothing to report and must simply not
    // throw, even on a read-only store.
    EXPECT_NO_THROW(store->flush());
    EXPECT_NO_THROW(store->reload());
}

}  // namespace
}  // namespace vanto::win32
