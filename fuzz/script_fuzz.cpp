// Fuzz target: the orvane-panel script (--set, --click, --cycles, --lights and their
// values), one argument per line. Bad input is a UsageError, never anything else.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "host/core/eval.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    std::vector<std::string> args;
    while (!in.empty() && args.size() < 64) args.push_back(in.line());
    try {
        const auto r = orvane::host::parse_eval_args(args, nullptr);
        if (r.cycles < 1 || r.cycles > orvane::host::max_cycles) std::abort();
    } catch (const orvane::host::UsageError&) {
    }
    return 0;
}
