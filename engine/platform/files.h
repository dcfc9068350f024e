// Whole-file text reading and writing for the game's own files (progress, settings).
// Writes are atomic: the text goes to a temporary file in the same folder, which is
// flushed to disk and renamed over the old file, so a reader always finds either the
// old complete file or the new complete one, whatever happens during the write.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

bool exists(const std::filesystem::path& path);

// Reads the whole file. Fails (nullopt, with `error` set) when it cannot be opened or
// read, or when it is larger than maxBytes.
std::optional<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);

enum class WriteResult {
    Failed,      // the old file is untouched; `error` says why
    Durable,     // the new file is on disk
    NotDurable,  // the new file replaced the old one, but the folder could not be flushed,
                 // so a power cut may still bring back the old file; `error` says why
};

// Replaces the file's content atomically and returns once the new file is on disk
// (Durable), or says what it could not do.
WriteResult writeTextAtomic(const std::filesystem::path& path, std::string_view text, std::string& error);

// Called after every write that replaced a file (Durable or NotDurable), with its
// path: a platform whose files live in memory until it copies them to lasting
// storage (the web page's) starts that copy here. Empty by default.
void setReplacedHook(std::function<void(const std::filesystem::path&)> hook);

// The temporary files that writeTextAtomic leaves behind if the process dies mid-write
// are named "<file>.tmp-<suffix>"; this removes those of `path`. Returns how many.
int removeStaleTemporaries(const std::filesystem::path& path);

// Moves a file aside next to itself ("<file>.<why>-<n>", the first n not taken, so an
// earlier one is never overwritten) so that nothing overwrites it: "broken" for an
// unreadable file. Returns the new path, or an empty path on failure. Calls the
// replaced hook with `path` (it is gone from there).
std::filesystem::path keepAside(const std::filesystem::path& path, const std::string& why = "broken");

// A test hook: when set, writeTextAtomic fails at the given step (0 = none) as if the
// system call had failed there. Steps: 1 open, 2 write, 3 flush, 4 close, 5 rename,
// 6 open the folder, 7 flush the folder.
void setFailureInjection(int step);

}  // namespace engine::files
