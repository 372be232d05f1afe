// JSON exchanged with Python's json module, both ways, over a corpus generated at test time.
// Both sides describe the values in the token form of VariantDescription.h, so that a value
// is compared as what it is (kind, exact double bits, UTF-16 units) and not as JSON text.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PythonRunner.h"
#include "VariantDescription.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/String.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/data/VariantCreation.h"

namespace vanto {
namespace {

using testing::describe;
using testing::readFile;
using testing::runPython;
using testing::TemporaryFolder;
using testing::writeFile;

// Passed to the scripts as their second argument, so that both sides loop over the same file
// numbers, doc0 to doc299.
constexpr int kDocuments = 300;

// The Python side of the description.
constexpr const char* kDescribe = R"PY(
import json, struct, sys

def units(s):
    b = s.encode('utf-16-le', 'surrogatepass')
    return ''.join('%04x' % int.from_bytes(b[i:i + 2], 'little') for i in range(0, len(b), 2)) or '-'

def describe(v, out):
    if v is None:
        out.append('n')
    elif v is True:
        out.append('t')
    elif v is False:
        out.append('f')
    elif isinstance(v, int):
        out.append('i %d' % v)
    elif isinstance(v, float):
        out.append('d ' + struct.pack('>d', v).hex())
    elif isinstance(v, str):
        out.append('s ' + units(v))
    elif isinstance(v, list):
        out.append('[ %d' % len(v))
        for x in v:
            describe(x, out)
    elif isinstance(v, dict):
        out.append('{ %d' % len(v))
        for k in sorted(v):
            out.append(units(k))
            describe(v[k], out)
    else:
        raise TypeError(type(v))
    return out
)PY";

// Reads every document strictly (no NaN or Infinity, no raw control characters) and compares
// its description with the expected one.
constexpr const char* kCheck = R"PY(
def refuse(name):
    raise ValueError('not JSON: ' + name)

folder, count = sys.argv[1], int(sys.argv[2])
bad = 0
for i in range(count):
    with open('%s/doc%d.json' % (folder, i), encoding='utf-8') as f:
        text = f.read()
    try:
        value = json.loads(text, parse_constant=refuse)
        got = ' '.join(describe(value, []))
    except Exception as e:
        got = 'error: %r' % e
    with open('%s/doc%d.expected' % (folder, i), encoding='ascii') as f:
        expected = f.read()
    if got != expected:
        bad += 1
        if bad <= 3:
            print('doc%d\n text:     %r\n got:      %s\n expected: %s' % (i, text[:300], got[:300], expected[:300]))
print('mismatches: %d' % bad)
sys.exit(1 if bad else 0)
)PY";

// Writes random documents with json.dumps in varied styles, and their descriptions.
constexpr const char* kGenerate = R"PY(
import random
folder, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rnd = random.Random(seed)

def text(allow_lone):
    pools = ['abcxyz ', '"\\/', ''.join(map(chr, range(32))) + '\x7f', '\u00e9\u00fc\u4e2d\u20ac\ufffd\ufeff',
             '\U0001f600\U00010348\U0010ffff']
    if allow_lone:
        pools.append('\ud800\udbff\udc00\udfff')
    return ''.join(rnd.choice(rnd.choice(pools)) for _ in range(rnd.randrange(12)))

def number():
    kind = rnd.randrange(7)
    if kind == 0:
        return rnd.choice([0, 1, -1, 2**63 - 1, -2**63, 2**53 + 1, 10**18])
    if kind == 1:
        return rnd.randrange(-2**63, 2**63)
    if kind == 2:
        return rnd.randrange(-1000, 1000)
    if kind == 3:
        return rnd.choice([0.0, -0.0, 2.0, 1e16, 1e22, 0.1, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e-7])
    if kind == 4:
        while True:
            x = struct.unpack('<d', rnd.getrandbits(64).to_bytes(8, 'little'))[0]
            if x == x and abs(x) != float('inf'):
                return x
    if kind == 5:
        return rnd.uniform(-1e6, 1e6)
    return float(rnd.randrange(-10**6, 10**6))

def value(depth, allow_lone):
    kind = rnd.randrange(9 if depth < 4 else 6)
    if kind == 0:
        return text(allow_lone)
    if kind == 1:
        return number()
    if kind == 2:
        return rnd.choice([True, False, None])
    if kind in (3, 4, 5):
        return number() if kind != 5 else text(allow_lone)
    if kind in (6, 7):
        return [value(depth + 1, allow_lone) for _ in range(rnd.randrange(6))]
    return {text(False): value(depth + 1, allow_lone) for _ in range(rnd.randrange(6))}

for i in range(count):
    ascii_only = rnd.random() < 0.5
    top = rnd.choice([list, dict])
    doc = value(0, ascii_only)
    doc = [doc] if top is list else {text(False): doc}
    style = dict(ensure_ascii=ascii_only, allow_nan=False, sort_keys=rnd.random() < 0.5)
    indent = rnd.choice([None, None, 0, 2, '\t'])
    if indent is not None:
        style['indent'] = indent
    if rnd.random() < 0.3:
        style['separators'] = (',', ':')
    with open('%s/doc%d.json' % (folder, i), 'w', encoding='utf-8') as f:
        f.write(json.dumps(doc, **style))
    with open('%s/doc%d.expected' % (folder, i), 'w', encoding='ascii') as f:
        f.write(' '.join(describe(doc, [])))
print('written: %d' % count)
)PY";

// Random trees of every kind, with the values that printers get wrong: control characters,
// unpaired surrogates, doubles of every magnitude, NaN and infinities, missing elements.
class CTreeMaker {
public:
    // The engine gives the same numbers for the same seed on every platform, but the real
    // distribution and the evaluation order of call arguments are left to the implementation, so
    // the trees may differ between compilers.
    explicit CTreeMaker(std::uint64_t seed) : m_random(seed) {}

    // The top is an array or a map with exactly one element, and the random tree hangs below it. A
    // scalar at the top would not do, since the parser looks for a first bracket.
    P<IVariant> document() {
        if (pick(2) == 0) {
            const P<CVariantArray> array = newVariantArray();
            array->add(value(0).get());
            return array;
        }
        const P<CVariantMap> map = newVariantMap();
        // Both arguments draw from m_random and C++ does not fix which is evaluated first, so key
        // and value may take their numbers in either order.
        map->set(text(false), value(0).get());
        return map;
    }

private:
    // Gives 0 to n - 1. n must not be 0, as the remainder would be undefined.
    std::uint64_t pick(std::uint64_t n) { return m_random() % n; }

    // Callers pass false for keys and true for values, so unpaired surrogates turn up in values
    // only. The Python generator keeps them out of its keys as well.
    String text(bool allowLone) {
        // The third pool needs its length of 10 because it starts with a zero character, which
        // would otherwise end the string at once.
        static const std::u16string pools[] = {
            u"abcxyz ",
            u"\"\\/",
            std::u16string(u"\0\x01\x08\x09\x0A\x0C\x0D\x1B\x1F\x7F", 10),
            u"\u00E9\u00FC\u4E2D\u20AC\uFFFD\uFEFF\u2028",
        };
        std::u16string units;
        for (std::uint64_t n = pick(12); n > 0; --n) {
            // 0 to 3 choose a pool from the table, 4 an emoji and 5 a surrogate. The narrower draw
            // of 5 can never give the last.
            const std::uint64_t pool = pick(allowLone ? 6 : 5);
            if (pool == 4) {
                // This adds two units in one round, so the 11 rounds at most can yield up to 22
                // units.
                units += u"\U0001F600";
            } else if (pool == 5) {
                // Covers D800 to DFFF, high and low halves alike. Neighbours can still form a
                // valid pair by chance: draws of 0x3D and 0x600 give D83D DE00, which is U+1F600.
                units += static_cast<char16_t>(0xD800 + pick(0x800));
            } else {
                units += pools[pool][pick(pools[pool].size())];
            }
        }
        return String(units.data(), static_cast<std::int32_t>(units.size()));
    }

    double number() {
        switch (pick(4)) {
            case 0:
                return std::bit_cast<double>(m_random());  // any bits: NaN and infinities too
            case 1: {
                static const double special[] = {0.0,
                                                 -0.0,
                                                 2.0,
                                                 0.1,
                                                 1e22,
                                                 5e-324,
                                                 1.7976931348623157e308,
                                                 std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::quiet_NaN()};
                // Values at the edges of what a double can hold, which a random draw would hardly
                // ever hit.
                return special[pick(std::size(special))];
            }
            case 2:
                // Whole numbers from -1000000 to 999999: a draw of 1000002 gives 2.0. The printer
                // must write these with a point, or Python would read an integer and describe it
                // with "i" instead of "d".
                return static_cast<double>(static_cast<std::int64_t>(m_random() % 2000000)) -
                       1000000.0;
            default:
                return std::uniform_real_distribution<double>(-1e6, 1e6)(m_random);
        }
    }

    P<IVariant> value(int depth) {
        // From depth 4 on, the draw stops at 8 and the container cases from 9 up are out of reach,
        // which ends the recursion. With the outer container of document() that makes at most five
        // nested levels.
        switch (pick(depth < 4 ? 12 : 9)) {
            case 0:
            case 1:
                return newVariantString(text(true));
            case 2:
                return newVariantDouble(number());
            case 3:
                return newVariantInt64(static_cast<std::int64_t>(m_random()));
            case 4:
                // Only the low 32 bits of the draw are kept, so negative values come up as often
                // as positive ones.
                return newVariantInt32(static_cast<std::int32_t>(m_random()));
            case 5:
                // About half of these exceed the signed 64-bit range. Python's integers have no
                // limit, so a value printed as negative would show up as a mismatch.
                return newObject<CVariantUInt64>(m_random());
            case 6:
                return newVariantBoolean(pick(2) == 0);
            case 7:
                // One half gives a null variant, the other an empty pointer. The printer has to
                // write null for both.
                return pick(2) == 0 ? P<IVariant>(newVariantNull()) : P<IVariant>();
            case 8:
                return newVariantDouble(number());
            case 9:
            case 10: {
                const P<CVariantArray> array = newVariantArray();
                for (std::uint64_t n = pick(6); n > 0; --n) {
                    // The pointer returned by value() is a temporary that lives only until the end
                    // of this statement, so the container cannot rely on it afterwards.
                    array->add(value(depth + 1).get());
                }
                return array;
            }
            default: {
                const P<CVariantMap> map = newVariantMap();
                for (std::uint64_t n = pick(6); n > 0; --n) {
                    map->set(text(false), value(depth + 1).get());
                }
                return map;
            }
        }
    }

    // Every choice draws from this one engine, so adding or removing a single draw changes
    // everything generated after it.
    std::mt19937_64 m_random;
};

TEST(JsonPythonTest, PythonReadsWhatThePrinterWrites) {
    const TemporaryFolder folder;
    CTreeMaker maker(20240611);
    for (int i = 0; i < kDocuments; ++i) {
        const P<IVariant> tree = maker.document();
        // Even documents are printed indented and odd ones compact, so both layouts are read back.
        const String json = jsonValueToString(tree, i % 2 == 0);
        writeFile(folder.path() / ("doc" + std::to_string(i) + ".json"), json.toStdString());
        // NaN, infinities and missing elements are printed as null, which Python describes as "n".
        // The expected description therefore has to show "n" in these places and not the original
        // double.
        writeFile(folder.path() / ("doc" + std::to_string(i) + ".expected"), describe(tree, true));
    }
    // The check uses describe() and the imports of the first script, so the two are joined in this
    // order and run as one.
    const auto result = runPython(std::string(kDescribe) + kCheck,
                                  {folder.path().string(), std::to_string(kDocuments)});
    // The script exits with 1 on any mismatch, and its output shows up to three of the documents
    // concerned.
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(JsonPythonTest, TheParserReadsWhatPythonWrites) {
    const TemporaryFolder folder;
    // The last argument seeds Python's own generator, so the documents can be produced again when
    // one fails.
    const auto result = runPython(std::string(kDescribe) + kGenerate,
                                  {folder.path().string(), std::to_string(kDocuments), "7"});
    // This has to stop the test: without the files, the loop below would have nothing to compare.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    int mismatches = 0;
    for (int i = 0; i < kDocuments; ++i) {
        const std::string name = "doc" + std::to_string(i);
        const std::string json = readFile(folder.path() / (name + ".json"));
        const std::string expected = readFile(folder.path() / (name + ".expected"));
        const String text = String::fromUTF8Bytes(json);
        std::string got;
        try {
            got = describe(CJsonParser().parse(text));
        } catch (const CException& error) {
            // An error becomes the result of its document. It then counts as a mismatch, and the
            // remaining documents are still parsed.
            got = "error: " + error.getMessage().toStdString();
        }
        // The counter goes up only when the texts differ, because && skips its right side
        // otherwise. All mismatches are counted but just the first three are printed in detail.
        if (got != expected && ++mismatches <= 3) {
            ADD_FAILURE() << name << "\n text:     " << json.substr(0, 300)
                          << "\n got:      " << got.substr(0, 300)
                          << "\n expected: " << expected.substr(0, 300);
        }
        // The same document as a stream of UTF-16 units.
        if (i % 10 == 0) {
            const std::u16string units = text.toStdU16String();
            P<IMemoryBlock> block;
            newMemoryBlock(static_cast<std::int32_t>(2 * units.size()), block);
            // Two bytes are copied per unit in the machine's own order, which gives the
            // little-endian units of the other stream tests on a little-endian machine.
            std::memcpy(block->getData(), units.data(), 2 * units.size());
            EXPECT_EQ(describe(CJsonParser().parseStream(newObject<CMemoryIOStream>(block))),
                      expected)
                << name;
        }
    }
    // Covers the mismatches after the third, which the loop counts without reporting.
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace vanto
