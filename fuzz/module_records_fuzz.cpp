// Fuzz target: the static reader of gauge module files, on any bytes, and on a small valid
// module (tests/modfile/pe_fixture.h) with bytes changed where the fuzzer says. A file read
// gives records whose lists index only themselves and whose bitmaps lie inside the file; a
// file refused is named in one line.
//
// Input: a first byte of 0 reads the rest as the file; any other first byte takes the
// fixture and, for each three bytes that follow, sets the byte at the little-endian offset
// of the first two (modulo the file's size) to the third.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "host/modfile/records.h"
#include "tests/modfile/pe_fixture.h"

namespace {

void check(std::span<const std::uint8_t> file) {
    using namespace orvane::modfile;
    const RecordsRead r = read_module_records(file);
    if (!r.records) {
        if (r.error.empty() || r.error.find('\n') != std::string::npos) std::abort();
        return;
    }
    const ModuleRecords& m = *r.records;
    if (m.gauges.size() > max_gauges) std::abort();
    for (const Gauge& g : m.gauges) {
        if (g.elements.size() > max_elements || g.mouse.size() > max_mouse_records) std::abort();
        for (std::size_t i = 0; i < g.elements.size(); ++i) {
            const Element& e = g.elements[i];
            if (e.depth >= max_depth || e.points.size() > max_table_points) std::abort();
            if (e.parent && *e.parent >= i) std::abort(); // parents come first
            for (const std::size_t n : e.next) {
                if (n >= g.elements.size()) std::abort();
            }
        }
    }
    for (const Bitmap& b : m.bitmaps) {
        if (bitmap_dib(file, b).size() != b.size) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] == 0) {
        check(std::span(data + 1, size - 1));
        return 0;
    }
    std::vector<std::uint8_t> file = PeFixture().bytes();
    for (std::size_t at = 1; at + 3 <= size; at += 3) {
        const std::size_t offset =
            (data[at] | static_cast<std::size_t>(data[at + 1]) << 8) % file.size();
        file[offset] = data[at + 2];
    }
    check(file);
    return 0;
}
