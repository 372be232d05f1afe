/*
 * Tests the system information object with a scripted display source and with the real process
 * list. The object reads the monitors through the source when first asked and keeps them until
 * setDisplaySource is called. The source therefore doubles as a recorder: its read count shows
 * when the kept list was used, and its message list shows what the user would have seen. The
 * process test looks at the running machine, so it checks relations between processes and not
 * fixed values.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/ProcessInformation.h"
#include "vanto/win32/SystemInformation.h"

namespace vanto::win32 {
namespace {

// A screen made up by the test; it records the messages it is asked to show.
class CFakeDisplaySource : public CObject, public IDisplaySource {
public:
    std::vector<MonitorRecord> monitors;
    bool fails = false;
    int reads = 0;
    std::vector<std::string> shown;

    // The records are handed over even when the read fails, so the caller has to go by the return
    // value and not by whether records arrived.
    bool readMonitors(std::vector<MonitorRecord>& out) override {
        ++reads;
        out = monitors;
        return !fails;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = 0;
        y = 0;
        width = 1024;
        height = 740;
    }
    void showInformation(std::uint64_t ownerWindow, const String& caption,
                         const String& text) override {
        // Owner, caption and text are joined into one string, as in "7|caption|text", so that one
        // comparison checks all three.
        shown.push_back(std::to_string(ownerWindow) + "|" + caption.toStdString() + "|" +
                        text.toStdString());
    }
};

class SystemInformationTest : public ::testing::Test {
protected:
    P<CFakeDisplaySource> source = newObject<CFakeDisplaySource>();
    // Members are initialised in the order they are declared, so source has to stay above info,
    // whose constructor takes it.
    P<CSystemInformation> info = newObject<CSystemInformation>(source);
};

TEST_F(SystemInformationTest, ChecksTheFirstMonitorAtItsDpi) {
    const std::string caption = "Screen resolution not supported";
    const std::string suffix =
        " DPI. To avoid graphical problems please switch to a higher "
        "resolution.";
    // Minimums are given in pixels at 96 DPI and scaled to the monitor before the comparison: at
    // 144 DPI, 600 x 500 becomes 900 x 750, which still fits 1024 x 768. A value of -1 leaves that
    // direction out of the check and the message, while 0 is always met but still named. The row
    // with 1024 x 768 passes although the work area is only 740 high, so the full monitor size
    // counts.
    const struct {
        std::int32_t dpi;
        std::int32_t minWidth;
        std::int32_t minHeight;
        bool result;
        std::string message;  // empty: none
    } cases[] = {
        {96, 0, 0, true, ""},
        {96, 1024, 768, true, ""},
        {96, 1280, 800, false,
         "App is designed for a minimum screen resolution of 1280 x 800 at a scaling of 96" +
             suffix},
        {96, -1, 800, false,
         "App is designed for a minimum vertical screen resolution of 800 pixels at a scaling "
         "of 96" +
             suffix},
        {96, 1280, -1, false,
         "App is designed for a minimum horizontal screen resolution of 1280 pixels at a "
         "scaling of 96" +
             suffix},
        {96, -1, 700, true, ""},
        {144, 0, 800, false,  // 800 pixels at 96 DPI are 1200 at 144
         "App is designed for a minimum screen resolution of 0 x 1200 at a scaling of 144" +
             suffix},
        {144, 600, 500, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + ": " + std::to_string(c.minWidth) + " x " +
                     std::to_string(c.minHeight));
        source->monitors = {{0, 0, 1024, 768, 32, c.dpi}};
        source->shown.clear();
        // Setting the source again drops the monitors kept from the previous case. Without this
        // the new DPI would go unseen.
        info->setDisplaySource(source);
        EXPECT_EQ(info->checkMinimumResolution(c.minWidth, c.minHeight, String("App"), true, 7),
                  c.result);
        if (c.message.empty()) {
            EXPECT_TRUE(source->shown.empty());
        } else {
            EXPECT_EQ(source->shown, std::vector<std::string>{"7|" + caption + "|" + c.message});
        }
        source->shown.clear();
        // With the fourth argument false nothing may be shown, also in the cases where the
        // resolution is too low.
        info->checkMinimumResolution(c.minWidth, c.minHeight, String("App"), false, 7);
        EXPECT_TRUE(source->shown.empty());
    }
}

TEST_F(SystemInformationTest, ThePrimaryMonitorHoldsTheOrigin) {
    // The first monitor covers x from -1920 to -1 and so misses the point 0,0. The second one
    // contains it, which makes 144 the primary DPI although its index is 1.
    source->monitors = {{-1920, 0, 1920, 1080, 32, 120}, {0, 0, 2560, 1440, 24, 144}};
    EXPECT_EQ(info->getMonitorCount(), 2);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 144);
    EXPECT_EQ(info->getMonitorColorDepth(1), 24);
    std::int32_t x, y, width, height;
    info->getMonitorRect(0, x, y, width, height);
    EXPECT_EQ((std::vector<std::int32_t>{x, y, width, height}),
              (std::vector<std::int32_t>{-1920, 0, 1920, 1080}));
    EXPECT_EQ(source->reads, 1);  // read once and kept

    source->monitors = {{100, 100, 800, 600, 32, 96}, {900, 100, 800, 600, 32, 192}};
    info->setDisplaySource(source);
    EXPECT_EQ(info->getPrimaryMonitorDpi(), 96);  // none holds the origin: the first
    // Two monitors give the valid indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(info->getMonitorDpi(2), CInvalidArgError);
    EXPECT_THROW(info->getMonitorDpi(-1), CInvalidArgError);
}

TEST_F(SystemInformationTest, AFailedEnumerationIsAnErrorAndIsTriedAgain) {
    source->fails = true;
    try {
        info->getMonitorCount();
        ADD_FAILURE() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error while fetching monitor information");
    }
    source->fails = false;
    source->monitors = {{0, 0, 800, 600, 32, 96}};
    EXPECT_EQ(info->getMonitorCount(), 1);
    // The second read shows that the failed one was not kept as an empty list. No setDisplaySource
    // call was needed in between.
    EXPECT_EQ(source->reads, 2);
}

TEST_F(SystemInformationTest, RootProcessesHaveNoParentInTheList) {
    P<IArray> all;
    P<IArray> roots;
    info->getProcesses(all);
    info->getRootProcesses(roots);
    std::set<std::int32_t> ids;
    for (std::int32_t i = 0; i < all->getCount(); ++i) {
        ids.insert(dynamic_cast<IProcessInformation*>(all->get(i))->getProcessId());
    }
    EXPECT_TRUE(ids.contains(static_cast<std::int32_t>(::getpid())));
    ASSERT_GT(roots->getCount(), 0);
    for (std::int32_t i = 0; i < roots->getCount(); ++i) {
        const auto* process = dynamic_cast<IProcessInformation*>(roots->get(i));
        // A process with the id 0 is accepted as a root whatever its parent id says.
        EXPECT_TRUE(process->getProcessId() == 0 || !ids.contains(process->getParentProcessId()))
            << process->getProcessId();
    }
    // In a separate process namespace the parent's id can be missing from the list. This process
    // then counts as a root itself, and the check below would not hold.
    if (!ids.contains(static_cast<std::int32_t>(::getppid()))) {
        return;  // the parent lives outside this process's view
    }
    // This process's parent is listed, so this process is no root.
    for (std::int32_t i = 0; i < roots->getCount(); ++i) {
        EXPECT_NE(dynamic_cast<IProcessInformation*>(roots->get(i))->getProcessId(), ::getpid());
    }
}

}  // namespace
}  // namespace vanto::win32
