#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"
#include "vanto/data/ProcessManager.h"

namespace vanto {
namespace {

P<IURI> uri(const char* text) {
    P<IURI> result;
    return newURIFromString(result, String(text));
}

// A process that only remembers what it was started with.
class CFakeProcess : public CObject, public IProcess {
public:
    CFakeProcess(std::string factory, std::string arguments, IURI* workingFolder, IBase* extra,
                 std::int32_t priority)
        : factory(std::move(factory)),
          arguments(std::move(arguments)),
          workingFolder(workingFolder),
          extra(extra),
          priority(priority) {}

    std::int32_t getProcessId() override { return 1; }
    bool hasExited() override { return false; }
    std::int32_t getExitCode() override { return -1; }
    std::uint32_t terminate(std::int32_t) override { return kWaitEnded; }
    bool setPriority(std::int32_t) override { return true; }
    std::int32_t getPriority() override { return priority; }

    const std::string factory;
    const std::string arguments;
    IURI* const workingFolder;
    IBase* const extra;
    const std::int32_t priority;
};

// Starts fake processes for programs of one scheme; can be made to fail or to act meanwhile.
class CFakeProcessFactory : public CObject, public IProcessFactory {
public:
    CFakeProcessFactory(const char* name, const char* scheme) : m_name(name), m_scheme(scheme) {}

    std::function<void()> whileAsked;
    bool fail = false;
    int asked = 0;

    P<IProcess> tryCreateProcess(const P<IURI>& program, const String& arguments,
                                 PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                 std::int32_t priority) override {
        ++asked;
        if (whileAsked) {
            whileAsked();
        }
        if (!program->isScheme(String(m_scheme))) {
            return nullptr;
        }
        if (fail) {
            throw CError(String("cannot start"));
        }
        return newObject<CFakeProcess>(m_name, arguments.toStdString(), workingFolder.get(),
                                       extra.get(), priority);
    }
    P<IProcess> createProcess(const P<IURI>& program, const String& arguments,
                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                              std::int32_t priority) override {
        P<IProcess> process = tryCreateProcess(program, arguments, workingFolder, extra, priority);
        if (!process) {
            throw CURITypeNotSupportedError(program.get());
        }
        return process;
    }

private:
    std::string m_name;
    const char* m_scheme;
};

std::string startedBy(const P<IProcess>& process) {
    return process ? dynamic_cast<CFakeProcess&>(*process).factory : std::string("<none>");
}

P<IProcess> start(IProcessFactory& factory, const char* program) {
    return factory.tryCreateProcess(uri(program), String("a b"), PFrail<IURI>(), PFrail<IBase>(),
                                    0);
}

TEST(ProcessManager, AsksTheFactoriesFromTheOldestToTheNewest) {
    const P<CProcessManager> manager = newObject<CProcessManager>();
    EXPECT_EQ(start(*manager, "file:///bin/true"), nullptr) << "no factory registered";

    const P<CFakeProcessFactory> files = newObject<CFakeProcessFactory>("files", "file");
    const P<CFakeProcessFactory> other = newObject<CFakeProcessFactory>("other", "file");
    const P<CFakeProcessFactory> web = newObject<CFakeProcessFactory>("web", "http");
    manager->addProcessFactory(files.get());
    manager->addProcessFactory(other.get());
    manager->addProcessFactory(web.get());

    EXPECT_EQ(startedBy(start(*manager, "file:///bin/true")), "files");
    EXPECT_EQ(other->asked, 0) << "the search ends at the first process";
    EXPECT_EQ(startedBy(start(*manager, "http://host/x")), "web");
    EXPECT_EQ(startedBy(start(*manager, "ftp://host/x")), "<none>");

    manager->removeProcessFactory(files.get());
    EXPECT_EQ(startedBy(start(*manager, "file:///bin/true")), "other");
    manager->removeProcessFactory(files.get());  // not registered any more: nothing happens
    EXPECT_EQ(startedBy(start(*manager, "file:///bin/true")), "other");
}

TEST(ProcessManager, PassesEveryArgumentThrough) {
    const P<CProcessManager> manager = newObject<CProcessManager>();
    const P<CFakeProcessFactory> factory = newObject<CFakeProcessFactory>("f", "file");
    manager->addProcessFactory(factory.get());
    const P<IURI> folder = uri("file:///tmp/");
    const P<IURI> extra = uri("x:y");
    const P<IProcess> process = manager->createProcess(
        uri("file:///bin/echo"), String("\"one two\" three"), PFrail<IURI>(folder, false),
        PFrail<IBase>(extra.get(), true), IProcess::kPriorityHigh);
    auto& fake = dynamic_cast<CFakeProcess&>(*process);
    EXPECT_EQ(fake.arguments, "\"one two\" three");
    EXPECT_EQ(fake.workingFolder, folder.get());
    EXPECT_EQ(fake.extra, static_cast<IBase*>(extra.get()));
    EXPECT_EQ(fake.priority, IProcess::kPriorityHigh);
}

TEST(ProcessManager, CreateRaisesWhenNoFactoryStartsTheProgram) {
    const P<CProcessManager> manager = newObject<CProcessManager>();
    const P<CFakeProcessFactory> factory = newObject<CFakeProcessFactory>("f", "file");
    manager->addProcessFactory(factory.get());
    try {
        manager->createProcess(uri("mailto:someone@example.org"), String(null), PFrail<IURI>(),
                               PFrail<IBase>(), 0);
        ADD_FAILURE() << "no error";
    } catch (const CURITypeNotSupportedError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("mailto:someone@example.org"),
                  std::string::npos)
            << error.getMessage();
    }
}

TEST(ProcessManager, AFactoryErrorPassesAndReleasesTheLock) {
    const P<CProcessManager> manager = newObject<CProcessManager>();
    const P<CFakeProcessFactory> factory = newObject<CFakeProcessFactory>("f", "file");
    factory->fail = true;
    manager->addProcessFactory(factory.get());
    EXPECT_THROW(start(*manager, "file:///bin/true"), CError);
    // Another thread can use the manager at once.
    auto other = std::async(std::launch::async, [&manager] {
        manager->removeProcessFactory(nullptr);
        return true;
    });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(other.get());
}

TEST(ProcessManager, AFactoryMayChangeTheRegistrationsWhileItIsAsked) {
    const P<CProcessManager> manager = newObject<CProcessManager>();
    const P<CFakeProcessFactory> first = newObject<CFakeProcessFactory>("first", "http");
    const P<CFakeProcessFactory> second = newObject<CFakeProcessFactory>("second", "file");
    manager->addProcessFactory(first.get());
    manager->addProcessFactory(second.get());
    first->whileAsked = [&] {
        manager->removeProcessFactory(first.get());
        manager->removeProcessFactory(second.get());
    };
    EXPECT_EQ(startedBy(start(*manager, "file:///bin/true")), "second");
    EXPECT_EQ(startedBy(start(*manager, "file:///bin/true")), "<none>");
}

TEST(ProcessManager, TheProcessWideManagerIsOne) {
    const P<IProcessManager> manager = globalObject<IProcessManager>();
    EXPECT_NE(dynamic_cast<CProcessManager*>(manager.get()), nullptr);
    EXPECT_EQ(manager.get(), globalObject<IProcessManager>().get());
}

}  // namespace
}  // namespace vanto
