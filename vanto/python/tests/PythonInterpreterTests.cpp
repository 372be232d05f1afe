/*
 * Runs real scripts through the interpreter and compares what comes back. A probe module is
 * written to a scratch folder, put on sys.path and imported; call reaches it through testModule,
 * which in turn starts Python through interpreter, so a test can run alone or after others.
 * Python, the probe module and the scratch folder are shared by the whole process. Tests that need
 * a Python not yet started therefore run their steps in a child process and report through its
 * exit code.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/python/PyObjectVariant.h"
#include "vanto/python/PythonError.h"
#include "vanto/python/PythonInterpreter.h"

namespace {

using vanto::P;
using vanto::String;
using vanto::python::CPyObjectVariant;
using vanto::python::CPythonError;
using vanto::python::IPythonInterpreter;

// A test module of its own in a scratch folder below TMPDIR.
const char* const kModule = R"(
def echo(*args):
    return args

def kinds(*args):
    return [type(a).__name__ for a in args]

def hits():
    return [{"artist": "Åsa", "title": "Blå", "year": 1999}, None, {"n": None}]

def scalars():
    return (True, False, 2.5, 7, -2147483648, 2147483648, -9007199254740993,
            2 ** 70, b"caf\xc3\xa9", "naïve", None)

def keyed():
    return {1: "one", (2, 3): "pair"}

def fails():
    raise ValueError("broken on purpose")

def describe(value):
    return repr(value)

def sleepy(n):
    import time
    total = 0
    for i in range(n):
        total += i
        time.sleep(0.001)
    return total

class Thing:
    def name(self, prefix):
        return prefix + "thing"

def make():
    return Thing()
)";

// The process's scratch folder, removed when the test program ends (not by a child that
// ends before it).
const std::filesystem::path& scratch() {
    struct SFolder {
        // A forked child inherits this object with its parent's process id, which no longer
        // matches its own at the end.
        pid_t owner = ::getpid();
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tw-python-" + std::to_string(owner));
        SFolder() { std::filesystem::create_directories(path); }
        ~SFolder() {
            if (::getpid() == owner) {
                // With an error code remove_all reports a failed removal there instead of throwing
                // out of the destructor.
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        }
    };
    static const SFolder folder;
    return folder.path;
}

P<vanto::IURI> folderUri(const std::filesystem::path& folder) {
    return vanto::uriOfNativePath(String::fromUTF8Bytes(folder.string() + "/"));
}

IPythonInterpreter& interpreter() {
    const P<IPythonInterpreter>& python = vanto::globalObject<IPythonInterpreter>();
    // Runs at each use, but only the first call in the process starts Python.
    python->initialize(*vanto::python::linkedPythonHome());
    return *python;
}

// The test module, imported once per process from its own folder.
P<vanto::IVariant> testModule() {
    // Stays null when the import throws, so the next call tries again. The check has no lock: the
    // first call must be over before several threads come here.
    static P<vanto::IVariant> module;
    if (!module) {
        const std::filesystem::path folder = scratch() / "modules";
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the import reads it.
        std::ofstream(folder / "tw_python_probe.py") << kModule;
        interpreter().addSystemPath(*folderUri(folder));
        module = interpreter().importModule(u"tw_python_probe");
    }
    return module;
}

// Left out, args is null and the function is called without arguments.
P<vanto::IVariant> call(const char16_t* name, const P<vanto::CVariantArray>& args = nullptr) {
    return interpreter().callFunction(testModule().get(), name, args.get());
}

// Answers "title: message" for a vanto exception, so one comparison covers both the kind and the
// text. Other exceptions pass through and fail the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vanto::CException& error) {
        return error.getTitle().toStdString() + ": " + error.getMessage().toStdString();
    }
    return "no error";
}

P<vanto::CVariantArray> arrayOf(std::initializer_list<P<vanto::IVariant>> values) {
    const auto array = vanto::newObject<vanto::CVariantArray>();
    for (const auto& value : values) {
        array->add(value.get());
    }
    return array;
}

TEST(PythonInterpreter, VariantsReachScriptsAsTheirPythonKinds) {
    const auto map = vanto::newObject<vanto::CVariantMap>();
    map->setString(u"k", u"v");
    // An array of one element, which Python shows as the tuple (1,).
    const auto inner = arrayOf({vanto::newObject<vanto::CVariantInt32>(1)});
    const auto args = arrayOf(
        {vanto::newObject<vanto::CVariantString>(String::fromUTF8Bytes("Zoë")),
         vanto::newObject<vanto::CVariantDouble>(0.5),
         vanto::newObject<vanto::CVariantBoolean>(true), vanto::newObject<vanto::CVariantInt32>(-3),
         vanto::newObject<vanto::CVariantInt64>(1LL << 40), inner, map});
    // The script returns a list of type names; as an array its text joins them with a comma and a
    // space.
    const P<vanto::IVariant> kinds = call(u"kinds", args);
    EXPECT_EQ(kinds->toText().toStdString(), "str, float, bool, int, int, tuple, dict");

    // The arguments are wrapped in an outer array of one element, so describe gets a single tuple.
    // Passed directly, the seven values would not fit its one parameter.
    const P<vanto::IVariant> shown =
        interpreter().callFunction(testModule().get(), u"describe",
                                   arrayOf({vanto::newObject<vanto::CVariantArray>(*args)}).get());
    EXPECT_EQ(shown->toText().toStdString(),
              "('Zoë', 0.5, True, -3, 1099511627776, (1,), {'k': 'v'})");

    // A Python object travels back in as itself.
    const P<vanto::IVariant> thing = call(u"make");
    // An instance of a script class has no variant form and must come back wrapped, or the method
    // call below would have no target.
    ASSERT_NE(vanto::interfaceCast<CPyObjectVariant>(thing), nullptr);
    // The attribute found on an instance is a bound method, so only the prefix is passed: "a " and
    // "thing" give "a thing".
    const P<vanto::IVariant> name = interpreter().callFunction(
        thing.get(), u"name", arrayOf({vanto::newObject<vanto::CVariantString>(u"a ")}).get());
    EXPECT_EQ(name->toText().toStdString(), "a thing");

    // No arguments at all: an empty array calls without any.
    EXPECT_EQ(call(u"echo", vanto::newObject<vanto::CVariantArray>())->toText().toStdString(), "");
    // The null variant matches none of the kinds variantToPython knows, so the throw comes while
    // the arguments are built and echo does not run.
    EXPECT_EQ(errorOf([&] { call(u"echo", arrayOf({vanto::newObject<vanto::CVariantNull>()})); }),
              "CPythonError: could not map variant type to native python type");
}

TEST(PythonInterpreter, ResultsComeBackAsVariantsOfTheirKind) {
    const P<vanto::IVariant> values = call(u"scalars");
    auto* const array = vanto::interfaceCast<vanto::CVariantArray>(values);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getCount(), 11);
    // A null text skips the comparison, because the text of a wrapped object is an address that
    // differs from run to run.
    struct Row {
        int index;
        const std::type_info& kind;
        const char* text;
    };
    // Rows 4 and 5 stand on either side of the 32-bit range: -2147483648 is its lowest value,
    // 2147483648 one more than its highest. Row 6 is one beyond 2 to the power 53 in size, which a
    // double could not hold exactly, so a detour through floating point would show. Row 8 starts
    // as bytes and is read as UTF-8.
    const std::vector<Row> rows{
        {0, typeid(vanto::CVariantBoolean), "true"},
        {1, typeid(vanto::CVariantBoolean), "false"},
        {2, typeid(vanto::CVariantDouble), "2.5"},
        {3, typeid(vanto::CVariantInt32), "7"},
        {4, typeid(vanto::CVariantInt32), "-2147483648"},
        {5, typeid(vanto::CVariantInt64), "2147483648"},
        {6, typeid(vanto::CVariantInt64), "-9007199254740993"},
        {7, typeid(CPyObjectVariant), nullptr},  // beyond 64 bits
        {8, typeid(vanto::CVariantString), "café"},
        {9, typeid(vanto::CVariantString), "naïve"},
        {10, typeid(CPyObjectVariant), nullptr},  // None
    };
    for (const Row& row : rows) {
        const vanto::IVariant* value = array->at(row.index);
        // Stops before typeid, which throws when it is given a dereferenced null pointer.
        ASSERT_NE(value, nullptr);
        // typeid looks at the object behind the interface, so a CVariantInt64 in place of a
        // CVariantInt32 fails even though both print the same text.
        EXPECT_EQ(typeid(*value), row.kind) << row.index;
        if (row.text != nullptr) {
            EXPECT_EQ(value->toText().toStdString(), row.text) << row.index;
        }
    }

    // A list of dicts becomes an array of maps; None inside stays a Python object.
    const P<vanto::IVariant> hits = call(u"hits");
    auto* const list = vanto::interfaceCast<vanto::CVariantArray>(hits);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 3);
    // The third element is also a map, while the None between them is not, so the list keeps its
    // three positions.
    const P<vanto::CVariantMap> first = list->getMap(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(u"artist", u"").toStdString(), "Åsa");
    EXPECT_EQ(first->getString(u"title", u"").toStdString(), "Blå");
    // The year came as an int, so it is read as a variant and compared by its text.
    EXPECT_EQ(first->get(u"year")->toText().toStdString(), "1999");
    EXPECT_NE(vanto::interfaceCast<CPyObjectVariant>(list->get(1)), nullptr);
    EXPECT_NE(vanto::interfaceCast<CPyObjectVariant>(list->getMap(2)->get(u"n")), nullptr);

    // Keys that are no texts are keyed by their str().
    const P<vanto::IVariant> keyed = call(u"keyed");
    auto* const map = vanto::interfaceCast<vanto::CVariantMap>(keyed);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getString(u"1", u"").toStdString(), "one");
    // The key is exactly what Python's str() gives for the tuple, with the space after the comma.
    EXPECT_EQ(map->getString(u"(2, 3)", u"").toStdString(), "pair");

    // The object's text is its address; a clone wraps the same object.
    const P<vanto::IVariant> thing = call(u"make");
    const P<vanto::IVariant> copy = thing->clone();
    // Equal addresses show that the clone shares the object and did not copy it.
    EXPECT_EQ(copy->toText(), thing->toText());
    EXPECT_EQ(thing->toText().toStdString().find_first_not_of("0123456789abcdef"),
              std::string::npos);
}

TEST(PythonInterpreter, FailuresNameWhatFailed) {
    // Python must be up before the rows run: the last one expects initialize to return before it
    // looks at the folder.
    testModule();
    struct Row {
        std::function<void()> action;
        const char* error;
    };
    const std::vector<Row> rows{
        {[] { call(u"missing"); }, "CPythonError: could not find function: missing"},
        {[] { interpreter().importModule(u"tw_no_such_module"); },
         "CPythonError: could not import module: tw_no_such_module"},
        {[] { interpreter().callFunction(nullptr, u"echo", nullptr); },
         "CPythonError: CPythonInterpreter::callFunction: module must not be null"},
        // A second initialisation, even with a home that does not exist, changes nothing.
        {[] { interpreter().initialize(vanto::CURI(String(u"file:///no/such/home/"))); },
         "no error"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(errorOf(row.action), row.error);
    }
    // A Python exception inside the call answers the null variant.
    const P<vanto::IVariant> failed = call(u"fails");
    // The ValueError leaves no result object, hence CVariantNull. A function that returned None
    // would give a CPyObjectVariant, so the two outcomes can be told apart.
    EXPECT_NE(vanto::interfaceCast<vanto::CVariantNull>(failed), nullptr);
}

TEST(PythonInterpreter, ImportsModulesFromAZipArchiveOnThePath) {
    const std::filesystem::path folder = scratch() / "zipped";
    std::filesystem::create_directories(folder / "pkg" / "tw_zipped");
    std::ofstream(folder / "pkg" / "tw_zipped" / "__init__.py") << "";
    std::ofstream(folder / "pkg" / "tw_zipped" / "api.py")
        << "def answer():\n    return 'from the zip'\n";
    const std::string zip = (folder / "package.zip").string();
    // The change of folder makes the entries start with tw_zipped/, since Python looks for the
    // package at the root of the archive. The test needs a shell and the zip tool.
    const std::string command =
        "cd '" + (folder / "pkg").string() + "' && zip -qr '" + zip + "' tw_zipped";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // With the sources gone, only the archive can supply the module.
    std::filesystem::remove_all(folder / "pkg");
    interpreter().addSystemPath(*vanto::uriOfNativePath(String::fromUTF8Bytes(zip)));
    // The dotted name answers the inner module api, not the package, so answer is found on it
    // directly.
    const P<vanto::IVariant> module = interpreter().importModule(u"tw_zipped.api");
    EXPECT_EQ(interpreter().callFunction(module.get(), u"answer", nullptr)->toText().toStdString(),
              "from the zip");
    // Nothing was compiled next to the sources.
    EXPECT_FALSE(std::filesystem::exists(scratch() / "modules" / "__pycache__"));
}

TEST(PythonInterpreter, WorkerThreadsCallScriptsSideBySide) {
    // Imports the module on this thread first; the workers then only read the static pointer in
    // testModule.
    testModule();
    std::vector<std::thread> workers;
    // Sized before the threads start, so the elements do not move and each worker writes only its
    // own.
    std::vector<std::string> answers(4);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The index is captured by value, because the loop changes it while earlier workers run.
        workers.emplace_back([i, &answers] {
            // Adding 0 to 19 gives 190. The sleep in each round makes Python let go of its global
            // lock, yet the interpreter's own lock stays held for the whole call, so the other
            // workers wait.
            answers[i] = call(u"sleepy", arrayOf({vanto::newObject<vanto::CVariantInt32>(20)}))
                             ->toText()
                             .toStdString();
        });
    }
    // The answers may be read only after every worker has ended.
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer, "190");
    }
}

// Each of these needs a process whose Python has not started yet.
class PythonStart : public testing::Test {
protected:
    // In this style the child runs the test program anew up to the death test, instead of going on
    // from a fork that may carry a started Python and its threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PythonStart, AHomeThatIsNoFolderOrLacksTheLibraryIsRefused) {
    const std::filesystem::path empty = scratch() / "empty-home";
    std::filesystem::create_directories(empty);
    // Both calls fail before Python starts, so the second is not cut short as a repeated start.
    // The first home does not exist; the second does but is empty, so the error names the library
    // folder below it. The child turns the two checks into exit code 0 or 1.
    EXPECT_EXIT(
        {
            const auto python = vanto::newObject<vanto::python::CPythonInterpreter>();
            const std::string missing =
                errorOf([&] { python->initialize(vanto::CURI(String(u"file:///no/such/home/"))); });
            const std::string bare = errorOf([&] { python->initialize(*folderUri(empty)); });
            const bool libraryNamed =
                bare.find(empty.string() + "/lib/python3") != std::string::npos;
            std::exit(missing == "CPythonError: initialization failed: python home uri is not a "
                                 "directory" &&
                              libraryNamed
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(PythonStart, AnObjectReleasedAfterTheInterpreterEndedIsLeftAlone) {
    // The order matters: the clone is made while Python runs, the interpreter is released next,
    // and only then the clone, whose destructor must see the cleared flag. A crash there would
    // keep the child from reaching exit code 0. std::exit does not destroy locals, so module is
    // not released.
    EXPECT_EXIT(
        {
            auto python = vanto::newObject<vanto::python::CPythonInterpreter>();
            python->initialize(*vanto::python::linkedPythonHome());
            const P<vanto::IVariant> module = python->importModule(u"string");
            P<vanto::IVariant> kept = module->clone();
            python = nullptr;
            kept = nullptr;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
