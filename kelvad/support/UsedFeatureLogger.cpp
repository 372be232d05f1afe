/*
 * Counts features in the application's settings and prints the counters as XML. Both ways ask
 * getAppServices anew and keep nothing between calls; without services nothing is counted and the
 * report shows zeros.
 */
#include "kelvad/support/UsedFeatureLogger.h"

#include <tinyxml.h>

#include <cstdio>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/TextHelpers.h"

namespace kelvat {

namespace {

constexpr const char16_t* kSection = u"Logs";
constexpr int kGroupSize = 8;

std::u16string entryName(int feature) {
    return utf8ToWstring(std::to_string(feature));
}

int counter(int feature) {
    IAppServices* services = getAppServices();
    return services != nullptr ? services->GetProfileInt(kSection, entryName(feature), 0) : 0;
}

}  // namespace

void CUsedFeatureLogger::logFeature(int feature, int) {
    IAppServices* services = getAppServices();
    if (services == nullptr) {
        return;
    }
    const int count = services->GetProfileInt(kSection, entryName(feature), 0);
    services->WriteProfileInt(kSection, entryName(feature), count + 1);
}

std::string CUsedFeatureLogger::getReport() {
    TiXmlDocument document;
    // Elements made with new belong to the tree once linked, so nothing is deleted here.
    auto* info = new TiXmlElement("info");
    document.LinkEndChild(info);
    // 40 features in groups of 8 give five entries. kReportedFeatures must stay a multiple of
    // kGroupSize, or the last group would run past it.
    for (int first = 0; first < kReportedFeatures; first += kGroupSize) {
        std::string value;
        for (int feature = first; feature < first + kGroupSize; ++feature) {
            char hex[16];
            // A count of 10 gives "000A" and is stored as "00 0A "; 0x12345 gives "12345" and is
            // stored as "12 34 ".
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(counter(feature)));
            // Only the first four digits count, even when the number has more.
            value.append(hex, 2).append(" ").append(hex + 2, 2).append(" ");
        }
        auto* entry = new TiXmlElement("entry");
        entry->SetAttribute("value", value);
        info->LinkEndChild(entry);
    }
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace kelvat

vanto::P<kelvat::CUsedFeatureLogger> newUsedFeatureLogger() {
    return vanto::newObject<kelvat::CUsedFeatureLogger>();
}
