// Preferences read and written as one small JSON object keyed by the record's field names.
#include "game/save/Preferences.h"

#include "engine/platform/FileSystem.h"

namespace {

using Json = nlohmann::ordered_json;

// Keeps the player's preferences in one shared record and moves them to and from a JSON file. Load
// checks each key by itself: a missing key is skipped silently, and a bad value adds a line to the
// caller's optional problem text; either way that field keeps the value it had. Save writes the
// record out whole, so what Load left in place is what gets stored.
void Problem(std::string* problems, const std::string& text) {
    if (problems != nullptr) {
        if (!problems->empty()) {
            *problems += '\n';
        }
        *problems += text;
    }
}

// Only a JSON true or false is accepted; 1 or "true" is reported as a problem.
void ReadBool(const Json& j, const char* key, bool& out, const std::string& file,
              std::string* problems) {
    if (!j.contains(key)) {
        return;
    }
    if (j[key].is_boolean()) {
        out = j[key].get<bool>();
    } else {
        Problem(problems, file + ": " + key + ": expected true or false");
    }
}

void ReadFraction(const Json& j, const char* key, float& out, const std::string& file,
                  std::string* problems) {
    if (!j.contains(key)) {
        return;
    }
    // The type is tested first because get would throw on a string. Both ends are allowed: 0 and 1
    // pass, 1.5 is reported.
    if (j[key].is_number() && j[key].get<double>() >= 0.0 && j[key].get<double>() <= 1.0) {
        out = j[key].get<float>();
    } else {
        Problem(problems, file + ": " + key + ": expected a number from 0 to 1");
    }
}

void ReadSide(const Json& j, const char* key, int32_t& out, const std::string& file,
              std::string* problems) {
    if (!j.contains(key)) {
        return;
    }
    // A value written as 1280.0 is not an integer in JSON terms and is refused. The range is
    // tested in 64 bits before narrowing, so 4294968320 is not first wrapped to 1024.
    if (j[key].is_number_integer() && j[key].get<int64_t>() >= Preferences::MinWindowSide &&
        j[key].get<int64_t>() <= Preferences::MaxWindowSide) {
        out = j[key].get<int32_t>();
    } else {
        Problem(problems, file + ": " + key + ": expected a whole number from " +
                              std::to_string(Preferences::MinWindowSide) + " to " +
                              std::to_string(Preferences::MaxWindowSide));
    }
}

} // namespace

// Created on first use and returned by reference, so changes made through it are seen by each
// later caller.
PreferencesData& Preferences::Current() {
    static PreferencesData current;
    return current;
}

void Preferences::Load(const std::string& folder, std::string* problems) {
    const std::string file = folder + "/" + FileName;
    std::string text;
    std::string error;
    switch (engine::FileSystem::ReadWhole(file, text, error)) {
    case engine::FileSystem::ReadResult::Missing:
        // No file is not a problem: the record stays as it is.
        return;
    case engine::FileSystem::ReadResult::Failed:
        Problem(problems, file + ": cannot be read: " + error);
        return;
    case engine::FileSystem::ReadResult::Read:
        break;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so it ends in the same message as a valid array or number.
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Problem(problems, file + ": expected a JSON object");
        return;
    }
    PreferencesData& p = Current();
    ReadBool(j, "ScreenShake", p.ScreenShake, file, problems);
    ReadFraction(j, "FlashStrength", p.FlashStrength, file, problems);
    ReadBool(j, "BrightShaft", p.BrightShaft, file, problems);
    ReadBool(j, "RelativeSteering", p.RelativeSteering, file, problems);
    ReadSide(j, "WindowWidth", p.WindowWidth, file, problems);
    ReadSide(j, "WindowHeight", p.WindowHeight, file, problems);
    ReadBool(j, "Fullscreen", p.Fullscreen, file, problems);
}

// The error text is written only on failure and may be null.
bool Preferences::Save(const std::string& folder, std::string* error) {
    std::string why;
    if (!engine::FileSystem::ReplaceAtomically(folder + "/" + FileName,
                                               ToJson(Current()).dump(2) + "\n", why)) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    return true;
}

// The same first four settings as ToJson, without the window size and fullscreen.
Json Preferences::ComfortJson() {
    const PreferencesData& p = Current();
    return {{"ScreenShake", p.ScreenShake},
            {"FlashStrength", p.FlashStrength},
            {"BrightShaft", p.BrightShaft},
            {"RelativeSteering", p.RelativeSteering}};
}

Json Preferences::ToJson(const PreferencesData& data) {
    Json j = {{"ScreenShake", data.ScreenShake},
              {"FlashStrength", data.FlashStrength},
              {"BrightShaft", data.BrightShaft},
              {"RelativeSteering", data.RelativeSteering}};
    // The size is written only as a pair: a width of 1280 with a height of 0 writes neither key.
    if (data.WindowWidth > 0 && data.WindowHeight > 0) {
        j["WindowWidth"] = data.WindowWidth;
        j["WindowHeight"] = data.WindowHeight;
    }
    j["Fullscreen"] = data.Fullscreen;
    return j;
}

// Assigns into the existing record, so references from Current stay valid; the file is unchanged
// until the next Save.
void Preferences::Reset() {
    Current() = PreferencesData{};
}
