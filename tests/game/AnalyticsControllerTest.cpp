// Analytics events through the age rule, the durable outbox and its upload against the loopback
// server; attribution settings; the age gate's instance rule and stored range.
#include "game/marketing/AnalyticsController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "fixtures/AgeGate.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/LoopbackHttpServer.h"
#include "game/debug/Debug.h"
#include "game/marketing/AttributionController.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/save/SaveGameController.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using AgeRange = UIPrivacyController::AgeRangeType;
using Json = nlohmann::json;
using Response = LoopbackHttpServer::Response;
using namespace std::chrono_literals;

// Runs the real controller, outbox file and upload against a server inside the test process. A
// test chooses the upload address, creates the scene, records events, then steps frames until the
// outbox has settled, and compares three places: the events in memory, the lines in the file and
// the requests at the server.
class AnalyticsControllerTest : public EngineFixture {
protected:
    // A member, so each test has its own server and its counts start from zero.
    LoopbackHttpServer server;

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::ForgetDebugFileForTests();
        // A fatal failure in SetUp makes the framework leave out the test body, so no test runs
        // against a server that is not there.
        ASSERT_TRUE(server.listening());
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }

    // Settings whose analytics section names this upload address; empty = no section at all.
    static void UseUploadUrl(const std::string& url) {
        // Replaces the settings as a whole. It has to come before the controller is created in
        // order to count for it.
        engine::Settings::Override(url.empty() ? Json::object()
                                               : Json{{"analytics", {{"uploadUrl", url}}}});
    }
    // The objects the events depend on, as the game scene creates them.
    static AnalyticsController* CreateScene(AgeRange range = AgeRange::None) {
        // The order matters: the age gate reads the save record once, when it is created, so the
        // record must exist and hold the range before that. The analytics controller comes last,
        // when both are in place.
        auto* save =
            engine::GameObject::Create("SaveGameController")->AddComponent<SaveGameController>();
        save->SaveGameData().AgeRangeType = range;
        engine::GameObject::Create("UIPrivacyController")->AddComponent<UIPrivacyController>();
        return engine::GameObject::Create("AnalyticsController")
            ->AddComponent<AnalyticsController>();
    }
    // A new program start: only the files are left.
    static AnalyticsController* Restart(const std::string& url, AgeRange range = AgeRange::None) {
        // Drops all objects, so pointers from before this call are dead and callers must take the
        // returned one. The save folder is left alone, which is how the outbox file reaches the
        // new controller.
        engine::Loop::Reset();
        Debug::ForgetDebugFileForTests();
        UseUploadUrl(url);
        return CreateScene(range);
    }
    static void SetRange(AgeRange range) { AgeGate::Restart(range); }

    // Frames with a short pause after each, for the server thread, until done holds.
    template <typename Done> static void StepUntil(Done done, int maxFrames = 5000) {
        // The condition is tested before each frame, so one that already holds costs none. Running
        // out of frames is not reported here, and callers must check the result themselves. With
        // the pause, 5000 frames are at least five seconds of real time.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(1ms);
        }
    }
    // Long enough for a request to reach the loopback server, had one been sent.
    static void StepWithPauses(int frames = 100) {
        // The condition never holds, so the full number of frames is run: 100 of them take at
        // least a tenth of a second.
        StepUntil([] { return false; }, frames);
    }

    std::filesystem::path OutboxPath() const { return _saveDir / AnalyticsOutbox::FileName; }
    // A missing file reads as an empty string, so comparing with "" accepts both a file that was
    // emptied and one never written.
    std::string OutboxText() const {
        std::ifstream in(OutboxPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // One entry per stored line. A newline at the end adds no empty entry, but a last line cut off
    // before its newline still counts.
    std::vector<std::string> OutboxLines() const {
        std::vector<std::string> lines;
        std::istringstream in(OutboxText());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // The outbox hands out an event as JSON text. Text that does not parse throws, which fails the
    // test.
    static std::string Name(const AnalyticsOutbox& outbox, size_t index) {
        return Json::parse(outbox.event(index))["name"];
    }
    // In queue order, oldest first, so that order can be compared along with content.
    static std::vector<std::string> Names(const AnalyticsOutbox& outbox) {
        std::vector<std::string> names;
        for (size_t i = 0; i < outbox.size(); ++i) {
            names.push_back(Name(outbox, i));
        }
        return names;
    }
    // The same for a batch as the server received it, already parsed.
    static std::vector<std::string> Names(const Json& batch) {
        std::vector<std::string> names;
        for (const Json& e : batch) {
            names.push_back(e["name"]);
        }
        return names;
    }
};

// Names to run through the under-thirteen rule, so that it is tried on many kinds of event and not
// just one.
const std::vector<std::string> AllEventNames = {"GameFirstPlay",
                                                "GameQuit",
                                                "GameQuitBeforeEngagement",
                                                "UIGame",
                                                "UIGameContinue",
                                                "UIGameContinueYes",
                                                "UIGameOver",
                                                "UIMission",
                                                "UIMissionClaimed",
                                                "UIMissionMultipleClaimed",
                                                "UIShop",
                                                "UIShopItemBought",
                                                "UIShopItemMultipleBought",
                                                "UIConfirmRewardAd",
                                                "UIConfirmRewardAdYes",
                                                "UIConfirmMission",
                                                "UIConfirmMissionYes",
                                                "UITutorial",
                                                "UIMarketingCrossPromotionSaw",
                                                "UIMarketingCrossPromotionClicked"};

} // namespace

TEST_F(AnalyticsControllerTest, TheRangeAtEachCallDecidesAndUnderThirteenRecordsNothing) {
    UseUploadUrl("");
    AnalyticsController* analytics = CreateScene();
    struct Case {
        AgeRange range;
        const char* event;
    };
    // The range changes before each event while the controller stays the same, so the answer
    // cannot be one remembered from its creation. Of the four events only UIGame, sent as under
    // thirteen, must be missing.
    for (const Case& c :
         {Case{AgeRange::None, "GameFirstPlay"}, Case{AgeRange::YoungerThanThirteen, "UIGame"},
          Case{AgeRange::ThirteenToSeventeen, "UIShop"},
          Case{AgeRange::EighteenAndOlder, "UIMission"}}) {
        SetRange(c.range);
        analytics->CustomEvent(c.event);
    }
    // GameFirstPlay was recorded before the player answered, and it stays queued after the answer
    // under thirteen.
    EXPECT_EQ(Names(*analytics->Outbox()),
              (std::vector<std::string>{"GameFirstPlay", "UIShop", "UIMission"}));
    // No frame has run since the events, so each was written to the file inside its own call.
    EXPECT_EQ(OutboxLines().size(), 3u);

    // Between scenes there is no gate; the stored answer still holds.
    SetRange(AgeRange::YoungerThanThirteen);
    engine::Destroy(UIPrivacyController::Instance()->gameObject());
    // The destroyed gate is gone after this frame, and the assertion below makes sure of it before
    // the fallback is tried.
    Step(1);
    ASSERT_EQ(UIPrivacyController::Instance(), nullptr);
    analytics->CustomEvent("GameQuit");
    EXPECT_EQ(analytics->Outbox()->size(), 3u);
    EXPECT_EQ(OutboxLines().size(), 3u);
}

TEST_F(AnalyticsControllerTest, UnderThirteenNoEventReachesTheFileOrTheServer) {
    // A working address, so the lack of requests comes from the age rule and not from having
    // nowhere to send.
    UseUploadUrl(server.Url("/events"));
    AnalyticsController* analytics = CreateScene(AgeRange::YoungerThanThirteen);
    for (const std::string& name : AllEventNames) {
        analytics->CustomEvent(name);
    }
    StepWithPauses();
    EXPECT_EQ(analytics->Outbox()->size(), 0u);
    EXPECT_EQ(OutboxText(), "");

    // An event queued before the answer stays on the device once the player is under 13.
    SetRange(AgeRange::None);
    // Recorded while no answer is given. No frame runs before the range changes, so the upload has
    // no chance to start in between.
    analytics->CustomEvent("GameFirstPlay");
    SetRange(AgeRange::YoungerThanThirteen);
    StepWithPauses();
    EXPECT_EQ(analytics->Outbox()->size(), 1u);
    // Counts connections and not requests, so even one opened and left unused would fail.
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(AnalyticsControllerTest, EventsWrittenBeforeARestartAreUploadedAfterIt) {
    // Without an address the first session can only write, which leaves both events for the second
    // to send.
    UseUploadUrl("");
    AnalyticsController* analytics = CreateScene();
    analytics->CustomEvent("GameFirstPlay");
    analytics->CustomEvent("UIGame");
    StepWithPauses(10);
    ASSERT_EQ(OutboxLines().size(), 2u);

    // The old controller is gone after the restart, so the pointer is taken anew.
    analytics = Restart(server.Url("/events"));
    ASSERT_EQ(analytics->Outbox()->size(), 2u);
    // Waits for the queue to be empty and the transfer to be over. With either alone the test
    // could look while the exchange is still being finished.
    StepUntil(
        [&] { return analytics->Outbox()->size() == 0 && !analytics->Outbox()->uploading(); });

    auto requests = server.requests();
    // Both events travel together in one JSON array.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/events");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    Json batch = Json::parse(requests[0].body);
    ASSERT_TRUE(batch.is_array());
    EXPECT_EQ(Names(batch), (std::vector<std::string>{"GameFirstPlay", "UIGame"}));
    // UTC with milliseconds, as in 2024-01-02T03:04:05.006Z.
    const std::regex isoUtc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const Json& e : batch) {
        EXPECT_TRUE(std::regex_match(e["time"].get<std::string>(), isoUtc)) << e;
        // The restart is only simulated: the process is the same, so events recorded before it
        // still carry the current session id.
        EXPECT_EQ(e["session"], AnalyticsOutbox::SessionId());
    }
    // The sequence number rises within the batch, which gives an order even to events with the
    // same time stamp.
    EXPECT_LT(batch[0]["seq"].get<uint64_t>(), batch[1]["seq"].get<uint64_t>());
    EXPECT_TRUE(std::regex_match(AnalyticsOutbox::SessionId(), std::regex("[0-9a-f]{32}")));
    // An accepted batch is removed from the file too, or the next start would send it again.
    EXPECT_EQ(OutboxText(), "");
}

TEST_F(AnalyticsControllerTest, RejectedBatchIsKeptAndRetriedAfterADoublingRealTimeBackOff) {
    server.Respond(Response().Status(500));
    UseUploadUrl(server.Url("/events"));
    AnalyticsController* analytics = CreateScene();
    const AnalyticsOutbox* outbox = analytics->Outbox();
    analytics->CustomEvent("UIGameOver");
    // Builds the condition for a given request count. That count is copied because it is a
    // parameter that ends with the outer call, while the condition is used later. Waiting for the
    // transfer to end as well means the answer has been handled, not just the request received.
    auto settled = [&](size_t requests) {
        return [&, requests] { return server.requestCount() == requests && !outbox->uploading(); };
    };
    StepUntil(settled(1));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(outbox->size(), 1u);
    // A rejected event stays in memory and in the file, so it would also survive a restart at this
    // point.
    EXPECT_EQ(OutboxLines().size(), 1u);

    // The back-off runs on the real clock: a paused game does not hold it back.
    engine::Time::set_timeScale(0.0f);
    // One second short of the first delay, so there must be no second request yet.
    StepSeconds(AnalyticsOutbox::FirstRetrySeconds - 1.0);
    EXPECT_EQ(server.requestCount(), 1u);
    StepUntil(settled(2));
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(outbox->size(), 1u);

    // The second attempt has been rejected by now, so the third is the first to be accepted.
    server.Respond(Response().Status(200));
    // One second short of twice the first delay. A wait that had not doubled would be over by now,
    // and the count would already be three.
    StepSeconds(2.0 * AnalyticsOutbox::FirstRetrySeconds - 1.0);
    EXPECT_EQ(server.requestCount(), 2u);
    StepUntil([&] { return outbox->size() == 0 && !outbox->uploading(); });

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The same single event in all three attempts: it was neither lost nor doubled while it
    // waited.
    for (const auto& request : requests) {
        EXPECT_EQ(Names(Json::parse(request.body)), std::vector<std::string>{"UIGameOver"});
    }
    EXPECT_EQ(OutboxText(), "");
}

TEST_F(AnalyticsControllerTest, ManyEventsGoInOrderedBatchesOfFiftyEachSentOnce) {
    UseUploadUrl(server.Url("/events"));
    AnalyticsController* analytics = CreateScene();
    // All 120 are queued before a frame runs, so the first batch can already be a full one.
    for (int i = 0; i < 120; ++i) {
        analytics->CustomEvent("E" + std::to_string(i));
    }
    const AnalyticsOutbox* outbox = analytics->Outbox();
    StepUntil([&] { return outbox->size() == 0 && !outbox->uploading(); });

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<std::string> sent;
    std::vector<size_t> sizes;
    for (const auto& request : requests) {
        std::vector<std::string> names = Names(Json::parse(request.body));
        sizes.push_back(names.size());
        sent.insert(sent.end(), names.begin(), names.end());
    }
    // 120 events go out as 50 + 50 + 20, the last batch taking what is left.
    EXPECT_EQ(sizes, (std::vector<size_t>{50, 50, 20}));
    ASSERT_EQ(sent.size(), 120u);
    // The batches joined together give E0 to E119 in order, so none was left out, repeated or
    // moved at a batch border.
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(sent[i], "E" + std::to_string(i));
    }
}

TEST_F(AnalyticsControllerTest, WithoutAnHttpUploadAddressNothingIsSent) {
    // Uses the port of the listening server, so a client that ignored the scheme would still
    // connect and be counted.
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/events";
    // Four ways to have no usable address: no analytics section, a section without the key, an
    // empty address, and one that is not HTTP.
    for (const Json& settings :
         {Json::object(), Json{{"analytics", Json::object()}},
          Json{{"analytics", {{"uploadUrl", ""}}}}, Json{{"analytics", {{"uploadUrl", ftp}}}}}) {
        SCOPED_TRACE(settings.dump());
        engine::Loop::Reset();
        // Done after the reset and before the new controller. Otherwise the event of the previous
        // round would be loaded again and the count would be 2 instead of 1.
        std::filesystem::remove(OutboxPath());
        engine::Settings::Override(settings);
        AnalyticsController* analytics = CreateScene();
        analytics->CustomEvent("UIGame");
        StepWithPauses();
        // Not sending is no reason to discard: the event is kept in memory and in the file.
        EXPECT_EQ(analytics->Outbox()->size(), 1u);
        EXPECT_EQ(OutboxLines().size(), 1u);
    }
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(AnalyticsControllerTest, DamagedLinesAreSkippedAndLaterEventsStayIntact) {
    const std::string kept =
        R"({"name":"UIShop","time":"2024-01-02T03:04:05.006Z","session":"ab","seq":7})";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the controller loads it. Of the four lines only the third is a whole event: the first
    // is no JSON, the second has an empty name and the last breaks off without a newline.
    std::ofstream(OutboxPath(), std::ios::binary)
        << "not json\n"
        << R"({"name":"","time":"t","session":"s","seq":1})"
        << "\n"
        << kept << "\n"
        << R"({"name":"UIGa)"; // a crash mid-append
    UseUploadUrl("");
    AnalyticsController* analytics = CreateScene();
    EXPECT_EQ(Names(*analytics->Outbox()), std::vector<std::string>{"UIShop"});
    // The file ended in half a line. If this event were simply appended, it would join that half
    // and be lost at the next start, which the restart below checks.
    analytics->CustomEvent("UIGame");

    analytics = Restart("");
    EXPECT_EQ(Names(*analytics->Outbox()), (std::vector<std::string>{"UIShop", "UIGame"}));
    // Compared as parsed JSON, so a different order of the keys would not matter. Time, session
    // and number must be those of the earlier session.
    EXPECT_EQ(Json::parse(analytics->Outbox()->event(0)), Json::parse(kept));
    // The damaged lines are gone from the file as well, not just skipped when it is read.
    EXPECT_EQ(OutboxLines().size(), 2u);
}

TEST_F(AnalyticsControllerTest, AFullOutboxDropsTheOldestEvents) {
    UseUploadUrl("");
    AnalyticsController* analytics = CreateScene();
    // Five more than fit, so E0 to E4 must go and E5 becomes the oldest.
    const size_t total = AnalyticsOutbox::MaxEvents + 5;
    for (size_t i = 0; i < total; ++i) {
        analytics->CustomEvent("E" + std::to_string(i));
    }
    const AnalyticsOutbox* outbox = analytics->Outbox();
    ASSERT_EQ(outbox->size(), AnalyticsOutbox::MaxEvents);
    EXPECT_EQ(Name(*outbox, 0), "E5");
    EXPECT_EQ(Name(*outbox, outbox->size() - 1), "E" + std::to_string(total - 1));

    // The limit and the choice of what to drop must hold for the file too, so both are checked
    // again on what a new start reads.
    outbox = Restart("")->Outbox();
    ASSERT_EQ(outbox->size(), AnalyticsOutbox::MaxEvents);
    EXPECT_EQ(Name(*outbox, 0), "E5");
    EXPECT_EQ(OutboxLines().size(), AnalyticsOutbox::MaxEvents);
}

TEST_F(AnalyticsControllerTest, AttributionSettingsAreReadWithWhiteSpaceRemoved) {
    struct Case {
        Json settings;
        bool enabled;
        const char* guid;
    };
    // Nothing set gives the defaults: enabled, with no id. In the second case blanks, tab and
    // newline vanish from inside the value as well as from its ends. In the third the attribution
    // section wins for the id, yet the switch it lacks is still taken from analytics, so the
    // fallback works key by key. In the last, values of the wrong type count as not set.
    for (const Case& c : std::vector<Case>{
             {Json::object(), true, ""},
             {Json{{"analytics", {{"appGUID", " ab c\t12\n"}, {"attributionEnabled", false}}}},
              false, "abc12"},
             {Json{{"attribution", {{"appGUID", "x y"}}},
                   {"analytics", {{"appGUID", "ignored"}, {"attributionEnabled", false}}}},
              false, "xy"},
             {Json{{"attribution", {{"appGUID", 5}, {"attributionEnabled", "no"}}}}, true, ""}}) {
        SCOPED_TRACE(c.settings.dump());
        engine::Loop::Reset();
        engine::Settings::Override(c.settings);
        auto* attribution = engine::GameObject::Create("AttributionController")
                                ->AddComponent<AttributionController>();
        // Called directly, with no frame in between, so the values below come from this call and
        // not from an update.
        attribution->Setup();
        EXPECT_EQ(attribution->AttributionEnabled(), c.enabled);
        EXPECT_EQ(attribution->AppGUID(), c.guid);
    }
}

TEST_F(AnalyticsControllerTest, AgeGateTakesOnlyAnEmptyInstanceAndReadsTheSaveRecordAtCreation) {
    auto* first = engine::GameObject::Create("Gate")->AddComponent<UIPrivacyController>();
    EXPECT_EQ(first->AgeRange(), AgeRange::None); // no save controller yet
    // Created while the first holds the instance: it must neither take over nor remove itself.
    auto* second = engine::GameObject::Create("Gate2")->AddComponent<UIPrivacyController>();
    auto* save =
        engine::GameObject::Create("SaveGameController")->AddComponent<SaveGameController>();
    // Changed after both gates were created, so neither has seen this range.
    save->SaveGameData().AgeRangeType = AgeRange::ThirteenToSeventeen;
    Step(1);
    EXPECT_EQ(UIPrivacyController::Instance(), first);
    EXPECT_FALSE(second->gameObject()->destroyQueued());
    EXPECT_FALSE(first->gameObject()->persistent());
    EXPECT_EQ(first->AgeRange(), AgeRange::None); // the record changed, not the answer

    engine::Destroy(first->gameObject());
    Step(1);
    // The second gate still exists, yet it does not move up into the empty place.
    EXPECT_EQ(UIPrivacyController::Instance(), nullptr);
    // Created with the place free, so it becomes the instance, and it reads the range that was
    // stored in the meantime.
    auto* third = engine::GameObject::Create("Gate3")->AddComponent<UIPrivacyController>();
    EXPECT_EQ(UIPrivacyController::Instance(), third);
    EXPECT_EQ(third->AgeRange(), AgeRange::ThirteenToSeventeen);
}

TEST_F(AnalyticsControllerTest, ADuplicateControllerRemovesItselfAndKeepsTheClient) {
    UseUploadUrl("");
    AnalyticsController* analytics = CreateScene();
    // The outcome is settled during AddComponent, as no frame runs before the checks. The
    // duplicate is only queued for removal, so its pointer can still be used here.
    auto* duplicate = engine::GameObject::Create("Duplicate")->AddComponent<AnalyticsController>();
    // With no outbox of its own, the duplicate cannot write to the file that the first controller
    // is using.
    EXPECT_EQ(duplicate->Outbox(), nullptr);
    EXPECT_TRUE(duplicate->gameObject()->destroyQueued());
    EXPECT_EQ(AnalyticsController::Instance(), analytics);
    // Unlike the age gate, this controller is marked persistent, so its outbox is meant to outlast
    // the scene.
    EXPECT_TRUE(analytics->gameObject()->persistent());
}
