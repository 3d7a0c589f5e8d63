// The autoplay bot's answer to the age gate: while the date-of-birth form is up it picks the
// month from the drop-down, types the day and the year of an adult and taps submit, through the
// scripted input only, as a player would.
#pragma once

#include <cstdint>

namespace engine {
class GameObject;
} // namespace engine

class AgeGateAnswerer {
public:
    // An adult whatever today's date: 15 June 1990.
    static constexpr int32_t MonthIndex = 5;
    static constexpr const char* Day = "15";
    static constexpr const char* Year = "1990";

    // Call before each frame; true while the form is up (the bot does nothing else then).
    bool BeforeFrame();

private:
    enum class Step {
        OpenMonths,
        PickMonth,
        FocusDay,
        TypeDay,
        FocusYear,
        TypeYear,
        Submit,
        Check
    };

    // Taps the centre of object; false when it has no place on screen.
    static bool Tap(const engine::GameObject* object);
    void Next(Step step, int32_t waitFrames);

    Step _step = Step::OpenMonths;
    int32_t _wait = 0;
    int32_t _shownFrames = 0;
};
