// A request's curl set-up, its safety limits (schemes, redirects, TLS, body cap, image size)
// and its outcome. Error texts come from curl's code tables, so they never carry the address.
#include "engine/web/WebRequest.h"

#include "engine/platform/Application.h"
#include "engine/web/WebRequestManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool IsHttpUrl(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        size_t n = std::strlen(prefix);
        return url.size() > n && std::equal(prefix, prefix + n, url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

bool IsHeaderText(const std::string& s) {
    // The explicit length 3 keeps the NUL in the set. A line break would start another header
    // line, and a NUL would cut the text short at c_str() in Send.
    return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Each byte is widened before its shift, because a first byte of 0x80 or more would overflow a
// signed int. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

} // namespace

WebRequestPtr WebRequest::Get(const std::string& url) {
    return WebRequestPtr(new WebRequest(Method::Get, url, false));
}

WebRequestPtr WebRequest::Post(const std::string& url, std::string body, std::string contentType) {
    WebRequestPtr request(new WebRequest(Method::Post, url, false));
    request->_requestBody = std::move(body);
    request->_headers.emplace_back("Content-Type", std::move(contentType));
    return request;
}

WebRequestPtr WebRequest::GetTexture(const std::string& url) {
    return WebRequestPtr(new WebRequest(Method::Get, url, true));
}

WebRequest::WebRequest(Method method, std::string url, bool decodeImage)
    : _method(method), _url(std::move(url)), _decodeImage(decodeImage) {
}

WebRequest::~WebRequest() {
    ReleaseTransfer();
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (_sent) {
        return;
    }
    auto same = [&name](const auto& header) {
        // Both ranges have an end, so names of different length never match. Setting
        // "content-type" thus replaces the Content-Type that Post stored instead of adding a
        // second one.
        return std::equal(
            name.begin(), name.end(), header.first.begin(), header.first.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    auto it = std::find_if(_headers.begin(), _headers.end(), same);
    if (it != _headers.end()) {
        it->second = value;
    } else {
        _headers.emplace_back(name, value);
    }
}

void WebRequest::set_timeout(double seconds) {
    // NaN fails the comparison too and gives the default.
    _timeout = seconds > 0.0 ? seconds : DefaultTimeoutSeconds;
}

std::span<const uint8_t> WebRequest::bytes() const {
    return {reinterpret_cast<const uint8_t*>(_body.data()), _body.size()};
}

WaitUntil WebRequest::Send() {
    // The request must already be owned by a shared_ptr. The wait's lambda keeps a reference, so
    // the request lives at least as long as the wait does.
    WebRequestPtr self = shared_from_this();
    WaitUntil wait{[self] { return self->isDone(); }};
    if (_sent || isDone()) {
        return wait;
    }
    _sent = true;
    if (!IsHttpUrl(_url)) {
        Fail(Result::ConnectionError, "Only http and https addresses are allowed");
        return wait;
    }
    for (const auto& [name, value] : _headers) {
        // A colon inside the name would move the point where name and value split. Entries already
        // appended to the list are freed by Fail.
        if (name.empty() || name.find(':') != std::string::npos || !IsHeaderText(name) ||
            !IsHeaderText(value)) {
            Fail(Result::ConnectionError, "Invalid request header");
            return wait;
        }
        _headerList = curl_slist_append(_headerList, (name + ": " + value).c_str());
    }
    if (_method == Method::Post) {
        // Without this curl holds back bodies over 1 MiB waiting for "100 Continue".
        _headerList = curl_slist_append(_headerList, "Expect:");
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        Fail(Result::ConnectionError, "Cannot start a transfer");
        return wait;
    }
    // Stored at once, so that any later Fail or the destructor cleans the handle up.
    _easy = easy;
    static const std::string userAgent = Application::productName() + "/" + Application::version();
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(MaxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Rounded up because curl reads 0 as no limit: 0.0004 seconds becomes 1 ms rather than 0.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(_timeout * 1000.0)));
    // Stops a body whose announced length is too large; OnBody keeps its own count for answers
    // that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (_headerList != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _headerList);
    }
    if (_method == Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(_requestBody.size()));
        // curl does not copy these bytes, so _requestBody must stay unchanged until the transfer
        // ends. The explicit size lets a body contain NUL bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, _requestBody.data());
    }
    if (!WebRequestManager::Add(self, easy)) {
        Fail(Result::ConnectionError, "Cannot start a transfer");
    }
    return wait;
}

void WebRequest::Abort() {
    if (isDone()) {
        return;
    }
    // Holds the object alive through the rest of this call, even if the manager lets go of its
    // reference in Remove.
    WebRequestPtr self = shared_from_this();
    _sent = true;
    // The handle has to leave the manager before Fail cleans it up.
    if (_easy != nullptr) {
        WebRequestManager::Remove(this);
    }
    Fail(Result::ConnectionError, "Request aborted");
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    size_t n = size * count;
    // The subtraction cannot wrap, as the stored body never exceeds the cap. With 8388600 bytes
    // held, a chunk of 8 still fits and one of 9 is refused.
    if (n > MaxBodyBytes - request->_body.size()) {
        request->_overCap = true;
        return 0; // curl ends the transfer with a write error
    }
    request->_body.append(data, n);
    return n;
}

void WebRequest::Finish(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    // Read first, since every path below releases the handle.
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &_responseCode);
    // _overCap is tested ahead of the general code check: stopping in OnBody reaches here as a
    // write error, which would otherwise be reported as a connection error.
    if (_overCap || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(Result::DataProcessingError, "Response body is over the size limit");
        return;
    }
    if (code != CURLE_OK) {
        Fail(Result::ConnectionError, curl_easy_strerror(code));
        return;
    }
    ReleaseTransfer();
    if (_responseCode >= 400) {
        // Set directly rather than through Fail, which would clear the body that callers may read
        // for an HTTP error.
        _result = Result::ProtocolError;
        _error = "HTTP error " + std::to_string(_responseCode);
        return;
    }
    if (_decodeImage) {
        std::string error = DecodeImage();
        if (!error.empty()) {
            Fail(Result::DataProcessingError, std::move(error));
            return;
        }
    }
    _result = Result::Success;
}

std::string WebRequest::DecodeImage() {
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::span<const uint8_t> data = bytes();
    // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), then width at 16
    // and height at 20.
    if (data.size() < 24 || std::memcmp(data.data(), Signature, 8) != 0 ||
        std::memcmp(data.data() + 12, "IHDR", 4) != 0) {
        return "Response is not a PNG image";
    }
    // A small PNG can inflate to gigabytes: the header's size is checked before decoding.
    uint32_t width = BigEndian32(data.data() + 16);
    uint32_t height = BigEndian32(data.data() + 20);
    if (width == 0 || height == 0 || width > MaxImageSide || height > MaxImageSide) {
        return "Image size is out of range";
    }
    // The stream reads _body in place, so the body must not change until decoding ends. The 1
    // passed below makes SDL_image close the stream, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* raw = rw != nullptr ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (raw == nullptr) {
        return std::string("Cannot decode image: ") + IMG_GetError();
    }
    // This packed format makes each uint32_t read as 0xRRGGBBAA on either byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(raw);
    if (rgba == nullptr) {
        return std::string("Cannot decode image: ") + SDL_GetError();
    }
    auto sprite = std::make_shared<SpriteData>();
    sprite->name = "download";
    sprite->width = rgba->w;
    sprite->height = rgba->h;
    sprite->pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // The pitch is in bytes and may include padding after a row, so rows are copied one by one
        // into the tightly packed pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, sprite->pixels.begin() + y * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    _sprite = std::move(sprite);
    return {};
}

void WebRequest::Fail(Result result, std::string error) {
    ReleaseTransfer();
    _result = result;
    _error = std::move(error);
    // Clearing alone would keep the capacity, up to several megabytes, for as long as someone
    // holds the failed request.
    _body.clear();
    _body.shrink_to_fit();
    _sprite.reset();
}

// The handle goes before the header list it points to. Nulling both pointers makes repeated calls
// harmless, such as the destructor's after Finish.
void WebRequest::ReleaseTransfer() {
    if (_easy != nullptr) {
        curl_easy_cleanup(_easy);
        _easy = nullptr;
    }
    if (_headerList != nullptr) {
        curl_slist_free_all(_headerList);
        _headerList = nullptr;
    }
}

} // namespace engine
