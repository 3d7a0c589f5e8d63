// The analytics client: recorded events wait in a durable outbox file in the persistent data
// folder (one JSON object a line) and go to the upload address in batches, one request at a
// time, leaving the outbox only once the server has accepted them.
#pragma once

#include "engine/web/WebRequest.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class AnalyticsOutbox {
public:
    static constexpr const char* FileName = "AnalyticsOutbox.jsonl";
    // An offline device keeps at most this many events; the oldest go first.
    static constexpr size_t MaxEvents = 10000;
    static constexpr size_t BatchSize = 50;
    // Back-off after a failed upload, in real seconds: doubles from the first to the last.
    static constexpr double FirstRetrySeconds = 30.0;
    static constexpr double MaxRetrySeconds = 600.0;
    // After the outbox has been emptied, events recorded soon after wait this long to share
    // one request (real seconds).
    static constexpr double GatherSeconds = 5.0;

    // Reads what earlier runs left in the outbox. An empty uploadUrl means no traffic at all;
    // the address is never logged.
    explicit AnalyticsOutbox(std::string uploadUrl);
    // Aborts an upload in flight; its events stay in the file for the next run.
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // Appends one event (name, UTC time, session, sequence number) and flushes it to the file.
    void Record(const std::string& eventName);
    // Once per frame, never blocking: ends a finished upload and, if mayStart, starts the next
    // one when due. now: real seconds on a clock that keeps running while the game is paused.
    void Poll(double now, bool mayStart = true);

    // Events waiting to be accepted by the server, oldest first, each one JSON object.
    size_t size() const { return _events.size(); }
    const std::string& event(size_t index) const { return _events[index].json; }
    bool uploading() const { return _request != nullptr; }

    // Persistent data folder + "/AnalyticsOutbox.jsonl".
    static std::string FilePath();
    // 128 random bits in hex, made once per program start.
    static const std::string& SessionId();

private:
    // The file is compacted once it holds this many lines, so dropping the oldest of a full
    // outbox does not rewrite it on every event.
    static constexpr size_t CompactAfterLines = MaxEvents + 1000;
    // Longer lines are not events this game wrote.
    static constexpr size_t MaxLineBytes = 4096;

    struct Entry {
        uint64_t number; // local order, to find a sent batch again after the oldest were dropped
        std::string json;
    };

    void Load();
    void Push(std::string json);
    // Appends one line to the file; false on failure.
    bool Append(const std::string& json) const;
    // Rewrites the whole file from memory, atomically; false (and logged) on failure.
    bool Rewrite();
    void StartUpload();
    void FinishUpload(double now);

    std::string _uploadUrl;
    std::deque<Entry> _events;
    uint64_t _nextNumber = 0;
    size_t _fileLines = 0;      // lines in the file, dropped ones included, until the next rewrite
    bool _needsRewrite = false; // the file no longer matches memory (a write failed)

    engine::WebRequestPtr _request;
    uint64_t _batchLast = 0; // number of the last event in the request in flight
    double _nextAttempt = 0.0;
    double _retryDelay = FirstRetrySeconds;
};
