// Orvane Windows checks: counting, failure messages and the closing summary line.
#include "check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct CHECK_TALLY {
    unsigned passed;   // checks that held
    unsigned failed;   // checks that did not
    const char* group; // group of the checks being run
};

CHECK_TALLY tally = {0, 0, "(none)"};

} // namespace

void check_group(const char* name) {
    // Only the pointer is kept, so the name must outlive the checks that follow, as a string
    // literal does.
    tally.group = name;
    std::printf("-- %s\n", name);
}

bool check(bool ok, const char* format, ...) {
    if (ok) {
        ++tally.passed;
        // Handing the outcome back lets a caller stop before it uses what the check found missing.
        return true;
    }
    ++tally.failed;
    std::printf("FAIL [%s] ", tally.group);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    return false;
}

bool check_u32(uint32_t actual, uint32_t expected, const char* what) {
    return check(actual == expected, "%s: got %u (0x%x), expected %u (0x%x)", what, actual, actual,
                 expected, expected);
}

bool check_ptr(const void* actual, const void* expected, const char* what) {
    return check(actual == expected, "%s: got %p, expected %p", what, actual, expected);
}

bool check_bits(double actual, double expected, const char* what) {
    uint64_t a = 0;
    uint64_t e = 0;
    // Comparing the copied bits tells 0.0 from -0.0, which == treats as equal, and lets a NaN
    // match one with the same bits, which == never does.
    std::memcpy(&a, &actual, sizeof a);
    std::memcpy(&e, &expected, sizeof e);
    return check(a == e, "%s: got %.17g (0x%016llx), expected %.17g (0x%016llx)", what, actual,
                 static_cast<unsigned long long>(a), expected, static_cast<unsigned long long>(e));
}

int check_summary() {
    std::printf("%u passed, %u failed\n", tally.passed, tally.failed);
    std::fflush(stdout);
    // A run that made no checks also fails: 0 passed and 0 failed gives 1, so a program that
    // skipped its work cannot look successful.
    return tally.failed == 0 && tally.passed > 0 ? 0 : 1;
}
