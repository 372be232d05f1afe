#include "vanto/gui/ImageBlend.h"

#include "vanto/data/ImageBlending.h"

namespace vanto::gui {
namespace {

// The scan's lines as the data layer's row reader.
class CScanRowReader : public IImageRowReader {
public:
    explicit CScanRowReader(IImageScan& scan) : m_scan(scan) {}

    bool nextRow() override {
        if (!m_scan.nextLine()) {
            return false;
        }
        m_row = reinterpret_cast<const std::uint32_t*>(m_scan.getLine(0));
        return m_row != nullptr;
    }
    const std::uint32_t* getRowPixels() const override { return m_row; }

private:
    IImageScan& m_scan;
    const std::uint32_t* m_row = nullptr;
};

}  // namespace

bool blendImageScan(std::uint8_t* dest, std::int32_t destStride, IImageScan& source,
                    std::int32_t x0, std::int32_t width, std::int32_t height, double opacity,
                    bool destinationOpaque, bool sourceOpaque) {
    CScanRowReader rows(source);
    return blendImageRows(dest, destStride, rows, x0, width, height, opacity, destinationOpaque,
                          sourceOpaque);
}

}  // namespace vanto::gui
