// Orvane panel host: where the panel reader and the preview find their files. On the command
// line that is the disk; in the page it is the folder the designer opened, held in memory.
//
// USAGE
//   const PanelFiles& disk = disk_files();
//   MemoryFiles folder;
//   folder.put("/designer/aircraft/panel/panel.cfg", bytes);   // its folders made as needed
//   read_panel_config("/designer/aircraft/panel/panel.cfg", folder);
//   OpenedFile f = files.open(path);   // f.kind, f.size, then f.reader->read(...)
// Both kinds answer alike: names are looked up with entry_named (exact, then in any case, a
// name that is not UTF-8 read as Windows-1252), a path has one kind, and a file is opened
// before it is read so that the caller bounds it by its size before a byte is read.
#ifndef ORVANE_HOST_PANEL_FILES_H
#define ORVANE_HOST_PANEL_FILES_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

// What a name is: nothing, a regular file, a folder, or something else (a FIFO, a device).
// Symlinks are followed.
enum class EntryKind { none, file, folder, other };

// The bytes of an opened file, read a piece at a time.
class FileReader {
  public:
    virtual ~FileReader() = default;
    // Up to `n` more bytes into `out`: the count read, 0 at the end, negative on a failure.
    virtual std::ptrdiff_t read(char* out, std::size_t n) = 0;
};

struct OpenedFile {
    enum Kind { opened, cannot_open, folder, not_regular } kind = cannot_open;
    std::uintmax_t size = 0;            // bytes, when opened
    std::unique_ptr<FileReader> reader; // when opened
};

class PanelFiles {
  public:
    virtual ~PanelFiles() = default;
    // `path` with its symlinks resolved, or nothing when it is not there.
    virtual std::optional<std::filesystem::path> real(const std::filesystem::path& path) const = 0;
    // As near a real path as can be given for a `path` that is not there.
    virtual std::filesystem::path nearest(const std::filesystem::path& path) const = 0;
    virtual EntryKind kind(const std::filesystem::path& path) const = 0;
    // The names in `folder`, in no set order; none when it cannot be listed.
    virtual std::vector<std::string> names_in(const std::filesystem::path& folder) const = 0;
    // Opens a file for reading without waiting on it: a folder, a FIFO or a device is
    // refused before a byte is read.
    virtual OpenedFile open(const std::filesystem::path& path) const = 0;
};

// The disk, as the command line reads it.
const PanelFiles& disk_files();

// Files held as bytes under absolute paths, with every folder above them; no symlinks.
class MemoryFiles final : public PanelFiles {
  public:
    // Keeps `bytes` as the file `path` (absolute), in place of what was there.
    void put(const std::filesystem::path& path, std::string bytes);
    // Forgets every file and folder.
    void clear();

    std::optional<std::filesystem::path> real(const std::filesystem::path& path) const override;
    std::filesystem::path nearest(const std::filesystem::path& path) const override;
    EntryKind kind(const std::filesystem::path& path) const override;
    std::vector<std::string> names_in(const std::filesystem::path& folder) const override;
    OpenedFile open(const std::filesystem::path& path) const override;

  private:
    std::map<std::filesystem::path, std::shared_ptr<const std::string>> files_;
    std::set<std::filesystem::path> folders_;
};

// The entry of `folder` named `step`, the exact name first, then in any case; a name that is
// not UTF-8 is read as Windows-1252, as the simulator wrote it.
std::optional<std::filesystem::path>
entry_named(const PanelFiles& files, const std::filesystem::path& folder, std::string_view step);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_FILES_H
