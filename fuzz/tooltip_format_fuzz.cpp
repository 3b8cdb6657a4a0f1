// Fuzz target: tooltip insert formats and their argument values. The formatter must
// refuse what it cannot print safely, and never read or write outside its text.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/core/tooltip_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::string format = in.line();
    std::vector<double> arguments(in.byte() % 12);
    for (double& a : arguments) a = in.number();
    const auto r = orvane::host::format_inserts(format, arguments);
    if (r.ok == !r.error.empty()) std::abort(); // exactly one of text and error
    return 0;
}
