/*
 * Opens the real popups in the UI test world, taps their buttons by path and checks what ends up
 * in GameData, in the audio state and on screen. Most tests follow the same course: set the stored
 * state, show the popup, wait out its entrance, tap, then wait about 0.4 s for the closing before
 * checking that it is inactive. Recording components stand in for the review and the app-open ad
 * and count the calls they get. The last test renders the popups to image files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "UiTestWorld.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/AudioController.h"
#include "game/ui/AppOpenAd.h"
#include "game/ui/CanvasController.h"
#include "game/ui/InAppReview.h"
#include "game/ui/popup/PopupNoInternet.h"
#include "game/ui/popup/PopupRate.h"
#include "game/ui/popup/PopupSetting.h"
#include "game/ui/popup/PopupText.h"
#include "game/ui/widgets/ToggleUI.h"
#include "kit/ui/ButtonMaster.h"

namespace {

using game::GameData;

// The path is relative to the popup's root, for example "Panel/Ok". A path that matches nothing
// gives nullptr.
engine::GameObject* At(game::BaseBox* box, const char* path) {
    engine::Transform* t = box->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

class Popups : public uitest_game::UiGameFixture {
  protected:
    // Shown and past its entrance, so taps reach it.
    template <typename T>
    T* Open() {
        // Setup hands back the popup without showing it, so Show is a separate step.
        T* p = T::Setup();
        p->Show();
        Seconds(0.3);
        return p;
    }
};

TEST_F(Popups, SettingsShowStoredStatesAndStoreClicks) {
    // Opposite values for the two switches, so mixing them up would show.
    GameData::SetSoundOn(false);
    GameData::SetVibrationOn(true);
    auto* s = Open<game::PopupSetting>();
    game::ToggleUI* sound = s->soundToggle.Get();
    game::ToggleUI* vib = s->vibrationToggle.Get();
    ASSERT_TRUE(sound && vib && s->musicToggle.Get());
    EXPECT_FALSE(sound->isOn);
    EXPECT_TRUE(vib->isOn);
    // An off switch has its knob at the minimum x position.
    EXPECT_EQ(sound->imageSwitch.Get()->GetComponent<engine::RectTransform>()->anchoredPosition.x,
              sound->minPositionXSwitch);

    TapAt(sound->gameObject());
    EXPECT_TRUE(GameData::SoundOn()) << "stored at the click";
    Seconds(0.3);
    TapAt(vib->gameObject());
    EXPECT_FALSE(GameData::VibrationOn());
    // Taken just before the music tap, so the comparison shows the effect of that tap alone.
    const bool soundBefore = GameData::SoundOn();
    Seconds(0.3);
    TapAt(s->musicToggle.Get()->gameObject());
    EXPECT_EQ(GameData::SoundOn(), soundBefore) << "the music switch leaves the sound switch alone";
    Seconds(0.3);
    ASSERT_TRUE(s->shakeToggle.Get());
    EXPECT_TRUE(s->shakeToggle.Get()->isOn) << "shake is on until switched off";
    TapAt(s->shakeToggle.Get()->gameObject());
    EXPECT_FALSE(GameData::ShakeOn());

    TapAt(At(s, "Panel/Ok"));
    Seconds(0.4);
    EXPECT_FALSE(s->IsActive());
    // The tap above left sound stored as on. Changing the store while the popup is closed means
    // the switch can show off only if Show reads the store again.
    GameData::SetSoundOn(false);
    s->Show();
    EXPECT_FALSE(sound->isOn) << "reopening reads the store again";
    // Called directly instead of tapped, so there is no need to wait for the entrance.
    sound->OnClickSwitch();
    EXPECT_TRUE(GameData::SoundOn()) << "listeners are back after the re-enable";
    // A listener added at each enable but not removed at disable would make this 2 after the
    // second opening.
    EXPECT_EQ(sound->OnSwitch.Count(), 1) << "and not doubled";
}

// The music switch is stored under "MusicOn", shown from the store when the popup opens, and heard
// (or silenced) at once.
TEST_F(Popups, MusicSwitchIsStoredShownAndHeard) {
    engine::AudioManager::SetBackend(std::make_unique<engine::NullAudioBackend>());
    GameData::SetMusicOn(true);
    game::AudioController::PlayMusic("music/rooftops.ogg");
    ASSERT_TRUE(engine::AudioManager::MusicAudible()) << "the committed loop loads";

    auto* s = Open<game::PopupSetting>();
    game::ToggleUI* music = s->musicToggle.Get();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isOn);
    TapAt(music->gameObject());
    EXPECT_FALSE(GameData::MusicOn()) << "stored at the click";
    // The fallback is 1, so reading 0 proves that the key was really written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", 1), 0);
    EXPECT_FALSE(engine::AudioManager::MusicAudible()) << "silenced at once";

    TapAt(At(s, "Panel/Ok"));
    Seconds(0.4);
    s->Show();
    EXPECT_FALSE(music->isOn) << "reopening shows the stored state";
    music->OnClickSwitch();
    EXPECT_TRUE(GameData::MusicOn());
    EXPECT_TRUE(engine::AudioManager::MusicAudible()) << "back on, the level's track plays again";

    // Ducking lowers the volume without stopping the track, and lifting it restores the full
    // level.
    game::AudioController::DuckMusic(true);
    EXPECT_FLOAT_EQ(engine::AudioManager::MusicVolume(), engine::AudioManager::DUCKED_VOLUME);
    game::AudioController::DuckMusic(false);
    EXPECT_FLOAT_EQ(engine::AudioManager::MusicVolume(), engine::AudioManager::MUSIC_VOLUME);
    // The audio manager's state is static and outlives this test, so the music is stopped before
    // the next one.
    engine::AudioManager::StopMusic();
}

// Being a component as well as the interface lets it live on a scene object and be assigned to the
// popup.
struct RecordingReview : engine::Component, game::InAppReview {
    int started = 0;
    void StartReview() override { ++started; }
};

class RatePopup : public Popups {
  protected:
    void SetUp() override {
        Popups::SetUp();
        review = engine::GameObject::Create("Review")->AddComponent<RecordingReview>();
        rate = game::PopupRate::Setup();
        // Set before Show, so the popup never runs here without its recorder.
        rate->inAppReviewController = review;
        rate->Show();
        Seconds(0.3);
    }
    // Stars are numbered from 1, as in "Star1". The temporary string lives until At has returned.
    engine::GameObject* Star(int n) { return At(rate, ("Panel/Stars/Star" + std::to_string(n)).c_str()); }
    // One character per star, '*' when its colour equals the lit tint and '.' otherwise, so three
    // lit stars read "***..".
    std::string Lit() const {
        std::string s;
        for (auto& img : rate->imagesStar) s += img.Get()->color == rate->starLight.tint ? '*' : '.';
        return s;
    }
    RecordingReview* review = nullptr;
    game::PopupRate* rate = nullptr;
};

TEST_F(RatePopup, ThreeStarsLightThreeAndSubmitStoresRateWithoutReview) {
    // Submitting is impossible until a star has been chosen.
    EXPECT_FALSE(rate->btnSubmit.Get()->interactable);
    EXPECT_EQ(Lit(), ".....");
    TapAt(Star(3));
    EXPECT_EQ(Lit(), "***..");
    EXPECT_EQ(rate->rate, 3);
    EXPECT_TRUE(rate->btnSubmit.Get()->interactable);
    TapAt(At(rate, "Panel/Submit"));
    EXPECT_TRUE(GameData::Rate());
    // Three stars store the rating flag but must not start the review; the next test shows that
    // five do.
    EXPECT_EQ(review->started, 0);
    Seconds(0.4);
    EXPECT_FALSE(rate->IsActive());
}

TEST_F(RatePopup, FiveStarsStartTheReviewAndReopeningStartsDark) {
    TapAt(Star(5));
    TapAt(At(rate, "Panel/Submit"));
    EXPECT_EQ(review->started, 1);
    Seconds(0.4);
    EXPECT_FALSE(rate->IsActive());
    EXPECT_TRUE(GameData::Rate());

    // The earlier choice of five must not survive: the stars are dark and the submit button is
    // disabled until a new tap.
    rate->Show();
    Seconds(0.3);
    EXPECT_EQ(Lit(), ".....");
    EXPECT_FALSE(rate->btnSubmit.Get()->interactable);
    TapAt(Star(2));
    EXPECT_EQ(rate->rate, 2) << "one listener per star, however often shown";
}

TEST_F(RatePopup, ClosingWithoutRatingAlsoStoresRate) {
    bool closed = false;
    // The flag is a local captured by reference, so the popup has to finish closing within this
    // test, which the 0.4 s wait provides.
    rate->OnCloseWithAction([&] { closed = true; });
    TapAt(At(rate, "Panel/Close"));
    // The flag is stored at the tap itself, before the popup has finished closing.
    EXPECT_TRUE(GameData::Rate());
    Seconds(0.4);
    EXPECT_TRUE(closed);
}

// Timeline: shown at 0 s, shown again at 1.5 s, checked at 2.3 s. If the second Show restarted the
// delay, the notice would stay until about 3.5 s and the check would fail.
TEST_F(Popups, TextNoticeClosesTwoSecondsAfterItsFirstShowing) {
    auto* t = game::PopupText::Setup()->SetText("Not enough money");
    t->Show();
    EXPECT_EQ(t->messageLabel.Get()->text, "Not enough money");
    Seconds(1.5);
    EXPECT_TRUE(t->IsActive());
    t->Show();  // again within 2 s: the first schedule still closes it
    Seconds(0.8);
    EXPECT_FALSE(t->IsActive());
    // Closing leaves the label white with zero alpha.
    EXPECT_EQ(t->messageLabel.Get()->color, (engine::Color{1, 1, 1, 0}));
}

TEST_F(Popups, NoInternetClosesFromItsButton) {
    auto* p = Open<game::PopupNoInternet>();
    TapAt(At(p, "Panel/Ok"));
    Seconds(0.4);
    EXPECT_FALSE(p->IsActive());
}

struct RecordingAd : engine::Component, game::AppOpenAd {
    int shown = 0;
    void ShowIfAvailable() override { ++shown; }
};

// The clock and the threshold are both replaced, so the absence is measured without waiting. The
// clock reads the local by reference, and raising it moves time forward.
TEST_F(Popups, AppOpenAdOnlyAfterALongEnoughAbsence) {
    auto* c = engine::GameObject::Create("CanvasController")->AddComponent<game::CanvasController>();
    auto* ad = engine::GameObject::Create("Aoa")->AddComponent<RecordingAd>();
    c->aoaPauseGame = ad;
    int64_t now = 1'000'000;
    c->clock = [&now] { return kit::DateTime::FromSeconds(now); };
    c->secondsSleepShowAds = [] { return 10; };

    c->OnApplicationPause(false);
    // With no pause recorded the absence counts as the full 1,000,000 s, far beyond the threshold
    // of 10.
    EXPECT_EQ(ad->shown, 1) << "a resume without a pause measures from the zero date";
    struct Case {
        int away;
        bool adsRemoved;
        int shows;
    } cases[] = {{5, false, 0}, {10, false, 0}, {11, false, 1}, {60, true, 0}};
    // The absence must be longer than the threshold, not equal to it: 10 s shows nothing and 11 s
    // shows one ad. With ads removed even 60 s shows none.
    for (const Case& k : cases) {
        ad->shown = 0;
        // Despite its name, passing true here suppresses the ad.
        GameData::SetShowAd(k.adsRemoved);
        c->OnApplicationPause(true);
        now += k.away;
        c->OnApplicationPause(false);
        EXPECT_EQ(ad->shown, k.shows) << k.away << " s away";
    }
}

// Offscreen pictures of each popup at 540×960, kept in WEBLINE_SHOTS_DIR when it is set.
TEST_F(Popups, DrawOffscreen) {
    engine::OffscreenRenderBackend backend(540, 960);
    engine::RenderSystem render(backend);
    // The render system is a local that the runtime only refers to, so it has to be removed again
    // before this function ends.
    rt->runtime.AddSystem(&render);
    const char* env = std::getenv("WEBLINE_SHOTS_DIR");
    // An unset or empty variable falls back to the fixture's own directory.
    const std::string out = env && *env ? env : dir.path();
    std::filesystem::create_directories(out);
    auto shoot = [&](game::BaseBox* box, const char* file) {
        box->Show();
        Seconds(0.4);
        const std::string path = out + "/" + file;
        // The request is only noted here; the picture is written when the next frame is rendered.
        render.RequestScreenshot(path);
        Frames(1);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        // The panel's middle is drawn in the panel colour, above the shade.
        auto px = backend.GetPixel(270, 480);
        EXPECT_GT(px.b, px.r) << file;
        // Hidden again so that it does not cover the next popup's picture.
        box->gameObject()->SetActive(false);
    };
    GameData::SetSoundOn(false);
    shoot(game::PopupSetting::Setup(), "PopupSetting.png");
    shoot(game::PopupNoInternet::Setup(), "PopupNoInternet.png");
    // Drawn by hand because the stars have to be set between the entrance and the picture.
    auto* rate = game::PopupRate::Setup();
    rate->Show();
    Seconds(0.4);
    rate->ClickStar(3);
    render.RequestScreenshot(out + "/PopupRate.png");
    Frames(1);
    rate->gameObject()->SetActive(false);
    auto* text = game::PopupText::Setup()->SetText("完成更多关卡解锁");
    text->Show();
    // Well inside the two seconds after which the notice closes itself.
    Seconds(0.4);
    render.RequestScreenshot(out + "/PopupText.png");
    Frames(1);
    // Also covers the last two pictures, whose files are not checked one by one.
    EXPECT_EQ(render.screenshotsFailed, 0);
    rt->runtime.RemoveSystem(&render);
}

}  // namespace
