// Orvane panel host: the orvane-panel command line (native build).
//
// USAGE
//   int status = run_cli(args, std::cout, std::cerr);   // args without the program name
// Commands: list, vars, eval, render; see usage_text(), and command_help() for what
// `COMMAND --help` prints. Bad input: one line on `err`, status 2, and no output file.
#ifndef ORVANE_HOST_CLI_H
#define ORVANE_HOST_CLI_H

#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

#ifndef ORVANE_BITMAPS_DIR_DEFAULT
#define ORVANE_BITMAPS_DIR_DEFAULT "bitmaps"
#endif

// The generated bitmaps the linked module is drawn from, unless --bitmaps says otherwise.
inline constexpr const char* default_bitmaps_dir = ORVANE_BITMAPS_DIR_DEFAULT;

std::string usage_text();

// Help of one command (list, vars, eval, render); empty for any other name.
std::string command_help(const std::string& name);

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orvane::host

#endif // ORVANE_HOST_CLI_H
