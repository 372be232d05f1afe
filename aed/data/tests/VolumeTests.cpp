// The autorun project's volume items and the producer factory the module installs.
#include <gtest/gtest.h>

#include <memory>

#include "aed/data/Project.h"
#include "aed/data/VolumeProducer.h"
#include "vanto/core/Exception.h"

namespace {

using aed::data::CProject;
using aed::data::CVolumeFile;
using aed::data::CVolumeFolder;

TEST(AutorunVolume, OnlyAFolderIsTakenAsOne) {
    CVolumeFolder root{wxString(), wxString()};
    auto menu = std::make_shared<CVolumeFolder>("menu", "/work/menu");
    menu->add(std::make_shared<CVolumeFile>("index.html", "/work/menu/index.html", 120));
    root.add(menu);
    root.add(std::make_shared<CVolumeFile>("autorun.inf", "/work/autorun.inf", 40));
    ASSERT_EQ(root.getCount(), 2u);
    EXPECT_EQ(aed::data::folderOf(root.getItem(0)).getItem(0).getFilePath(),
              "/work/menu/index.html");
    EXPECT_THROW(aed::data::folderOf(root.getItem(1)), vanto::CCastError);
}

TEST(AutorunProject, FormatsOutsideTheKnownOnesAreTheSimpleOne) {
    CProject project;
    EXPECT_EQ(project.getFormat(), CProject::kFormatSimple);
    for (const int format : {0, 1, 3, 4}) {
        project.setFormat(format);
        EXPECT_EQ(project.getFormat(), format);
    }
    for (const int format : {-1, 5, 99}) {
        project.setFormat(format);
        EXPECT_EQ(project.getFormat(), CProject::kFormatSimple) << format;
    }
}

class CNamingProducer : public aed::data::IVolumeProducer {
public:
    explicit CNamingProducer(wxString name) : m_name(std::move(name)) {}
    std::shared_ptr<CVolumeFolder> produce(CProject&) override {
        auto folder = std::make_shared<CVolumeFolder>(wxString(), wxString());
        folder->add(std::make_shared<CVolumeFile>(m_name, "/work/" + m_name, 1));
        return folder;
    }

private:
    wxString m_name;
};

TEST(AutorunProducer, TheInstalledFactoryMakesTheFormatsProducer) {
    CProject project;
    EXPECT_EQ(aed::data::createVolumeProducer(project, "/p/", "/r/", "", "autorun.exe", 0, ""),
              nullptr);
    aed::data::SProducerArgs seen;
    aed::data::setVolumeProducerFactory(
        [&seen](
            const CProject& of,
            const aed::data::SProducerArgs& args) -> std::unique_ptr<aed::data::IVolumeProducer> {
            seen = args;
            return std::make_unique<CNamingProducer>(
                of.getFormat() == CProject::kFormatSimple ? "gadget.html" : args.playerName);
        });
    project.setFormat(CProject::kFormatAutorun);
    const auto producer =
        aed::data::createVolumeProducer(project, "/p/", "/r/", "", "autorun.exe", 0, "");
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(producer->produce(project)->getItem(0).getName(), "autorun.exe");
    EXPECT_EQ(seen.programFolder, "/p/");
    EXPECT_EQ(seen.resourceFolder, "/r/");
    aed::data::setVolumeProducerFactory({});
    EXPECT_EQ(aed::data::createVolumeProducer(project, "/p/", "/r/", "", "autorun.exe", 0, ""),
              nullptr);
}

}  // namespace
