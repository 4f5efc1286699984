/*
 * Fades a screen's images and labels in and out, with one coroutine running at a time. On an
 * active object, Show and Close stop a running fade and start the next, which records the present
 * colours, blends from them frame by frame and ends on exact values. Setup fills the lists, whose
 * entries pair up by index with their resting colours. Input is off from the first step until the
 * fade ends or OnDisable cuts it short.
 */
#include "kit/ui/UIAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kit {
namespace {

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

// Run this while the colours are at rest: in the middle of a fade, the half-faded colours would be
// stored as the ones later entrances end on.
void UIAnimation::Setup() {
    std::vector<engine::Image*> images;
    std::vector<engine::Text*> texts;
    gameObject()->GetComponentsInChildren(images, true);
    gameObject()->GetComponentsInChildren(texts, true);
    listImage.assign(images.begin(), images.end());
    listText.assign(texts.begin(), texts.end());
    listColorImage.clear();
    listColorText.clear();
    for (auto* i : images) listColorImage.push_back(i->color);
    for (auto* t : texts) listColorText.push_back(t->color);
    startImage_.reserve(images.size());
    startText_.reserve(texts.size());
}

void UIAnimation::SetActivateEventSystem(bool on) {
    // Keeps the event system it found for as long as that lives, so the one switched off is the
    // one switched on again.
    if (!eventSystem_.Get()) eventSystem_ = engine::EventSystem::current();
    if (engine::EventSystem* es = eventSystem_.Get()) es->SetEnabled(on);
}

void UIAnimation::Show() {
    StopAllCoroutines();
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(Entrance());
}

void UIAnimation::Close() {
    if (!gameObject()->activeInHierarchy()) return;
    StopAllCoroutines();
    StartCoroutine(Exit());
}

void UIAnimation::OnDisable() {
    // Deactivated mid-animation (its routine is gone): hand input back rather than leave the
    // whole UI dead.
    if (blocking_) {
        blocking_ = false;
        SetActivateEventSystem(true);
    }
}

// A fade that interrupts another starts from the half-blended colours, so nothing jumps.
void UIAnimation::RecordStart() {
    startImage_.resize(listImage.size());
    startText_.resize(listText.size());
    for (size_t i = 0; i < listImage.size(); ++i)
        if (auto* img = listImage[i].Get()) startImage_[i] = img->color;
    for (size_t i = 0; i < listText.size(); ++i)
        if (auto* t = listText[i].Get()) startText_[i] = t->color;
}

void UIAnimation::Blend(float f, bool exit) {
    for (size_t i = 0; i < listImage.size(); ++i) {
        auto* img = listImage[i].Get();
        if (!img) continue;
        // An exit keeps the starting colour and lowers only its alpha; an entrance without a
        // stored resting colour aims at the present one.
        engine::Color to =
            exit ? startImage_[i] : (i < listColorImage.size() ? listColorImage[i] : img->color);
        if (exit) to.a = 0;
        img->color = Lerp(startImage_[i], to, f);
    }
    for (size_t i = 0; i < listText.size(); ++i) {
        auto* t = listText[i].Get();
        if (!t) continue;
        engine::Color to = exit ? startText_[i] : (i < listColorText.size() ? listColorText[i] : t->color);
        if (exit) to.a = 0;
        t->color = Lerp(startText_[i], to, f);
    }
}

// The last blend in the loop falls short of the full duration, so the end values are set here.
// With a duration of 0 this is the whole fade.
void UIAnimation::Finish(bool exit) {
    if (exit) {
        for (auto& r : listImage)
            if (auto* img = r.Get()) img->color.a = 0;
        for (auto& r : listText)
            if (auto* t = r.Get()) t->color.a = 0;
    } else {
        Blend(1, false);
    }
}

namespace {
// Screens fade in game time, except while the game is frozen (the pause screen and what opens
// over it), where a game-time fade would never end.
float FadeStep() {
    return engine::Time::timeScale() > 0 ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
}
}  // namespace

engine::Routine UIAnimation::Entrance() {
    blocking_ = true;
    SetActivateEventSystem(false);
    RecordStart();
    for (float t = 0; t < duration; t += FadeStep()) {
        // With the linear curve, t = 0.05 of 0.2 gives f = 0.25. The clamp keeps a curve that
        // overshoots from pushing colours past their ends.
        Blend(std::clamp(curve.Evaluate(t / duration), 0.0f, 1.0f), false);
        co_await engine::NextFrame{};
    }
    Finish(false);
    blocking_ = false;
    SetActivateEventSystem(true);
    if (OnShowFinish) OnShowFinish();
}

engine::Routine UIAnimation::Exit() {
    blocking_ = true;
    SetActivateEventSystem(false);
    RecordStart();
    for (float t = 0; t < duration; t += FadeStep()) {
        Blend(std::clamp(curve.Evaluate(t / duration), 0.0f, 1.0f), true);
        co_await engine::NextFrame{};
    }
    Finish(true);
    // Cleared before OnCloseFinish, so a callback that deactivates the object does not make
    // OnDisable switch input on a second time.
    blocking_ = false;
    SetActivateEventSystem(true);
    if (OnCloseFinish) OnCloseFinish();
}

}  // namespace kit
