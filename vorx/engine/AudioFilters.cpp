/*
 * Holds the settings of a track's two sound filters as reference-counted objects; no sound is
 * processed here. Both build on one template that answers the common filter id itself and passes
 * other ids to its base, so a caller can read kind and parameter through IAudioFilter without
 * knowing which filter it holds. Each object keeps a single value, set at creation by the two
 * functions at the end and changeable later.
 */
#include "vorx/engine/AudioFilters.h"

#include <atomic>

#include "sonmarek/Equalizer.h"

namespace vorx::engine {
namespace {

// Both filters answer their own id and the common filter id. Values are read by the thread
// that makes the disc image while the GUI may set them: atomics.
template <class I, int32_t N>
class CFilter : public CThreadSafeInterface_Impl<I, N> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdAudioFilter) {
            *out = static_cast<IAudioFilter*>(this);
            this->AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl<I, N>::QueryInterface(id, out);
    }
};

class CNormalizeFilter final : public CFilter<INormalizeFilter, kIdNormalizeFilter> {
public:
    explicit CNormalizeFilter(double level) : m_level(level) {}
    const char* GetKind() override { return kNormalizeFilterKind; }
    double GetParameter() override { return m_level; }
    void SetLevel(double db) override { m_level = db; }
    double GetLevel() override { return m_level; }

private:
    std::atomic<double> m_level;
};

class CEqualizerFilter final : public CFilter<IEqualizerFilter, kIdEqualizerFilter> {
public:
    // A refused index leaves the 0 of the member's initialiser, so createEqualizerFilter(-1) still
    // gives a filter, with preset 0.
    explicit CEqualizerFilter(int32_t preset) { SetPreset(preset); }
    const char* GetKind() override { return kEqualizerFilterKind; }
    double GetParameter() override { return m_preset; }
    bool SetPreset(int32_t preset) override {
        if (preset < 0 || preset >= CEqualizer::kPresetCount) {
            return false;
        }
        m_preset = preset;
        return true;
    }
    int32_t GetPreset() override { return m_preset; }

private:
    std::atomic<int32_t> m_preset{0};
};

}  // namespace

INormalizeFilter* createNormalizeFilter(double levelDb) {
    return new CNormalizeFilter(levelDb);
}

IEqualizerFilter* createEqualizerFilter(int32_t preset) {
    return new CEqualizerFilter(preset);
}

}  // namespace vorx::engine
