// The engine's log. Info lines are what the game writes; the game switches them off
// at start-up, so a developer run can force them on and tests can read them through
// a sink. Warnings and errors (broken content, refused addresses) are never dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    // The switch the game turns off; dropped lines never reach a sink.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Keeps info lines flowing even after the game switched the log off.
    void setForceOn(bool on) { forceOn_ = on; }
    bool forceOn() const { return forceOn_; }

    void info(std::string_view text);
    void warning(std::string_view text);
    void error(std::string_view text);
    void write(LogLevel level, std::string_view text);

    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);
    // Mirror lines to stderr (on by default for warnings and errors only).
    void setEcho(bool infoToo) { echoInfo_ = infoToo; }

private:
    bool enabled_ = true;
    bool forceOn_ = false;
    bool echoInfo_ = false;
    int nextSinkId_ = 1;
    std::vector<std::pair<int, Sink>> sinks_;
};

// Collects lines for inspection in tests and tools.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts(LogLevel level = LogLevel::Info) const;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    Log& log_;
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
