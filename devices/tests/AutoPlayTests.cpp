#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/AutoPlay.h"

namespace plinkhalt2 {
namespace {

using vanto::String;

class CAnswer : public vanto::CObject, public IAutoPlayListener {
public:
    CAnswer(std::string name, bool answer, std::vector<std::string>& asked)
        : m_name(std::move(name)), m_answer(answer), m_asked(asked) {}
    bool onAutoPlay(const String& path, std::uint32_t, const String& label,
                    std::uint32_t serialNumber) override {
        m_asked.push_back(m_name + " " + path.toStdString() + " " +
                          (label.isNull() ? "(null)" : label.toStdString()) + " " +
                          std::to_string(serialNumber));
        return m_answer;
    }

private:
    std::string m_name;
    bool m_answer;
    std::vector<std::string>& m_asked;
};

TEST(AutoPlayTest, RegistrationIsOnceAtATime) {
    vanto::P<CAutoplayController> controller = vanto::newObject<CAutoplayController>();
    EXPECT_FALSE(controller->registerHandler()) << "no handler yet";
    ASSERT_TRUE(controller->createHandler());
    EXPECT_FALSE(controller->deregisterHandler());
    EXPECT_TRUE(controller->registerHandler());
    EXPECT_FALSE(controller->registerHandler());
    EXPECT_TRUE(controller->getHandler()->isRegistered());
    EXPECT_TRUE(controller->deregisterHandler());
    EXPECT_FALSE(controller->getHandler()->isRegistered());

    // Destroying a registered controller revokes its handler.
    const vanto::P<CQueryCancelHandler> handler = controller->getHandler();
    controller->registerHandler();
    controller = nullptr;
    EXPECT_FALSE(handler->isRegistered());
}

TEST(AutoPlayTest, EveryListenerIsAskedLastAddedFirstAndOneNoCancels) {
    const vanto::P<IAutoplayController> controller = createAutoplayController();
    ASSERT_TRUE(controller->createHandler());
    CQueryCancelHandler* handler =
        static_cast<CAutoplayController*>(controller.get())->getHandler();
    EXPECT_EQ(handler->allowAutoPlay(String("/media/a"), 0, String("A"), 1), kAutoPlayAllow);

    std::vector<std::string> asked;
    const auto yes = vanto::newObject<CAnswer>("yes", true, asked);
    const auto no = vanto::newObject<CAnswer>("no", false, asked);
    controller->addListener(yes.get());
    controller->addOwnedListener(no.get());
    EXPECT_EQ(handler->allowAutoPlay(String("/media/a"), 0, String(vanto::null), 77),
              kAutoPlayCancel);
    EXPECT_EQ(asked, (std::vector<std::string>{"no /media/a (null) 77", "yes /media/a (null) 77"}));

    controller->removeListener(no.get());
    asked.clear();
    EXPECT_EQ(handler->allowAutoPlay(String("/media/b"), 0, String("B"), 2), kAutoPlayAllow);
    EXPECT_EQ(asked, (std::vector<std::string>{"yes /media/b B 2"}));
    controller->removeListener(yes.get());
}

}  // namespace
}  // namespace plinkhalt2
