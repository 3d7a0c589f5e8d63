// The custom banner feed against the loopback server, with the shipped ads controller, its
// banner object and the shipped key and vector: the enciphered query libmcrypt reads back, the
// banner for adults at its position and never for minors, and every server failure ending in
// no banner and one log line while the game goes on.
#include "game/marketing/AdController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/web/WebRequestManager.h"
#include "engine/web/WebView.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/LoopbackHttpServer.h"
#include "fixtures/SceneJson.h"
#include "fixtures/ShaftRunScene.h"
#include "game/bot/TapTarget.h"
#include "game/debug/Debug.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/save/SaveGameController.h"

#include <mcrypt.h>
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using AgeRangeType = UIPrivacyController::AgeRangeType;
using Response = LoopbackHttpServer::Response;
using Json = nlohmann::json;
using namespace std::chrono_literals;
using namespace std::string_literals;

// Runs the shipped ads controller against a local HTTP server and checks both the request it sends
// and the banner that results. Boot starts a fresh engine, points the ad settings at the server
// and builds a small scene; the controller then probes the feed and, if the answer is usable,
// loads the page. Requests advance as frames are stepped, so tests call StepUntil or Settle before
// they look at the server's requests, the banner object or the debug log. A test that changes
// adServer or the server's response must do so before Boot.
const char* FeedPath = "/ad?d={dataobject}&p=u&size=320x50&type=0";
const char* BannerPage = R"(<html><body style="margin:0;background-color:#2E7D32">
<a href="https://play.google.com/store/apps/details?id=com.kestrun.other">Play</a></body></html>)";

// The file is read anew on each call, so a caller gets the shipped values even after a test has
// changed its own copy.
Json ShippedSettings() {
    std::ifstream in(std::string(DEEPSHOT_SOURCE_DIR) + "/data/settings.json");
    return Json::parse(in);
}

// The shipped ads controller with its ad canvas and banner.
Json ShippedAdController(const Json& fields) {
    std::ifstream in(std::string(DEEPSHOT_SOURCE_DIR) + "/data/scene/Game.json");
    const Json scene = Json::parse(in);
    // Each object is copied, so the fields given by the test go into the copy that is returned.
    for (Json object : scene["objects"]) {
        if (object.value("name", "") == "AdController") {
            // The fields are merged into the object's first component: keys given here replace the
            // shipped values and the rest stay. This relies on the controller being listed first.
            object["components"][0].update(fields);
            return object;
        }
    }
    return Json::object();
}

// Turns each percent sign and its two hexadecimal digits into one byte, so %2B becomes a plus. A
// plus in the text stays a plus and does not become a space, since Base64 uses that character. A
// percent sign with fewer than two characters after it is copied unchanged.
std::string UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every four characters make three bytes, and EVP_DecodeBlock writes zero bytes for the padding
// and counts them. A cipher text of 64 bytes, 88 characters long, thus comes back as 66 bytes, the
// last two zero. Malformed text gives an empty vector.
std::vector<uint8_t> Base64Decode(const std::string& text) {
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

// libmcrypt's rijndael-256 in CBC, zero padding taken off the end.
std::string Decipher(std::vector<uint8_t> cipher, std::string key, std::vector<uint8_t> iv) {
    // Rijndael-256 here means a block of 32 bytes, twice that of AES, so the vector must hold 32
    // bytes as well. No length is passed for it, and mcrypt reads a whole block from the pointer.
    MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr,
                                   const_cast<char*>("cbc"), nullptr);
    EXPECT_TRUE(td != MCRYPT_FAILED);
    EXPECT_EQ(mcrypt_generic_init(td, key.data(), static_cast<int>(key.size()), iv.data()), 0);
    // Deciphering happens in place, which is why the cipher text is taken by value.
    EXPECT_EQ(mdecrypt_generic(td, cipher.data(), static_cast<int>(cipher.size())), 0);
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    std::string plain(cipher.begin(), cipher.end());
    // If the text is all zero bytes, find_last_not_of returns npos, and adding 1 wraps to 0, so
    // the whole string is erased.
    plain.erase(plain.find_last_not_of('\0') + 1);
    return plain;
}

// Empty parts are kept, so the number of parts is one more than the number of separators: "a||b"
// gives "a", "" and "b". Empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

class CustomBannerFeedTest : public EngineFixture {
protected:
    LoopbackHttpServer server;
    // A working copy of the shipped ad settings, made anew for each test. Boot passes it on with
    // only the feed address replaced.
    Json adServer = ShippedSettings()["adServer"];

    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(server.listening());
        Debug::ForgetDebugFileForTests();
    }
    void TearDown() override {
        Debug::ForgetDebugFileForTests();
        EngineFixture::TearDown();
    }
    // A fresh engine and save folder, the feed at url, and a scene with the log file, the save
    // controller and the shipped ads controller; the player's age range is set before the
    // probe can answer.
    AdController* Boot(const std::string& url, AgeRangeType range, Json fields = Json::object()) {
        engine::Loop::Reset();
        engine::Application::SetPlaying(true);
        // The old log is let go of before it is deleted, so Log shows what this Boot wrote and
        // nothing from an earlier pass of a loop. The tests that count log lines depend on this.
        Debug::ForgetDebugFileForTests();
        std::filesystem::remove(_saveDir / "Debug.dat");
        std::filesystem::remove(_saveDir / "GameData.dat");
        Json settings = adServer;
        settings["feedUrl"] = url;
        // The override has to be in place before the scene is built, so that the controller starts
        // with the loopback address and not the shipped one.
        engine::Settings::Override({{"adServer", settings}});
        // Set last, so it replaces a value from the caller. Half a second is well under the 3
        // second delay that one failure case uses, so that case ends by timing out.
        fields["_feedTimeoutSeconds"] = 0.5;
        Json scene = {{"objects",
                       {{{"name", "Debug"}, {"components", {{{"type", "DebugFile"}}}}},
                        SceneJson::Single("SaveGameController"),
                        ShippedAdController(fields)}}};
        ShaftRunScene::Build(_saveDir, scene);
        SaveGameController::Instance()->SaveGameData().AgeRangeType = range;
        return AdController::Instance();
    }
    std::string FeedUrl() const { return server.Url(FeedPath); }
    // Steps frames, pausing for the server thread, until done holds (or a few seconds pass).
    template <typename Done> static void StepUntil(Done done) {
        // The condition is tested before each frame, so nothing is stepped if it already holds.
        // After 5000 tries, at least five seconds, the loop simply ends without failing, so
        // callers check the outcome themselves.
        for (int i = 0; i < 5000 && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(1ms);
        }
    }
    // Steps until the probe, and the page load that may follow it, have ended either way.
    static void Settle() {
        // The first round waits for the probe, and its three extra frames let the controller react
        // and start loading the page. The second round waits for that load, or passes at once if
        // none was started.
        for (int i = 0; i < 2; ++i) {
            StepUntil([] { return engine::WebRequestManager::activeCount() == 0; });
            Step(3);
        }
    }
    std::string Log() const {
        // If the log was never written, the stream does not open and the result is an empty
        // string.
        std::ifstream in(_saveDir / "Debug.dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        // The search resumes one character after each match, so overlapping matches count
        // separately.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
    static engine::GameObject* Banner() {
        return TapTarget::FindByPath("AdController/AdCanvas/CustomBanner");
    }
};

TEST_F(CustomBannerFeedTest, FeedAddressCarriesTheFiveFieldsThatLibmcryptDeciphers) {
    server.Respond("/ad", Response().ContentType("text/html").Body(BannerPage));
    // A known id is set here so that the first of the five deciphered fields can be compared with
    // a fixed value.
    AdController* ads =
        Boot(FeedUrl(), AgeRangeType::EighteenAndOlder, {{"_androidTorvaneId", 4242}});
    ASSERT_NE(ads, nullptr);
    StepUntil([this] { return server.requestCount() > 0; });
    ASSERT_GT(server.requestCount(), 0u);

    const std::string target = server.requests()[0].target;
    // These are the parts of FeedPath before and after its placeholder; what lies between them in
    // the request is the enciphered text.
    const std::string prefix = "/ad?d=", suffix = "&p=u&size=320x50&type=0";
    ASSERT_EQ(target.rfind(prefix, 0), 0u) << target;
    // The sizes are unsigned, so without this check the subtractions below could wrap round on a
    // short target.
    ASSERT_GT(target.size(), prefix.size() + suffix.size());
    EXPECT_EQ(target.substr(target.size() - suffix.size()), suffix);
    const std::string escaped =
        target.substr(prefix.size(), target.size() - prefix.size() - suffix.size());
    // Plus, slash and equals signs belong to Base64 but have a meaning of their own in an address,
    // so they must arrive percent-encoded.
    EXPECT_EQ(escaped.find_first_of("+/="), std::string::npos) << "Base64 left unescaped";

    // The steps of sending are undone in reverse: percent-decoding, Base64, then the cipher. The
    // key is used as the text's own bytes, while the vector is stored as Base64.
    const std::string plain =
        Decipher(Base64Decode(UrlDecode(escaped)), adServer["aesKey"].get<std::string>(),
                 Base64Decode(adServer["aesIvBase64"].get<std::string>()));
    const std::vector<std::string> expected = {
        "4242", "deepshot", engine::Device::LocalIPv4Address(), engine::Device::deviceModel(),
        engine::Device::deviceUniqueIdentifier()};
    EXPECT_EQ(Split(plain, '|'), expected);

    // The template survives building the address: the same query every time.
    EXPECT_EQ(ads->GetFeedURL(), ads->FeedURL());
    // The scheme, host and port are cut from the server's address and joined to the target that
    // was received, so the address built now must equal the one sent earlier.
    EXPECT_EQ(ads->GetFeedURL(), FeedUrl().substr(0, FeedUrl().find("/ad?")) + target);

    // The page load is allowed to finish first, so the log also covers what is written after the
    // probe. Neither the key nor the query may appear in it.
    Settle();
    const std::string log = Log();
    EXPECT_EQ(log.find(adServer["aesKey"].get<std::string>()), std::string::npos);
    EXPECT_EQ(log.find("/ad?"), std::string::npos);
}

TEST_F(CustomBannerFeedTest, QueriesEncipherToWholeBlocksInPaddedBase64) {
    AdController* ads = Boot(FeedUrl(), AgeRangeType::EighteenAndOlder);
    // Text is filled up to whole blocks of 32 bytes: 1 byte becomes 32, which Base64 writes as 44
    // characters, and 33 become 64, written as 88. Text that already fills its blocks gets no
    // extra one, and empty text stays empty.
    const std::pair<size_t, size_t> lengths[] = {{0, 0}, {1, 44}, {32, 44}, {33, 88}, {64, 88}};
    for (const auto& [plain, base64] : lengths) {
        EXPECT_EQ(ads->EncryptAes(std::string(plain, 'q')).size(), base64) << plain << " bytes";
    }
    // The vector is fixed, so equal text enciphers to equal output, which keeps the feed address
    // stable between calls.
    EXPECT_EQ(ads->EncryptAes("same"), ads->EncryptAes("same"));
}

TEST_F(CustomBannerFeedTest, UnusableKeyOrVectorSendsNothingAndSaysSoOnce) {
    const std::pair<const char*, const char*> settings[] = {
        {"aesKey", "short key"},
        {"aesIvBase64", "AAAAAAAAAAAAAAAAAAAAAA=="}, // 16 bytes: the AES block, not this one
        {"aesIvBase64", "not Base64 at all"},
    };
    for (const auto& [key, value] : settings) {
        SCOPED_TRACE(key);
        // Starting again from the shipped settings leaves just one bad entry in each pass.
        adServer = ShippedSettings()["adServer"];
        adServer[key] = value;
        AdController* ads = Boot(FeedUrl(), AgeRangeType::EighteenAndOlder);
        Step(3);
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_FALSE(ads->CustomAdInitialized());
        EXPECT_EQ(Count(Log(), "AdController - no custom banner this run"), 1u) << Log();
        // The rejected value itself must stay out of the log, even though the log reports that
        // there is no banner.
        EXPECT_EQ(Log().find(value), std::string::npos);
    }
}

TEST_F(CustomBannerFeedTest, AnAdultSeesTheBannerAtItsPositionAndAMinorNever) {
    server.Respond("/ad", Response().ContentType("text/html").Body(BannerPage));
    struct Case {
        AgeRangeType range;
        const char* position;
        engine::Vector2 anchor;
        bool shown;
    };
    const Case cases[] = {
        {AgeRangeType::EighteenAndOlder, "Bottom", {0.5f, 0.0f}, true},
        {AgeRangeType::EighteenAndOlder, "TopRight", {1.0f, 1.0f}, true},
        {AgeRangeType::ThirteenToSeventeen, "Bottom", {0.5f, 0.0f}, false},
        {AgeRangeType::YoungerThanThirteen, "Bottom", {0.5f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.range)) + " " + c.position);
        AdController* ads = Boot(FeedUrl(), c.range, {{"_adPosition", c.position}});
        Settle();
        // The banner is asked for in every case, so for minors its absence comes from the age
        // check and not from a missing call.
        ads->DisplayBanner();
        Step(2);
        EXPECT_EQ(ads->CustomAdDisplaying(), c.shown);
        ASSERT_NE(Banner(), nullptr);
        EXPECT_EQ(Banner()->activeSelf(), c.shown);
        const auto* rect = static_cast<const engine::RectTransform*>(Banner()->transform());
        // Both anchors and the pivot share one point, which keeps the banner inside its edge: with
        // (1, 1) its top right corner sits on the canvas's top right corner. This holds for the
        // hidden banner too.
        EXPECT_EQ(rect->anchorMin(), c.anchor);
        EXPECT_EQ(rect->anchorMax(), c.anchor);
        EXPECT_EQ(rect->pivot(), c.anchor);
        if (c.shown) {
            // 320 x 50 dp at the density of a 540-pixel-wide screen (240 dpi).
            EXPECT_EQ(ads->CustomBannerWebView()->pixelWidth(), 480);
            // A dp is one pixel at 160 dpi, so 240 dpi gives 1.5 pixels for each: 320 becomes 480
            // and 50 becomes 75.
            EXPECT_EQ(ads->CustomBannerWebView()->pixelHeight(), 75);
            EXPECT_EQ(ads->CustomBannerWebView()->color().a, 1.0f);
            // An answer of the age form given after the probe still takes the banner away.
            SaveGameController::Instance()->SaveGameData().AgeRangeType =
                AgeRangeType::ThirteenToSeventeen;
            // The age range was changed in the save data alone; this call reads it again and hides
            // a banner already on show.
            ads->CustomBannerPrivacyCheck();
            EXPECT_FALSE(ads->CustomAdDisplaying());
            EXPECT_FALSE(Banner()->activeSelf());
        }
        // Holding the banner back from a minor is not a failure, so it must not be logged as one.
        EXPECT_EQ(Log().find("no custom banner"), std::string::npos);
    }
}

TEST_F(CustomBannerFeedTest, EveryServerFailureLeavesNoBannerAndOneLogLine) {
    // Supplies a port where connections are refused, for the last case.
    LoopbackHttpServer::ClosedPort closed;
    ASSERT_NE(closed.port(), 0);
    struct Case {
        const char* failure;
        Response response;
        bool refused = false;
    };
    // The 500 answer carries a good page, so the status alone must rule it out. The garbage
    // contains a zero byte and needs the s suffix, or the text would end there. The dropped
    // connection promises 100000 bytes and sends 9.
    const Case cases[] = {
        {"status 500", Response().Status(500).Body(BannerPage)},
        {"no answer", Response().Delay(3s)},
        {"garbage", Response().Raw("\x16\x03\x01\x02\x00\xff garbage\r\n\r\n"s)},
        {"dropped connection",
         Response().WithoutContentLength().Header("Content-Length", "100000").Body("<html><bo")},
        {"refused connection", Response(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        server.Respond("/ad", c.response);
        const std::string url =
            c.refused ? "http://127.0.0.1:" + std::to_string(closed.port()) + FeedPath : FeedUrl();
        AdController* ads = Boot(url, AgeRangeType::EighteenAndOlder);
        Settle();
        const int64_t frame = engine::Time::frameCount();
        // Exactly 30 more frames must be counted, which shows that the game loop keeps running
        // after the failure.
        Step(30);
        EXPECT_EQ(engine::Time::frameCount(), frame + 30);
        EXPECT_FALSE(ads->CustomAdInitialized());
        ads->DisplayBanner();
        EXPECT_FALSE(ads->CustomAdDisplaying());
        EXPECT_FALSE(Banner()->activeSelf());
        // Counting comes after the extra frames and the DisplayBanner call, so a repeated message
        // from either would be caught.
        EXPECT_EQ(Count(Log(), "AdController - no custom banner this run"), 1u) << Log();
    }
}

} // namespace
