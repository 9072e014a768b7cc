/*
 * Passes each log line to standard error and then to the registered sinks. The level shortcuts all
 * go through one write function, which reads the switches and the sink list from a single shared
 * state. A capture is a sink bound to an object's lifetime: it registers on construction, stores
 * what it is handed and unregisters on destruction.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace owie {
namespace {

struct LogState {
    bool enabled = true;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    // Ids only grow, so key order is also the order in which sinks joined and are called.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

// Built on first use, so static initialisers elsewhere can log before this file's own have run.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (!s.enabled) return;
    // Relies on LogLevel being declared from least to most severe.
    if (s.toStderr && level >= s.stderrLevel) {
        // A string_view need not end in a NUL, so the length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // A sink may remove itself, so walk a copy of the keys.
    std::vector<int> ids;
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    for (int id : ids) {
        // Looked up again each time, because an earlier sink may have removed this one. A sink
        // added meanwhile starts with the next line.
        auto it = s.sinks.find(id);
        if (it != s.sinks.end()) it->second(line);
    }
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetStderr(bool on) {
    State().toStderr = on;
}
void Log::SetStderrLevel(LogLevel lowest) {
    State().stderrLevel = lowest;
}

// Ids start at 1 and are not handed out again after removal, so removing an old id cannot hit a
// newer sink.
int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

// The sink holds `this`, so the object must stay in place, hence no copying. It registers before
// lines_ is constructed, which works because AddSink logs nothing itself.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

// Looks within one line at a time; a text spanning two lines is not found.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_) {
        if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& l : lines_) out += std::string(Prefix(l.level)) + l.text + "\n";
    return out;
}

}  // namespace owie
