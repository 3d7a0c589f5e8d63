// The shared multi handle and the list of requests in flight. Nothing here calls game code, so
// a poll never sees the list change under it.
#include "engine/web/WebRequestManager.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct State {
    CURLM* multi = nullptr;
    std::vector<WebRequestPtr> active;
};

State& S() {
    static State state;
    return state;
}

CURLM* Multi() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised && S().multi == nullptr) {
        S().multi = curl_multi_init();
    }
    return S().multi;
}

} // namespace

bool WebRequestManager::Add(WebRequestPtr request, void* easy) {
    CURLM* multi = Multi();
    if (multi == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
        return false;
    }
    S().active.push_back(std::move(request));
    return true;
}

void WebRequestManager::Remove(WebRequest* request) {
    auto& active = S().active;
    auto it = std::find_if(active.begin(), active.end(),
                           [request](const WebRequestPtr& r) { return r.get() == request; });
    if (it == active.end()) {
        return;
    }
    curl_multi_remove_handle(S().multi, request->_easy);
    // The caller holds the request (it is running one of its functions), so this is not the
    // last owner.
    active.erase(it);
}

void WebRequestManager::Poll() {
    if (S().multi == nullptr || S().active.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(S().multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(S().multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result; // the message is gone once the handle is removed
        auto& active = S().active;
        auto it = std::find_if(active.begin(), active.end(),
                               [easy](const WebRequestPtr& r) { return r->_easy == easy; });
        if (it == active.end()) {
            continue;
        }
        WebRequestPtr request = std::move(*it);
        active.erase(it);
        curl_multi_remove_handle(S().multi, easy);
        request->Finish(static_cast<int>(code));
    }
}

size_t WebRequestManager::activeCount() {
    return S().active.size();
}

void WebRequestManager::Reset() {
    std::vector<WebRequestPtr> active = std::move(S().active);
    S().active.clear();
    for (auto& request : active) {
        curl_multi_remove_handle(S().multi, request->_easy);
        request->Fail(WebRequest::Result::ConnectionError, "Request aborted");
    }
    if (S().multi != nullptr) {
        curl_multi_cleanup(S().multi);
        S().multi = nullptr;
    }
}

} // namespace engine
