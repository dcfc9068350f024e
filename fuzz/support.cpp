#include "fuzz/support.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace fuzz {

namespace {

// A copy of the stderr of start-up, still open when libFuzzer has closed fd 2.
int reportFd = 2;

void report(std::string_view text) {
    std::string line = "fuzz: " + std::string(text) + "\n";
    [[maybe_unused]] auto written = ::write(reportFd, line.data(), line.size());
}

// An exception that no reader caught: its type and message, then abort, with the
// stack of the throw still in place for the sanitizer's report.
[[noreturn]] void onTerminate() {
    if (std::exception_ptr current = std::current_exception()) {
        std::string type = "unknown type";
        if (const std::type_info* info = abi::__cxa_current_exception_type()) {
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(info->name(), nullptr, nullptr, &status),
                                                              &std::free);
            type = status == 0 && name ? name.get() : info->name();
        }
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            report("exception escaped the reader: " + type + ": " + e.what());
        } catch (...) {
            report("exception escaped the reader: " + type);
        }
    } else {
        report("std::terminate called");
    }
    std::abort();
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "escape-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& tempDir() {
    static const TempDir dir;
    return dir.path();
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) fail("cannot write " + file.string());
}

void fail(std::string_view what) {
    report(what);
    std::abort();
}

}  // namespace fuzz

// Runs before libFuzzer reads its flags, so before -close_fd_mask closes stderr.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::reportFd = ::dup(2);
    if (fuzz::reportFd < 0) fuzz::reportFd = 2;
    std::set_terminate(fuzz::onTerminate);
    return 0;
}
