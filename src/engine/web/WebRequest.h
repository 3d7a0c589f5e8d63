// One HTTP request (GET, POST or an image download) and its outcome. Transfers advance only in
// the loop's "web requests polled" step (WebRequestManager), never inside the call that sent
// them. Only http and https are spoken; addresses, headers and bodies are never logged.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/task/Task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct curl_slist;

namespace engine {

class WebRequest;
using WebRequestPtr = std::shared_ptr<WebRequest>;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };
    enum class Result {
        InProgress,         // not sent yet, or in flight
        Success,            // status below 400, body (and image) complete
        ConnectionError,    // refused address, no connection, timeout, bad redirect, aborted
        ProtocolError,      // the server answered with status 400 or above
        DataProcessingError // body over the cap, or an image that does not decode
    };

    static constexpr double DefaultTimeoutSeconds = 10.0;
    static constexpr size_t MaxBodyBytes = 8 * 1024 * 1024;
    static constexpr int MaxRedirects = 5;
    static constexpr int MaxImageSide = 4096; // pixels, checked before decoding

    static WebRequestPtr Get(const std::string& url);
    static WebRequestPtr Post(const std::string& url, std::string body, std::string contentType);
    // A GET whose body is decoded from PNG into sprite() once done.
    static WebRequestPtr GetTexture(const std::string& url);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Before Send. Names or values with line breaks make Send refuse the request.
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Whole-transfer limit in real seconds, before Send; zero or less restores the default.
    void set_timeout(double seconds);
    double timeout() const { return _timeout; }

    // Starts the transfer (once; later calls do nothing). An address that is not http or https,
    // or a bad header, ends the request at once with an error. The returned wait ends on the
    // first frame the request is done: co_await request->Send();
    WaitUntil Send();
    // Ends the request now with an error, in flight or not yet sent; no effect once done.
    void Abort();

    Method method() const { return _method; }
    bool isDone() const { return _result != Result::InProgress; }
    Result result() const { return _result; }
    // HTTP status of the last answer; 0 when none came.
    long responseCode() const { return _responseCode; }
    // Why the request failed; empty on success and while in progress.
    const std::string& error() const { return _error; }
    // The response body (also for HTTP errors; empty after a connection or data error).
    const std::string& text() const { return _body; }
    std::span<const uint8_t> bytes() const;
    // The decoded image of a GetTexture request that succeeded (SpriteData's default pivot and
    // scale; callers copy it to set their own); null otherwise.
    const Sprite& sprite() const { return _sprite; }

private:
    friend class WebRequestManager;

    WebRequest(Method method, std::string url, bool decodeImage);
    void Fail(Result result, std::string error);
    // Manager side: the transfer ended with this curl code (CURLcode).
    void Finish(int curlCode);
    // Fills _sprite from the body; the reason on failure, else empty.
    std::string DecodeImage();
    void ReleaseTransfer();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    Method _method;
    std::string _url;
    bool _decodeImage;
    std::string _requestBody;
    std::vector<std::pair<std::string, std::string>> _headers;
    double _timeout = DefaultTimeoutSeconds;
    bool _sent = false;
    bool _overCap = false;

    void* _easy = nullptr; // CURL (a void typedef), only while in flight
    curl_slist* _headerList = nullptr;

    Result _result = Result::InProgress;
    long _responseCode = 0;
    std::string _error;
    std::string _body;
    Sprite _sprite;
};

} // namespace engine
