// The one curl multi handle every WebRequest goes through. The loop polls it once per frame
// (non-blocking perform, then completed transfers); it keeps requests in flight alive.
#pragma once

#include "engine/web/WebRequest.h"

#include <cstddef>

namespace engine {

class WebRequestManager {
public:
    // Loop side, once per frame: advances every transfer without waiting and ends those done.
    static void Poll();
    // Requests sent and not yet ended.
    static size_t activeCount();
    // Aborts everything in flight and frees the multi handle (program end and test set-up).
    static void Reset();

private:
    friend class WebRequest;
    // Takes a configured easy handle (CURL*) in; false if curl refused it.
    static bool Add(WebRequestPtr request, void* easy);
    // Takes the request's transfer out without ending it; the caller ends the request.
    static void Remove(WebRequest* request);
};

} // namespace engine
