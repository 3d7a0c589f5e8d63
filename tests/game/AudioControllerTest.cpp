// The audio controller on the real audio table, silent (no device): the volume curve, the
// effect pool's limit, the pitch roll, the playlist's order and wrap, the mute for ads, and the
// silence while the game is away.
#include "game/presentation/AudioController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "fixtures/EngineFixture.h"
#include "game/core/AssetController.h"
#include "game/core/SoundEffectData.h"
#include "game/save/SaveGameController.h"

#include <SDL.h>

#include <cmath>

namespace {

using Music = AudioController::BackgroundMusicType;
using Effect = AudioController::SoundEffectType;

// Plays music and effects through the controller and reads the outcome from its audio sources, the
// listener's volume and the system's mute flag. Sound moves only with the test's frames: a hook in
// the engine loop steps the audio by the frame's time, so stepping frames is what makes clips end
// and the playlist move on. The asset controller is made before the audio controller, and one
// frame is run before a test begins. The hook and the listener's volume are shared by the whole
// program, so they are put back afterwards.
class AudioControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Unscaled time is used, so the game's time scale doesn't slow or stop the clips.
        engine::Loop::hooks().audio = [] {
            engine::AudioSystem::Step(engine::Time::unscaledDeltaTime());
        };
        engine::GameObject::Create("AssetController")->AddComponent<AssetController>();
        _audio = engine::GameObject::Create("AudioController")->AddComponent<AudioController>();
        Step(); // past the short drop after the load
    }
    void TearDown() override {
        // Cleared before the base fixture is torn down, so no audio step can run during or after
        // that.
        engine::Loop::hooks().audio = nullptr;
        EngineFixture::TearDown();
        // The volume tests leave the listener at other values, and the next test must start at
        // full volume.
        engine::AudioListener::set_volume(1.0f);
    }
    // The enumeration's values serve as indices into the track list, with BackgroundMusic1 at 0.
    engine::AudioSource& Track(Music m) const {
        return *_audio->BackgroundMusicAudioSources()[static_cast<size_t>(m)].get();
    }
    // Runs frames until track m stops on its own.
    void PlayToTheEnd(Music m) {
        // What is left is the clip's length minus the current position: a 60 s clip at 10 s needs
        // 50 s, and 50.3 s are run. The extra 0.3 s is longer than one 0.25 s frame.
        const double left = Track(m).clip()->lengthSeconds() - Track(m).time();
        StepSeconds(left + 0.3, 0.25); // the frame it ends in, and the next one
    }
    // Returns a changed copy, so the loaded table keeps its own pitch range.
    SoundEffectData ShortEffect(float low, float high) const {
        SoundEffectData data =
            *AssetController::Instance()->AudioAsset().FindSoundEffect(Effect::MissionComplete);
        data.PitchRange = {low, high};
        return data;
    }
    AudioController* _audio = nullptr;
};

} // namespace

TEST_F(AudioControllerTest, VolumesPassThroughThePowerOfE) {
    // The curve raises the input to the power e, about 2.718. For 0.5 that gives 0.152 and for
    // 0.75 it gives 0.457, while 0 and 1 stay as they are.
    const struct {
        float in;
        float out;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.152f}, {0.75f, 0.457f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(AudioController::VolumeCurve(c.in), c.out, 0.001f);
        // The two settings act in different places: music on each track's own volume, effects on
        // the listener.
        _audio->SetBackgroundMusicVolume(c.in);
        _audio->SetSoundEffectsVolume(c.in);
        for (const auto& track : _audio->BackgroundMusicAudioSources()) {
            EXPECT_NEAR(track->volume(), c.out, 0.001f);
            EXPECT_TRUE(track->ignoreListenerVolume()); // the effects volume leaves music alone
        }
        EXPECT_NEAR(engine::AudioListener::volume(), c.out, 0.001f);
    }
}

TEST_F(AudioControllerTest, EleventhEffectAtOnceIsDroppedAndNoSourceIsAddedWhileOneIsFree) {
    const SoundEffectData data = ShortEffect(1.0f, 1.0f);
    // No frame runs between the calls, so none of the effects can finish and free its source.
    for (int i = 0; i < 11; ++i) {
        _audio->PlayOneShotSoundEffect(data);
    }
    const auto& sources = _audio->SoundEffectsAudioSources();
    ASSERT_EQ(sources.size(), AudioController::MaxSoundEffectSources);
    for (const auto& source : sources) {
        EXPECT_TRUE(source->isPlaying());
    }
    // Once they have finished, a new effect reuses the first source instead of adding one.
    StepSeconds(2.0);
    _audio->PlayOneShotSoundEffect(data);
    EXPECT_EQ(sources.size(), AudioController::MaxSoundEffectSources);
    // The search for a free source starts at the front, so only the first one plays again.
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
}

TEST_F(AudioControllerTest, PitchIsRolledWithinTheRangeIncludingBothEnds) {
    const SoundEffectData data = ShortEffect(0.9f, 1.1f);
    // The scripted rolls are the two ends of the random range: 0 must give 0.9 and 1 must give
    // 1.1.
    engine::Random::Script({0.0f, 1.0f});
    _audio->PlayOneShotSoundEffect(data);
    _audio->PlayOneShotSoundEffect(data);
    const auto& sources = _audio->SoundEffectsAudioSources();
    EXPECT_FLOAT_EQ(sources[0]->pitch(), 0.9f);
    EXPECT_FLOAT_EQ(sources[1]->pitch(), 1.1f);
    for (int i = 0; i < 200; ++i) {
        // Two seconds let the previous effect end, so the first source is free again and always
        // carries the newest roll.
        StepSeconds(2.0, 0.5);
        _audio->PlayOneShotSoundEffect(data);
        EXPECT_GE(sources[0]->pitch(), 0.9f);
        EXPECT_LE(sources[0]->pitch(), 1.1f);
    }
}

TEST_F(AudioControllerTest, EffectsRightAfterASceneLoadAreDropped) {
    // Puts the controller back into the short span after a load that SetUp had stepped past.
    engine::Time::MarkLevelLoaded();
    const uint64_t rolls = engine::Random::rollCount();
    _audio->PlaySoundEffect(Effect::Shoot);
    EXPECT_TRUE(_audio->SoundEffectsAudioSources().empty());
    EXPECT_EQ(engine::Random::rollCount(), rolls); // a dropped effect rolls no pitch
    // A single frame is enough to leave that span.
    Step();
    _audio->PlaySoundEffect(Effect::Shoot);
    EXPECT_EQ(_audio->SoundEffectsAudioSources().size(), 1u);
}

TEST_F(AudioControllerTest, PlaylistPlaysTheTracksInTurnAndWraps) {
    // Stop and play must follow each other without a frame between them, or the playlist would
    // move to the second track by itself.
    _audio->StopAllBackgroundMusic();
    _audio->PlayBackgroundMusic(Music::BackgroundMusic1);
    EXPECT_TRUE(_audio->IsBackgroundMusicPlaying());
    PlayToTheEnd(Music::BackgroundMusic1);
    EXPECT_EQ(_audio->PlayingBackgroundMusicIndex(), 1);
    EXPECT_TRUE(Track(Music::BackgroundMusic2).isPlaying());
    EXPECT_FALSE(Track(Music::BackgroundMusic1).isPlaying());
    PlayToTheEnd(Music::BackgroundMusic2);
    // After the last track the index goes from 1 back to 0.
    EXPECT_EQ(_audio->PlayingBackgroundMusicIndex(), 0);
    EXPECT_TRUE(Track(Music::BackgroundMusic1).isPlaying());
}

TEST_F(AudioControllerTest, StoppingAllMusicLetsThePlaylistStartTheSecondTrackNextFrame) {
    ASSERT_TRUE(_audio->IsBackgroundMusicPlaying());
    _audio->StopAllBackgroundMusic();
    EXPECT_FALSE(_audio->IsBackgroundMusicPlaying());
    // Stopping leaves the index where it was. The next frame finds nothing playing and moves on
    // from there, which is why track 2 starts and not track 1.
    EXPECT_EQ(_audio->PlayingBackgroundMusicIndex(), 0);
    Step();
    EXPECT_EQ(_audio->PlayingBackgroundMusicIndex(), 1);
    EXPECT_TRUE(Track(Music::BackgroundMusic2).isPlaying());
    // Playing a track that already plays changes nothing.
    const double at = Track(Music::BackgroundMusic2).time();
    _audio->PlayBackgroundMusic(Music::BackgroundMusic2);
    // A restart would have put the position back to the beginning.
    EXPECT_DOUBLE_EQ(Track(Music::BackgroundMusic2).time(), at);
}

TEST_F(AudioControllerTest, StopAudioMutesBothAndTheSavedVolumesComeBack) {
    SaveGameController* save =
        engine::GameObject::Create("SaveGame")->AddComponent<SaveGameController>();
    // The volumes are written straight into the save data, so the controller can only learn of
    // them when it is told to go back to normal.
    save->SaveGameData().BackgroundMusicVolume = 0.75f;
    save->SaveGameData().SoundEffectsVolume = 0.5f;
    _audio->StopAudio();
    EXPECT_EQ(Track(Music::BackgroundMusic1).volume(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // A frame is run because stopped music would make the playlist change tracks here; muted music
    // doesn't.
    Step();
    EXPECT_TRUE(_audio->IsBackgroundMusicPlaying()); // muted, not stopped
    _audio->SetAudioToNormalValue();
    EXPECT_NEAR(Track(Music::BackgroundMusic1).volume(), 0.457f, 0.001f);
    // The track that isn't playing gets its volume back too, ready for when the playlist reaches
    // it.
    EXPECT_NEAR(Track(Music::BackgroundMusic2).volume(), 0.457f, 0.001f);
    EXPECT_NEAR(engine::AudioListener::volume(), 0.152f, 0.001f);
}

TEST_F(AudioControllerTest, GameAwaySilencesMusicAndEffectsAndTheyComeBackWithFocus) {
    _audio->PlayBackgroundMusic(Music::BackgroundMusic1);
    // The events go in through the same handler as real SDL window events, so the way from the
    // window to the mute is tested as well.
    auto send = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        engine::SdlInput::HandleEvent(e, {540.0f, 960.0f}, {540.0f, 960.0f});
    };
    // Losing focus and being minimized are tried one after the other, each with the event that
    // undoes it.
    for (const auto& [away, back] :
         {std::pair{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
          std::pair{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(static_cast<int>(away));
        send(away);
        // The mute is looked at only after a frame has run with the new state.
        Step();
        EXPECT_TRUE(engine::AudioSystem::muted());
        EXPECT_TRUE(Track(Music::BackgroundMusic1).isPlaying()) << "the music goes on, unheard";
        send(back);
        Step();
        EXPECT_FALSE(engine::AudioSystem::muted());
    }
}
