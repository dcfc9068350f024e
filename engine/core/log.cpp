/*
 * Filters each line, echoes it to stderr where due, then hands it to the registered sinks.
 * LogCapture is one such sink, storing the lines it receives for later queries.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Info && !enabled_ && !forceOn_) return;
    LogLine line{level, std::string(text)};
    if (level != LogLevel::Info || echoInfo_) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
    }
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = sinks_;
    // Because of the copy, a sink removed during this loop still gets the current line, and one
    // added gets only later lines.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::addSink(Sink sink) {
    int id = nextSinkId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

LogCapture::LogCapture(Log& log) : log_(log) {
    // The sink holds this object's address, so the capture must not move, and the log must outlive
    // it for the destructor to unregister.
    id_ = log_.addSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log_.removeSink(id_); }

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not occurrences: "a" in the single line "banana" gives 1. An empty text
// matches every line.
int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace engine
