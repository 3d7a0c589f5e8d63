// The outbox file (append per event, atomic rewrite when events leave or the file is compacted),
// reading back what a crash left, and the upload with its back-off.
#include "game/marketing/AnalyticsOutbox.h"

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "game/debug/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <utility>

namespace {

constexpr const char* LogPrefix = "AnalyticsOutbox - ";

using Json = nlohmann::ordered_json;

std::string UtcNow() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

// Numbers events within the session, so a server can drop a batch it receives twice (a crash
// between its answer and the rewrite of the file sends it again).
uint64_t NextSequenceNumber() {
    static uint64_t next = 0;
    return next++;
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The event in the form this game writes it, or empty when the line is not one.
std::string Canonical(std::string_view line) {
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return {};
    }
    auto text = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
    };
    auto seq = j.find("seq");
    if (!text("name") || !text("time") || !text("session") || seq == j.end() ||
        !seq->is_number_unsigned()) {
        return {};
    }
    return Dump(
        Json{{"name", j["name"]}, {"time", j["time"]}, {"session", j["session"]}, {"seq", *seq}});
}

} // namespace

AnalyticsOutbox::AnalyticsOutbox(std::string uploadUrl) : _uploadUrl(std::move(uploadUrl)) {
    Load();
}

AnalyticsOutbox::~AnalyticsOutbox() {
    if (_request != nullptr) {
        _request->Abort();
    }
}

std::string AnalyticsOutbox::FilePath() {
    return engine::Application::persistentDataPath() + "/" + FileName;
}

const std::string& AnalyticsOutbox::SessionId() {
    // Not the game's generator: drawing from it would change the game's random sequence.
    static const std::string id = [] {
        std::random_device device;
        std::string hex;
        for (int i = 0; i < 4; ++i) {
            char part[9];
            std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
            hex += part;
        }
        return hex;
    }();
    return id;
}

void AnalyticsOutbox::Record(const std::string& eventName) {
    std::string json = Dump(Json{{"name", eventName},
                                 {"time", UtcNow()},
                                 {"session", SessionId()},
                                 {"seq", NextSequenceNumber()}});
    Push(json);
    if (_needsRewrite || _fileLines >= CompactAfterLines) {
        Rewrite();
    } else if (Append(json)) {
        ++_fileLines;
    } else {
        // A partial line may be in the file now; the next event rewrites it whole.
        _needsRewrite = true;
        Debug::LogWarning(std::string(LogPrefix) + "cannot append to " + FileName + ": " +
                          std::strerror(errno));
    }
}

void AnalyticsOutbox::Poll(double now, bool mayStart) {
    if (_request != nullptr) {
        if (_request->isDone()) {
            FinishUpload(now);
        }
        return;
    }
    if (!mayStart || _uploadUrl.empty() || _events.empty() || now < _nextAttempt) {
        return;
    }
    StartUpload();
}

void AnalyticsOutbox::Load() {
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in.is_open()) {
        return;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // A torn last line: what a crash mid-append leaves. Appending after it would spoil
            // the next event too, so the file is rewritten without it.
            _needsRewrite = true;
            break;
        }
        ++_fileLines;
        const std::string_view line = std::string_view(text).substr(start, end - start);
        std::string json = line.size() <= MaxLineBytes ? Canonical(line) : std::string();
        if (json.empty()) {
            _needsRewrite = true;
        } else {
            Push(std::move(json));
        }
        start = end + 1;
    }
    if (_needsRewrite || _fileLines > MaxEvents) {
        Rewrite();
    }
}

void AnalyticsOutbox::Push(std::string json) {
    _events.push_back(Entry{_nextNumber++, std::move(json)});
    if (_events.size() > MaxEvents) {
        _events.pop_front();
    }
}

bool AnalyticsOutbox::Append(const std::string& json) const {
    std::string error;
    return engine::FileSystem::Append(FilePath(), json + "\n", error);
}

bool AnalyticsOutbox::Rewrite() {
    std::string text;
    for (const Entry& e : _events) {
        text += e.json;
        text += '\n';
    }
    std::string error;
    if (!engine::FileSystem::ReplaceAtomically(FilePath(), text, error)) {
        Debug::LogWarning(std::string(LogPrefix) + "cannot rewrite " + FileName + ": " + error);
        _needsRewrite = true;
        return false;
    }
    _fileLines = _events.size();
    _needsRewrite = false;
    return true;
}

void AnalyticsOutbox::StartUpload() {
    const size_t count = std::min(BatchSize, _events.size());
    std::string body = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            body += ',';
        }
        body += _events[i].json;
    }
    body += ']';
    _batchLast = _events[count - 1].number;
    _request = engine::WebRequest::Post(_uploadUrl, std::move(body), "application/json");
    _request->Send();
}

void AnalyticsOutbox::FinishUpload(double now) {
    const engine::WebRequestPtr request = std::exchange(_request, nullptr);
    const long status = request->responseCode();
    if (request->result() == engine::WebRequest::Result::Success && status >= 200 && status < 300) {
        // The oldest may have been dropped meanwhile; what is left of the batch leaves now.
        while (!_events.empty() && _events.front().number <= _batchLast) {
            _events.pop_front();
        }
        Rewrite();
        _retryDelay = FirstRetrySeconds;
        _nextAttempt = _events.empty() ? now + GatherSeconds : now;
        return;
    }
    _nextAttempt = now + _retryDelay;
    _retryDelay = std::min(_retryDelay * 2.0, MaxRetrySeconds);
    // Error texts come from curl's tables or the status: they never carry the address.
    Debug::LogWarning(
        std::string(LogPrefix) + "upload failed, retrying later: " +
        (request->error().empty() ? "status " + std::to_string(status) : request->error()));
}
