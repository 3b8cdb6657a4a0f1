// Orvane panel host: the orvane-panel command line (native build).
//
// USAGE
//   int status = run_cli(args, std::cout, std::cerr);   // args without the program name
// The commands and their help texts are the table of host/cli/commands.h. Bad input: one line
// on `err`, status 2, and no output file.
#ifndef ORVANE_HOST_CLI_H
#define ORVANE_HOST_CLI_H

#include <ostream>
#include <string>
#include <vector>

#include "host/cli/commands.h"

namespace orvane::host {

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orvane::host

#endif // ORVANE_HOST_CLI_H
