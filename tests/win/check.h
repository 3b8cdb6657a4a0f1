// Orvane Windows checks: a tiny self-contained checker for the programs that load
// Orvane.gau under Wine (no test framework is available for the cross build).
//
// USAGE
//   check_group("linkage");                 name the checks that follow
//   check(ok, "ModuleID is %u", id);        one check; a failure prints its message
//   check_u32(actual, expected, "what")     equality with both values in the message
//   check_bits(actual, expected, "what")    FLOAT64 equality bit for bit
//   return check_summary();                 prints "N passed, M failed"; exit code
#ifndef ORVANE_TESTS_WIN_CHECK_H
#define ORVANE_TESTS_WIN_CHECK_H

#include <stdint.h>

void check_group(const char* name);
bool check(bool ok, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
bool check_u32(uint32_t actual, uint32_t expected, const char* what);
bool check_ptr(const void* actual, const void* expected, const char* what);
bool check_bits(double actual, double expected, const char* what);
int check_summary();

#endif // ORVANE_TESTS_WIN_CHECK_H
