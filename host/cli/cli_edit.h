// Orvane panel host: the orvane-panel commands that edit a panel.cfg (native build).
//
// USAGE
//   if (auto status = run_edit_command(args, out, err)) return *status;  // args[0]: command
// Commands: every edit of host/panel/edits.def, its words read as its row says, and adopt:
//   place --panel-cfg PATH [--window N] [-o OUT] gaugeNN X,Y[,W[,H]]
//   add   --panel-cfg PATH [--window N] [-o OUT] [Module!]Gauge X,Y[,W[,H]]
//   remove --panel-cfg PATH [--window N] [-o OUT] gaugeNN
//   adopt --panel-cfg PATH [--window N] [-o OUT] [--json | all|gaugeNN...]
// Each writes the file back (or OUT) with only its lines changed, and prints each line it
// wrote as PATH:LINE: text (control characters as \x1B); with nothing to change, "PATH:
// nothing to change" and the file untouched. The file is held locked from its read to its
// write (host/cli/edit_lock.h), so that two edits of it apply one on top of the other, and
// made again on what another program wrote meanwhile. Bad input: UsageError, and no file is
// written. Status 1 when a line written still holds something the reader cannot read
// (named on `err`).
#ifndef ORVANE_HOST_CLI_EDIT_H
#define ORVANE_HOST_CLI_EDIT_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// The exit status of an edit command, or nullopt when args[0] names none.
std::optional<int> run_edit_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

} // namespace orvane::host

#endif // ORVANE_HOST_CLI_EDIT_H
