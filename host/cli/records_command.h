// Orvane panel host: `orvane-panel records`, a gauge module file's records read from its
// bytes without loading it (host/modfile), printed for people or as JSON (its help text is
// the command table's, host/cli/commands.cpp).
//
// USAGE
//   out << records_command({"--module", "dsd_xml_sound3.gau", "--json"});
//   std::string text = records_text(records, "Orvane.gau");   // the dump of read records
// Throws UsageError on bad arguments, HostError when the file cannot be read or is refused
// (the reader's one line, after the file's name).
#ifndef ORVANE_HOST_RECORDS_COMMAND_H
#define ORVANE_HOST_RECORDS_COMMAND_H

#include <string>
#include <string_view>
#include <vector>

#include "host/modfile/records.h"

namespace orvane::host {

std::string records_command(const std::vector<std::string>& args);

std::string records_text(const modfile::ModuleRecords& m, std::string_view file_name);
std::string records_json(const modfile::ModuleRecords& m, std::string_view file_name);

} // namespace orvane::host

#endif // ORVANE_HOST_RECORDS_COMMAND_H
