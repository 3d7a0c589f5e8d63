// Web requests against the loopback server: bodies, errors, frame polling, refused schemes,
// redirects, the body cap, image decoding, abort and engine reset.
#include "engine/web/WebRequest.h"
#include "engine/core/GameObject.h"
#include "engine/web/WebRequestManager.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/LoopbackHttpServer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using engine::WebRequest;
using Result = engine::WebRequest::Result;
using Response = LoopbackHttpServer::Response;
using namespace std::chrono_literals;

// Sends requests to a server on the loopback address and checks both ends: the result, code, body
// and error the request finishes with, and what the server recorded. Send starts a request, but a
// transfer moves forward while frames run, so the tests alternate Step with short sleeps that give
// the server's thread time to answer. Replies are set up before the frames that fetch them. The
// empty component serves as the owner on which a test can start a task.
class Runner : public engine::Component {};

class WebRequestTest : public EngineFixture {
protected:
    // The test framework builds a new fixture for each test, so replies and request counts never
    // carry over.
    LoopbackHttpServer server;

    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a server that failed to start.
        ASSERT_TRUE(server.listening());
    }

    // Runs frames, pausing briefly after each for the server thread, until done holds or the
    // frame budget (several seconds of pauses) runs out.
    template <typename Done> static void StepUntil(Done done, int maxFrames = 5000) {
        // The condition is checked before each frame, so nothing runs if it already holds. Running
        // out of budget reports no failure here; the caller's own checks must notice it.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(1ms);
        }
    }
    static void StepUntilDone(const engine::WebRequestPtr& request) {
        StepUntil([&request] { return request->isDone(); });
    }
    // A PNG file's bytes, width x height, top-left pixel red, every other pixel blue.
    std::string MakePng(int width, int height) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
        EXPECT_NE(surface, nullptr);
        for (int y = 0; y < height; ++y) {
            // The pitch is in bytes and may be larger than width * 4, so the row address is worked
            // out on a byte pointer before the cast.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    y * surface->pitch);
            for (int x = 0; x < width; ++x) {
                // RGBA8888 packs red in the highest byte and alpha in the lowest: 0xFF0000FF is
                // opaque red, 0x0000FFFF opaque blue.
                row[x] = x == 0 && y == 0 ? 0xFF0000FFu : 0x0000FFFFu;
            }
        }
        // Every call uses the same file name, so a later image overwrites the earlier one; the
        // bytes are returned as a string and do not depend on the file.
        std::string path = (_saveDir / "image.png").string();
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace

TEST_F(WebRequestTest, GetDeliversStatusAndBodyToAnAwaitingTask) {
    server.Respond("/hello", Response().Body("hi there"));
    auto request = WebRequest::Get(server.Url("/hello?x=1"));
    std::string seen;
    bool resumed = false;
    // The request is taken by value, so the suspended task holds its own reference. The lambda
    // captures nothing, because captures would live in the lambda object and not in the
    // coroutine's frame; the two reference parameters need the test's locals to stay alive.
    auto routine = [](engine::WebRequestPtr r, std::string& text, bool& flag) -> engine::Task {
        co_await r->Send();
        text = r->text();
        flag = true;
    };
    auto* runner = engine::GameObject::Create("runner")->AddComponent<Runner>();
    runner->StartTask(routine(request, seen, resumed));
    // Waits for the flag, not for isDone, because the request being finished does not by itself
    // show that the task has resumed.
    StepUntil([&resumed] { return resumed; });

    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(seen, "hi there");
    EXPECT_EQ(request->bytes().size(), 8u);
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    // The reply was registered for /hello without the query, yet the full target, query included,
    // reaches the server.
    EXPECT_EQ(got[0].target, "/hello?x=1");
}

TEST_F(WebRequestTest, PostSendsBodyContentTypeAndHeaders) {
    auto request = WebRequest::Post(server.Url("/submit"), "{\"a\":1}", "application/json");
    request->SetRequestHeader("X-Token", "abc");
    request->Send();
    StepUntilDone(request);

    EXPECT_EQ(request->result(), Result::Success);
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, "{\"a\":1}");
    EXPECT_EQ(got[0].header("Content-Type"), "application/json");
    // Set as X-Token and looked up in lower case: header names ignore case.
    EXPECT_EQ(got[0].header("x-token"), "abc");
}

TEST_F(WebRequestTest, HttpErrorStatusesAreErrorsWithTheirCodeAndKeepTheBody) {
    for (int status : {400, 404, 500}) {
        SCOPED_TRACE(status);
        // Without a path the reply serves any target, so each pass replaces the reply of the one
        // before.
        server.Respond(Response().Status(status).Body("nope"));
        auto request = WebRequest::Get(server.Url("/missing"));
        request->Send();
        StepUntilDone(request);
        EXPECT_EQ(request->result(), Result::ProtocolError);
        EXPECT_EQ(request->responseCode(), status);
        EXPECT_NE(request->error(), "");
        // The body of an error reply stays readable, so callers can show the server's own
        // explanation.
        EXPECT_EQ(request->text(), "nope");
    }
}

TEST_F(WebRequestTest, RefusedConnectionAndTimeoutAreConnectionErrors) {
    LoopbackHttpServer::ClosedPort closed;
    ASSERT_NE(closed.port(), 0);
    auto refused =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(closed.port()) + "/anything");
    refused->Send();
    StepUntilDone(refused);
    EXPECT_EQ(refused->result(), Result::ConnectionError);
    EXPECT_NE(refused->error(), "");
    // No HTTP reply ever arrived, so there is no status to report and the code stays 0.
    EXPECT_EQ(refused->responseCode(), 0);

    // The delay is far longer than the 0.2 s timeout below, so the timeout is what ends the
    // request.
    server.Respond(Response().Body("late").Delay(10s));
    auto slow = WebRequest::Get(server.Url("/slow"));
    slow->set_timeout(0.2);
    slow->Send();
    StepUntilDone(slow);
    EXPECT_EQ(slow->result(), Result::ConnectionError);
    EXPECT_NE(slow->error(), "");
    EXPECT_EQ(slow->text(), "");
    // One request in total: the slow one arrived, the refused one never got here.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(WebRequestTest, RequestStaysPendingUntilFramesArePolled) {
    server.Respond(Response().Body("ok"));
    auto request = WebRequest::Get(server.Url("/"));
    request->Send();
    std::this_thread::sleep_for(50ms); // ample time for the server, had anything been sent
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);
    EXPECT_EQ(server.requestCount(), 0u);
    // The manager counts a request from Send on, before any bytes have moved, and drops it once it
    // is done.
    EXPECT_EQ(engine::WebRequestManager::activeCount(), 1u);

    StepUntilDone(request);
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(engine::WebRequestManager::activeCount(), 0u);
}

TEST_F(WebRequestTest, AddressesThatAreNotHttpAreRefusedAtOnce) {
    std::string port = std::to_string(server.port());
    // These cover other schemes, a missing scheme and a missing host. The httpx entry begins with
    // the letters http, so comparing just those four would let it through.
    for (const std::string& url : std::vector<std::string>{
             "file:///etc/hosts", "ftp://127.0.0.1:" + port + "/", "gopher://127.0.0.1:" + port,
             "127.0.0.1:" + port + "/", "httpx://127.0.0.1:" + port + "/", "http://", ""}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->Send();
        // Checked without a frame in between: the refusal happens inside Send, and the request
        // never joins the active ones.
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_NE(request->error(), "");
    }
    EXPECT_EQ(engine::WebRequestManager::activeCount(), 0u);
    // Gives a connection that was started in spite of the error time to show up at the server.
    Step(10);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToHttpAndOnlyAFewTimes) {
    // Listens where the ftp redirect points, so an attempt to follow it would be seen as a
    // connection.
    LoopbackHttpServer ftpTarget; // curl would follow ftp by default
    ASSERT_TRUE(ftpTarget.listening());
    server.Respond("/final", Response().Body("landed"));
    server.Respond("/to-final", Response().Status(302).Header("Location", "/final"));
    server.Respond("/to-ftp", Response().Status(302).Header(
                                  "Location",
                                  "ftp://127.0.0.1:" + std::to_string(ftpTarget.port()) + "/file"));
    server.Respond("/loop", Response().Status(302).Header("Location", "/loop"));
    struct Case {
        const char* path;
        Result result;
        const char* body;
    };
    for (const Case& c : {Case{"/to-final", Result::Success, "landed"},
                          Case{"/to-ftp", Result::ConnectionError, ""},
                          Case{"/loop", Result::ConnectionError, ""}}) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(server.Url(c.path));
        // Bounds each case, so a redirect that went wrong cannot hold the test for the whole frame
        // budget.
        request->set_timeout(2.0);
        request->Send();
        StepUntilDone(request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->text(), c.body);
    }
    size_t loops = 0;
    for (const auto& r : server.requests()) {
        loops += r.target == "/loop" ? 1 : 0;
    }
    // The first request plus one for every redirect followed: with a limit of N, the server sees
    // /loop N + 1 times before the client gives up.
    EXPECT_EQ(loops, static_cast<size_t>(WebRequest::MaxRedirects) + 1);
    EXPECT_EQ(ftpTarget.connectionCount(), 0u);
}

TEST_F(WebRequestTest, BodyOverTheCapIsAnErrorWithOrWithoutContentLength) {
    for (bool omitLength : {false, true}) {
        // The two sides of the limit: a body of exactly MaxBodyBytes is accepted, and one byte
        // more is an error.
        for (size_t size : {WebRequest::MaxBodyBytes, WebRequest::MaxBodyBytes + 1}) {
            SCOPED_TRACE(testing::Message() << "omitLength " << omitLength << " size " << size);
            Response response;
            response.body.assign(size, 'x');
            // Without a Content-Length the size is not announced, so the client has to count the
            // bytes as they arrive.
            response.omitContentLength = omitLength;
            server.Respond(std::move(response));
            auto request = WebRequest::Get(server.Url("/big"));
            request->Send();
            StepUntilDone(request);
            bool fits = size <= WebRequest::MaxBodyBytes;
            EXPECT_EQ(request->result(), fits ? Result::Success : Result::DataProcessingError);
            // An oversized body is dropped whole; the part that fitted is not handed out.
            EXPECT_EQ(request->text().size(), fits ? size : 0u);
        }
    }
}

TEST_F(WebRequestTest, ImageDownloadDecodesPngIntoASpriteOfItsSize) {
    server.Respond(Response().Body(MakePng(3, 2)).ContentType("image/png"));
    auto request = WebRequest::GetTexture(server.Url("/icon.png"));
    request->Send();
    StepUntilDone(request);

    ASSERT_EQ(request->result(), Result::Success) << request->error();
    const engine::Sprite& sprite = request->sprite();
    // Fatal, because the lines below dereference the sprite; the same goes for the size check
    // before indexing.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    ASSERT_EQ(sprite->pixels.size(), 6u);
    EXPECT_EQ(sprite->pixels[0], 0xFF0000FFu);
    // Pixels are stored row by row, so index 5 is x 2 in row 1: 1 * 3 + 2. Checking the first and
    // last pixel catches swapped channels and a flipped image.
    EXPECT_EQ(sprite->pixels[5], 0x0000FFFFu);
}

TEST_F(WebRequestTest, ImageThatDoesNotDecodeOrIsTooLargeIsAnError) {
    std::string huge = MakePng(1, 1);
    // Width 5000 in the header: refused before any pixel is inflated.
    huge[16] = 0;
    huge[17] = 0;
    // A PNG has 8 signature bytes, then a 4-byte length and a 4-byte chunk type, so the width
    // starts at byte 16, high byte first. 0x1388 = 19 * 256 + 136 = 5000.
    huge[18] = 0x13;
    huge[19] = static_cast<char>(0x88);
    // The signature and the header chunk take 8 + 25 = 33 bytes, so a cut at 40 keeps the
    // dimensions readable but loses the pixel data.
    std::string truncated = MakePng(4, 4).substr(0, 40);
    for (const std::string& body : {std::string("<html>not an image</html>"), huge, truncated}) {
        server.Respond(Response().Body(body).ContentType("image/png"));
        auto request = WebRequest::GetTexture(server.Url("/icon.png"));
        request->Send();
        StepUntilDone(request);
        EXPECT_EQ(request->result(), Result::DataProcessingError);
        EXPECT_NE(request->error(), "");
        EXPECT_EQ(request->sprite(), nullptr);
        // The transfer itself succeeded, so the status stays 200; the result alone tells of the
        // failed decode.
        EXPECT_EQ(request->responseCode(), 200);
    }
}

TEST_F(WebRequestTest, AbortAndEngineResetEndRequestsInFlightForGood) {
    server.Respond(Response().Body("late").Delay(10s));
    auto aborted = WebRequest::Get(server.Url("/a"));
    auto reset = WebRequest::Get(server.Url("/b"));
    aborted->Send();
    reset->Send();
    // Both requests must have reached the server first; otherwise Abort and Reset would be tested
    // on transfers that had not really begun.
    StepUntil([this] { return server.requestCount() == 2; });

    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result(), Result::ConnectionError);
    // Aborting one request takes it off the active list at once and leaves the other running.
    EXPECT_EQ(engine::WebRequestManager::activeCount(), 1u);

    engine::Loop::Reset();
    // Reset finishes the request instead of just forgetting it, so code that still holds the
    // pointer sees it done and does not wait forever.
    EXPECT_TRUE(reset->isDone());
    EXPECT_EQ(reset->result(), Result::ConnectionError);
    EXPECT_EQ(engine::WebRequestManager::activeCount(), 0u);

    Step(5);
    // An aborted request cannot be used again: a second Send changes neither its result nor the
    // active count.
    aborted->Send();
    EXPECT_EQ(aborted->result(), Result::ConnectionError);
    EXPECT_EQ(engine::WebRequestManager::activeCount(), 0u);
}
