/*
 * Reads whole files under a size limit and replaces them through a temporary file, using POSIX
 * descriptors for writing because flushing needs them. A write creates, fills, flushes and closes
 * the temporary, renames it over the target and then flushes the folder. Up to the rename a
 * failure removes the temporary and reports Failed; after it the new file is in place, so the
 * result can only be Durable or NotDurable. The failure step and the replaced hook are
 * process-wide variables without a lock, to be set from the thread that writes.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace engine::files {

namespace fs = std::filesystem;

namespace {

int injectedFailure = 0;
std::function<void(const fs::path&)> replacedHook;

// Takes the error code as an argument because errno may have changed by now and injected failures
// bring a code of their own.
bool fail(std::string& error, const std::string& what, int err) {
    error = what + ": " + std::strerror(err);
    return false;
}

// The process id keeps running processes apart and the 24 random bits keep one process's writes
// apart, giving for example "4120-9934817".
std::string tempSuffix() {
    static std::mt19937_64 gen{std::random_device{}()};
    return std::to_string(::getpid()) + "-" + std::to_string(gen() & 0xffffffu);
}

}  // namespace

// The chosen step keeps failing on later writes until 0 is set again.
void setFailureInjection(int step) { injectedFailure = step; }

void setReplacedHook(std::function<void(const fs::path&)> hook) { replacedHook = std::move(hook); }

// A directory, a missing path and a failed lookup all give false.
bool exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> readText(const fs::path& path, std::size_t maxBytes, std::string& error) {
    std::error_code ec;
    // Asking for the size first refuses a huge file before any of it is loaded; a file of exactly
    // maxBytes passes.
    auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = path.string() + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is compared again because the file may have grown since it was measured.
    if (in.bad() || text.size() > maxBytes) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return text;
}

namespace {
WriteResult flushFolder(const fs::path& path, std::string& error) {
    // A bare name such as "save.json" has an empty parent, which open() would reject, so the
    // current folder is used.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    int dir = injectedFailure == 6 ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        fail(error, "cannot open the folder " + folder.string() + " to flush it",
             injectedFailure == 6 ? EACCES : errno);
        return WriteResult::NotDurable;
    }
    const bool flushed = injectedFailure != 7 && ::fsync(dir) == 0;
    // Saved before close(), which may overwrite errno.
    const int err = injectedFailure == 7 ? EIO : errno;
    ::close(dir);
    if (!flushed) {
        fail(error, "cannot flush the folder " + folder.string(), err);
        return WriteResult::NotDurable;
    }
    return WriteResult::Durable;
}
}  // namespace

// Empty text skips the write loop and leaves an empty file. If path is a symbolic link, the rename
// replaces the link and not the file it points to.
WriteResult writeTextAtomic(const fs::path& path, std::string_view text, std::string& error) {
    auto failed = [&](const std::string& what, int err) {
        fail(error, what, err);
        return WriteResult::Failed;
    };
    const fs::path temp = path.string() + ".tmp-" + tempSuffix();
    int fd = injectedFailure == 1 ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("cannot create " + temp.string(), injectedFailure == 1 ? EACCES : errno);

    // For failures while fd is still open. Later ones clean up by themselves, since closing twice
    // could hit a number already reused for another file.
    auto abandon = [&](const std::string& what, int err) {
        ::close(fd);
        std::error_code ec;
        fs::remove(temp, ec);
        return failed(what, err);
    };
    // write() may write less than asked; loop until all is out.
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = injectedFailure == 2 ? -1 : ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR && injectedFailure != 2) continue;
        if (n <= 0) return abandon("cannot write " + temp.string(), injectedFailure == 2 ? EIO : errno);
        done += static_cast<std::size_t>(n);
    }
    // A failed fsync is final: the data may be lost, so the old file must stay.
    if (injectedFailure == 3 || ::fsync(fd) != 0)
        return abandon("cannot flush " + temp.string(), injectedFailure == 3 ? EIO : errno);
    if (injectedFailure == 4 || ::close(fd) != 0) {
        int err = injectedFailure == 4 ? EIO : errno;
        std::error_code ec;
        fs::remove(temp, ec);
        return failed("cannot close " + temp.string(), err);
    }
    if (injectedFailure == 5 || ::rename(temp.c_str(), path.c_str()) != 0) {
        // Kept before the removal below, which makes system calls of its own.
        int err = injectedFailure == 5 ? EACCES : errno;
        std::error_code ec;
        fs::remove(temp, ec);
        return failed("cannot replace " + path.string(), err);
    }
    // The rename is on disk only once the folder is flushed; until then a power cut
    // may bring back the old file. The new one is in place either way.
    const WriteResult result = flushFolder(path, error);
    if (replacedHook) replacedHook(path);
    return result;
}

// Must not run while a write to the same path is under way, as its live temporary matches the
// prefix too. An unreadable folder gives 0.
int removeStaleTemporaries(const fs::path& path) {
    std::error_code ec;
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string prefix = path.filename().string() + ".tmp-";
    int removed = 0;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) {
            std::error_code rm;
            if (fs::remove(it->path(), rm)) ++removed;
        }
    }
    return removed;
}

fs::path keepAside(const fs::path& path, const std::string& why) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path.string() + "." + why + "-" + std::to_string(n);
        // rename() would silently overwrite a taken name, so it is skipped. symlink_status makes a
        // dangling link count as taken. With "a.json.broken-1" present, the next try is
        // "a.json.broken-2".
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) return {};
        if (replacedHook) replacedHook(path);
        return aside;
    }
    return {};
}

}  // namespace engine::files
