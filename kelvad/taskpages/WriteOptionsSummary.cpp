/*
 * Describes the current write options twice: as text lines for the user and as an XML element for
 * the run report. Data runs one way: the application, its filter and its project are read once
 * into a facts object, and both builders work from that object alone, so they can be called with
 * facts filled by hand. The overloads that take the application gather fresh facts on each call
 * and pass them on. Without a medium or a filter the summary is empty and the report gets nothing.
 */
#include "kelvad/taskpages/WriteOptionsSummary.h"

#include <string>

#include <tinyxml.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/util/FormatHelpers.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/StringLocalizer.h"

namespace writeoptions {

namespace {

using vanto::String;

constexpr std::uint32_t kFeatureSpeedOnPage = 49;
constexpr std::int32_t kSpanningProjectType = 32;
constexpr std::int32_t kDiscTypeCDRW = 2;
// The options that a snapshot carries. One left out here would read as value 0 and default -1,
// which switchLine takes for a difference and answers with the "off" text.
constexpr std::int32_t kFactOptions[] = {kOptionSimulate,  kOptionCache,      kOptionVerify,
                                         kOptionWriteMode, kOptionWriteSpeed, kOptionFormat};

String text(const char* key, const char* english) {
    return vanto::lookupText(String(key), String(english));
}

// The text with its first "%s" or "%d" replaced by the value.
String fill(const String& format, const String& value) {
    // "%s" is looked for in the whole text first, so it wins even over a "%d" that stands before
    // it. A text with neither comes back unchanged.
    std::u16string out = format.toStdU16String();
    std::size_t at = out.find(u"%s");
    if (at == std::u16string::npos) {
        at = out.find(u"%d");
    }
    if (at != std::u16string::npos) {
        // Both markers are two characters long, hence the fixed 2: "Make %d identical copies" with
        // 3 becomes "Make 3 identical copies". A marker inside the value is not replaced in turn.
        out.replace(at, 2, value.toStdU16String());
    }
    return String(out.c_str(), static_cast<std::int32_t>(out.size()));
}

String number(std::int32_t value) {
    return String::fromUTF8Bytes(std::to_string(value));
}

// Disc-at-once exists with and without finalizing, and both forms count here; finalizes() looks at
// the other half of the mode. The two questions are thus answered independently from one option
// value.
bool isDiscAtOnce(std::int32_t writeMode) {
    return writeMode == vorx::kWriteDiscAtOnce || writeMode == vorx::kWriteDiscAtOnceFinalize;
}

bool finalizes(std::int32_t writeMode) {
    return writeMode == vorx::kWriteDiscAtOnceFinalize ||
           writeMode == vorx::kWriteTrackAtOnceFinalize;
}

// The line of an on/off option that differs from its default (none when it does not).
String switchLine(const SWriteOptionsFacts& facts, std::int32_t option, const String& on,
                  const String& off) {
    const std::int32_t value = facts.Value(option);
    // A filter without a default for the option gives -1, so a value of 0 or 1 then differs and
    // gets its line.
    if (value == facts.Default(option)) {
        return {};
    }
    return value == 1 ? on : off;
}

std::string utf8(const String& value) {
    return value.toStdString();
}

void addChild(TiXmlElement& parent, const char* name, const char* attribute,
              const std::string& value) {
    TiXmlElement child(name);
    child.SetAttribute(attribute, value.c_str());
    // InsertEndChild stores a copy of the element. The attributes therefore have to be set before
    // it, and the local child may go out of scope after it.
    parent.InsertEndChild(child);
}

void addSwitch(TiXmlElement& parent, const char* name, int enabled, int defaultValue) {
    TiXmlElement child(name);
    child.SetAttribute("enabled", enabled);
    child.SetAttribute("defaultvalue", defaultValue);
    parent.InsertEndChild(child);
}

}  // namespace

std::int32_t SWriteOptionsFacts::Value(std::int32_t option) const {
    // find() rather than the index operator, which would insert the missing key and is not
    // available on a const map.
    const auto found = values.find(option);
    return found == values.end() ? 0 : found->second;
}

std::int32_t SWriteOptionsFacts::Default(std::int32_t option) const {
    const auto found = defaults.find(option);
    // The fallback is -1 and not 0, so that "no default" stays distinct from a default of "off".
    return found == defaults.end() ? -1 : found->second;
}

SWriteOptionsFacts gatherWriteOptionsFacts(CKelvadApp& app, std::int32_t discType) {
    SWriteOptionsFacts facts;
    facts.discType = discType;
    facts.discTypeName = getDiscTypeName(discType);
    const auto provider = app.GetOptionsFilterProvider();
    const auto filter =
        vorx::Ref<vorx::IOptionsFilter>::adopt(provider ? provider->CreateFilter() : nullptr);
    // False also when there is no provider. Both descriptions test this flag before anything else,
    // so the values gathered below then go unused.
    facts.hasFilter = static_cast<bool>(filter);
    const auto& options = app.GetWriteOptions();
    for (const std::int32_t option : kFactOptions) {
        facts.values[option] = options ? options->GetInt(option) : 0;
        std::int32_t value = 0;
        // The local is reset for each option, and -1 replaces it when the filter is absent or
        // reports no default.
        facts.defaults[option] = filter && filter->GetDefaultValue(option, &value) ? value : -1;
    }
    facts.speedOnPage = app.IsFeatureEnabled(kFeatureSpeedOnPage);
    facts.projectType = app.GetProjectType();
    facts.copyCount = app.GetCopyCount();
    facts.copiesWritten = app.GetCopiesWritten();
    if (const auto& project = app.GetEngineProject()) {
        const auto finalize =
            vorx::Ref<vorx::IFinalizeSetting>::adopt(project->GetFinalizeSetting());
        // Stays false without a project or a finalize setting, which leaves the write mode to
        // decide about the finalizing line.
        facts.finalizeByProgram = finalize && finalize->IsRequiredByProgram();
    }
    // The order matters: the call is given the file name to fill, and only then is the name
    // tested. A sound action with an empty name counts as none.
    facts.playSound = app.GetSoundAfterBurn(facts.soundFile) && !facts.soundFile.isEmpty();
    facts.shutDown = app.GetShutDownAfterBurn();
    // Without a medium there is no disc type to ask about, so rewritable stays false and xSpeed 0.
    if (discType >= 0) {
        facts.rewritable = app.IsDiscTypeRewriteable(discType);
        // Read back from the snapshot, so this has to follow the loop that fills the values. Speed
        // 0 means maximum and is not converted.
        const std::int32_t speed = facts.Value(kOptionWriteSpeed);
        facts.xSpeed = speed != 0 ? app.KBSSpeedToXSpeed(discType, speed) : 0;
    }
    return facts;
}

String speedFactorText(double xSpeed) {
    const std::u16string factor = formatSpeedFactor(xSpeed);
    return String(factor.c_str(), static_cast<std::int32_t>(factor.size()));
}

String copyCountText(std::int32_t copyCount, std::int32_t copiesWritten) {
    // Example: 3 copies with 1 written give "Copy 2 of 3", the number being that of the copy in
    // progress or next.
    if (copyCount < 2) {
        return String("1");
    }
    return String::fromUTF8Bytes("Copy " + std::to_string(copiesWritten + 1) + " of " +
                                 std::to_string(copyCount));
}

// The order of the tests below is the order of the lines in the text.
String buildOptionsSummary(const SWriteOptionsFacts& facts, const ExpandFunction& expand) {
    if (facts.discType == -1 || !facts.hasFilter) {
        return {};
    }
    String summary;
    // Dropping empty lines here lets the callers pass on the result of switchLine untested.
    const auto add = [&summary](const String& line) {
        if (!line.isEmpty()) {
            summary += line;
            summary += "\n";
        }
    };
    // For texts that contain %MEDIUMTYPE%. The empty check comes first, so expand is not called
    // for a line that will not appear.
    const auto addForMedium = [&](const String& line) {
        if (!line.isEmpty()) {
            add(expand(line, facts.discType));
        }
    };
    // Speed is listed here just when the page doesn't show it itself; the copies below follow the
    // opposite condition. Speed 0 gives "Speed : maximum" with the English texts.
    if (!facts.speedOnPage) {
        const std::int32_t speed = facts.Value(kOptionWriteSpeed);
        add(fill(String("%s : "), text("CInsertAndOptionsPage.Write-Speed", "Speed")) +
            (speed != 0 ? speedFactorText(facts.xSpeed)
                        : text("CInsertAndOptionsPage.Maximum", "maximum")));
    }
    if (facts.projectType == kSpanningProjectType) {
        add(facts.folderSplittingText);
    }
    if (facts.speedOnPage && facts.copyCount > 1) {
        String copies =
            fill(text("CInsertAndOptionsPage.CopyCountDesc", "Make %d identical copies"),
                 number(facts.copyCount));
        // With 3 copies and 1 written the English texts give "Make 3 identical copies", a line
        // break and "(1 already burned)."; the full stop follows the bracket. The placeholders are
        // expanded while "%d" is still in the text, and the number goes in last.
        if (facts.copiesWritten > 0) {
            copies += "\n(";
            copies += fill(expand(text("CInsertAndOptionsPage.DiscsBurned", "%d already burned"),
                                  facts.discType),
                           number(facts.copiesWritten));
            copies += ")";
        }
        copies += ".";
        add(copies);
    }
    // Tested against 0 and not against the default: a simulation is mentioned even where it is the
    // default.
    if (facts.Value(kOptionSimulate) != 0) {
        add(text("CInsertAndOptionsPage.SimulateFirst", "Simulate write-process first."));
    }
    const std::int32_t writeMode = facts.Value(kOptionWriteMode);
    const std::int32_t writeModeDefault = facts.Default(kOptionWriteMode);
    // A mode that differs from the default in finalizing alone gives no line here: disc-at-once
    // against disc-at-once with finalizing is the same answer on both sides. That difference is
    // left to the finalizing line further down.
    if (writeMode != writeModeDefault &&
        isDiscAtOnce(writeMode) != isDiscAtOnce(writeModeDefault)) {
        addForMedium(isDiscAtOnce(writeMode) ? text("CInsertAndOptionsPage.DAOEnabled",
                                                    "Write %MEDIUMTYPE% in disc-at-once mode.")
                                             : text("CInsertAndOptionsPage.TAOEnabled",
                                                    "Write %MEDIUMTYPE% in track-at-once mode."));
    }
    addForMedium(switchLine(
        facts, kOptionVerify, text("CInsertAndOptionsPage.VerifyEnabled", "Verify %MEDIUMTYPE%."),
        text("CInsertAndOptionsPage.VerifyDisable", "Don't verify %MEDIUMTYPE%.")));
    // The cache texts carry no medium placeholder, so they bypass expand.
    add(switchLine(
        facts, kOptionCache,
        text("CInsertAndOptionsPage.CacheEnabled", "Copy contents to hard disk image first."),
        text("CInsertAndOptionsPage.CacheDisabled", "Write contents on the fly.")));
    addForMedium(switchLine(
        facts, kOptionFormat,
        text("CInsertAndOptionsPage.FormatEnabled", "Format %MEDIUMTYPE% first."),
        text("CInsertAndOptionsPage.FormatDisabled", "Format %MEDIUMTYPE% only if necessary.")));
    // A rewritable medium gets no such warning, with disc type 2 as the exception: it gets the
    // line although it is rewritable. When the program decides finalizing, the user's mode says
    // nothing about the result and the line is left out.
    if (!facts.finalizeByProgram && finalizes(writeMode) &&
        (!facts.rewritable || facts.discType == kDiscTypeCDRW)) {
        addForMedium(text("CInsertAndOptionsPage.Finalize",
                          "After recording, the %MEDIUMTYPE% can't be changed anymore."));
    }
    if (facts.playSound) {
        std::u16string folder;
        std::u16string name;
        splitPath(facts.soundFile.toStdU16String(), folder, name);
        // Just the file name is shown, in single quotes, without its folder.
        const std::u16string quoted = u"'" + name + u"'";
        add(text("CInsertAndOptionsPage.playSoundAfterFinish",
                 "%SOUNDFILE% will be played after burning is completed.")
                .replaceAll("%SOUNDFILE%",
                            String(quoted.c_str(), static_cast<std::int32_t>(quoted.size()))));
    }
    if (facts.shutDown) {
        add(text("CInsertAndOptionsPage.shutDownAfterFinish",
                 "The computer will be shut down after burning is completed."));
    }
    return summary;
}

String buildOptionsSummary(CKelvadApp& app, std::int32_t discType) {
    // The lambda holds the application by reference, which is enough because expand is used during
    // this call and not kept.
    return buildOptionsSummary(
        gatherWriteOptionsFacts(app, discType),
        [&app](const String& line, std::int32_t hint) { return app.ExpandString(line, hint); });
}

TiXmlElement buildWriteSettingsElement(const SWriteOptionsFacts& facts) {
    TiXmlElement element("writesettings");
    addChild(element, "disctype", "type", utf8(facts.discTypeName));
    const std::int32_t speed = facts.Value(kOptionWriteSpeed);
    // Speed 0 is written as a fixed word, while the summary looks its word up by key.
    addChild(element, "writespeed", "speed",
             speed == 0 ? std::string("maximum") : utf8(speedFactorText(facts.xSpeed)));
    addChild(element, "copycount", "count",
             utf8(copyCountText(facts.copyCount, facts.copiesWritten)));
    TiXmlElement simulate("simulate");
    // The raw value goes in, without a default beside it; the switches below are reduced to 1 or
    // 0.
    simulate.SetAttribute("enabled", facts.Value(kOptionSimulate));
    element.InsertEndChild(simulate);
    // Anything but 1 becomes 0. A missing default (-1) is therefore recorded as 0, the same as a
    // default of "off".
    const auto isOne = [](std::int32_t value) { return value == 1 ? 1 : 0; };
    addSwitch(element, "dao", isDiscAtOnce(facts.Value(kOptionWriteMode)) ? 1 : 0,
              isDiscAtOnce(facts.Default(kOptionWriteMode)) ? 1 : 0);
    addSwitch(element, "verify", isOne(facts.Value(kOptionVerify)),
              isOne(facts.Default(kOptionVerify)));
    addSwitch(element, "caching", isOne(facts.Value(kOptionCache)),
              isOne(facts.Default(kOptionCache)));
    addSwitch(element, "forceformat", isOne(facts.Value(kOptionFormat)),
              isOne(facts.Default(kOptionFormat)));
    TiXmlElement finalize("finalize");
    finalize.SetAttribute("requiredbyprogram", facts.finalizeByProgram ? 1 : 0);
    // Taken from the write mode even when the program requires finalizing, so the record keeps
    // both facts apart.
    finalize.SetAttribute("uservalue", finalizes(facts.Value(kOptionWriteMode)) ? 1 : 0);
    element.InsertEndChild(finalize);
    return element;
}

bool writeSettingsToReport(const SWriteOptionsFacts& facts, CSessionReport& report) {
    // The same condition as in the summary, so the report gets an element in just the cases in
    // which the summary is built.
    if (facts.discType == -1 || !facts.hasFilter) {
        return false;
    }
    report.AddElement(buildWriteSettingsElement(facts));
    return true;
}

bool writeSettingsToReport(CKelvadApp& app, std::int32_t discType) {
    return writeSettingsToReport(gatherWriteOptionsFacts(app, discType), app.GetSessionReport());
}

}  // namespace writeoptions
