#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace owie {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log: plain lines on standard error, plus any number of sinks (tests capture with
// LogCapture). Switching it off silences standard error and the sinks alike.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Standard error is on by default; tests and the dump tool may turn it off.
    static void SetStderr(bool on);
    // Lines below this level stay off standard error (the sinks still get them).
    static void SetStderrLevel(LogLevel lowest);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }
    std::string Dump() const;

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace owie
