// Orvane panel host: the disk and a folder held in memory, as the panel reader finds files.
#include "host/panel/panel_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "host/core/text.h"
#include "host/panel/panel_text.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// Finds, lists and opens panel files through one interface with two backings: the real disk and a
// set of files held in memory. An open yields a kind, a size and a reader, and the reader then
// owns what it reads from, a descriptor or a share of the bytes. The memory side puts each path
// through one normal form before storing or looking it up, so differing spellings of a path meet
// at one key. The lookup by name rests only on the interface, so it works the same over both.
class DiskReader final : public FileReader {
  public:
    explicit DiskReader(int fd) : fd_(fd) {}
    ~DiskReader() override { ::close(fd_); }
    DiskReader(const DiskReader&) = delete;
    DiskReader& operator=(const DiskReader&) = delete;
    std::ptrdiff_t read(char* out, std::size_t n) override { return ::read(fd_, out, n); }

  private:
    int fd_;
};

class DiskFiles final : public PanelFiles {
  public:
    std::optional<fs::path> real(const fs::path& path) const override {
        std::error_code ec;
        fs::path at = fs::canonical(path, ec);
        if (ec) return std::nullopt;
        return at;
    }
    fs::path nearest(const fs::path& path) const override {
        std::error_code ec;
        return fs::weakly_canonical(fs::absolute(path, ec));
    }
    // Follows symlinks, so a link to a folder is a folder and a dangling link is none. A path that
    // cannot be examined is none too.
    EntryKind kind(const fs::path& path) const override {
        std::error_code ec;
        const fs::file_status st = fs::status(path, ec);
        if (ec || !fs::exists(st)) return EntryKind::none;
        if (fs::is_regular_file(st)) return EntryKind::file;
        if (fs::is_directory(st)) return EntryKind::folder;
        return EntryKind::other;
    }
    std::vector<std::string> names_in(const fs::path& folder) const override {
        std::vector<std::string> names;
        std::error_code ec;
        // Both steps take the error code instead of throwing: a folder that cannot be opened gives
        // no names, and a failure midway ends the list with the names found so far.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }
    OpenedFile open(const fs::path& path) const override {
        OpenedFile f;
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a
        // terminal from becoming the controlling one.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return f;
        struct stat st {};
        // Asks the open descriptor, not the path, so the kind and size belong to the very file
        // that will be read even if the path is replaced meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            f.kind = S_ISDIR(st.st_mode) ? OpenedFile::folder : OpenedFile::not_regular;
            ::close(fd);
            return f;
        }
        f.kind = OpenedFile::opened;
        f.size = static_cast<std::uintmax_t>(st.st_size);
        f.reader = std::make_unique<DiskReader>(fd);
        return f;
    }
};

class MemoryReader final : public FileReader {
  public:
    explicit MemoryReader(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    std::ptrdiff_t read(char* out, std::size_t n) override {
        // at_ never passes the size, so the subtraction cannot wrap. Ten bytes read four at a time
        // give 4, 4, 2, then 0.
        const std::size_t count = std::min(n, bytes_->size() - at_);
        std::memcpy(out, bytes_->data() + at_, count);
        at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }

  private:
    std::shared_ptr<const std::string> bytes_;
    std::size_t at_ = 0;
};

// `path` as the memory keeps it: absolute, no "." or ".." steps, no trailing '/'.
fs::path kept(const fs::path& path) {
    // An absolute path replaces the "/" and a relative one lands under it: "a/../b/" becomes
    // "/b/", then "/b" below. The root has no relative part and stays "/".
    fs::path p = (fs::path("/") / path).lexically_normal();
    if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
    return p;
}

} // namespace

const PanelFiles& disk_files() {
    static const DiskFiles disk;
    return disk;
}

void MemoryFiles::put(const fs::path& path, std::string bytes) {
    const fs::path at = kept(path);
    // For "/a/b/c.cfg" this adds "/a/b", "/a" and "/"; the root is its own parent, which ends the
    // loop.
    for (fs::path up = at.parent_path();; up = up.parent_path()) {
        folders_.insert(up);
        if (up == up.parent_path()) break;
    }
    // Swaps the pointer and leaves the old bytes alone, so a reader opened earlier finishes on the
    // content it began with.
    files_[at] = std::make_shared<const std::string>(std::move(bytes));
}

void MemoryFiles::clear() {
    files_.clear();
    folders_.clear();
}

std::optional<fs::path> MemoryFiles::real(const fs::path& path) const {
    if (kind(path) == EntryKind::none) return std::nullopt;
    return kept(path);
}

fs::path MemoryFiles::nearest(const fs::path& path) const { return kept(path); }

EntryKind MemoryFiles::kind(const fs::path& path) const {
    const fs::path at = kept(path);
    if (files_.contains(at)) return EntryKind::file;
    if (folders_.contains(at)) return EntryKind::folder;
    return EntryKind::none;
}

std::vector<std::string> MemoryFiles::names_in(const fs::path& folder) const {
    const fs::path at = kept(folder);
    std::vector<std::string> names;
    for (const auto& [path, bytes] : files_)
        if (path.parent_path() == at) names.push_back(path.filename().string());
    // The root is its own parent, so without the first test it would list itself under an empty
    // name.
    for (const fs::path& path : folders_)
        if (path != at && path.parent_path() == at) names.push_back(path.filename().string());
    return names;
}

OpenedFile MemoryFiles::open(const fs::path& path) const {
    OpenedFile f;
    const fs::path at = kept(path);
    if (folders_.contains(at)) f.kind = OpenedFile::folder;
    const auto found = files_.find(at);
    if (found == files_.end()) return f;
    f.kind = OpenedFile::opened;
    f.size = found->second->size();
    f.reader = std::make_unique<MemoryReader>(found->second);
    return f;
}

std::optional<fs::path> entry_named(const PanelFiles& files, const fs::path& folder,
                                    std::string_view step) {
    if (files.kind(folder / step) != EntryKind::none) return folder / step;
    for (const std::string& name : files.names_in(folder)) {
        // The path returned carries the entry's own bytes, not the spelling asked for, so it can
        // be opened as it stands. If several names match, the first listed wins.
        if (same_text(name, step) || (!valid_utf8(name) && same_text(from_cp1252(name), step)))
            return folder / name;
    }
    return std::nullopt;
}

} // namespace orvane::host
