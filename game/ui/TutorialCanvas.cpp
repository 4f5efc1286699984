/*
 * Shows the tutorial overlay for the next unfinished tutorial and moves it aside when play starts.
 * The count of finished tutorials picks both clip and caption, and Show undoes what an earlier
 * PlayGame did to the panel, background and buttons, so the screen can be reused.
 */
#include "game/ui/TutorialCanvas.h"
#include "game/ui/widgets/TutorialClip.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/ui/widgets/LocalizedText.h"

namespace game {

namespace {
// Gives null for an index outside the list, so a count past the last tutorial yields no entry.
template <typename T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void TutorialCanvas::Show() {
    BaseBox::Show();
    engine::RectTransform* content = tutorialContent.Get();
    // A slide left from an earlier PlayGame would drag the panel away from its start point again.
    if (content) engine::Tweens::Kill(content);
    if (content && pointStart) content->anchoredPosition = pointStart->anchoredPosition;
    if (engine::Image* b = bg.Get()) {
        // An unfinished fade would go on clearing the background and then deactivate it.
        engine::Tweens::Kill(b);
        b->color = {0, 0, 0, 0.75f};
        b->gameObject()->SetActive(true);
    }
    if (auto* tap = tapToStart.Get()) tap->SetActive(true);
    // The count serves as a zero-based index: two finished tutorials select the third clip and
    // caption.
    const int t = GameData::CountTutorialFinish();
    videoClip = At(videoTutorial, t) ? *At(videoTutorial, t) : std::string();
    if (engine::Text* v = videoLabel.Get()) v->text = videoClip;
    if (TutorialClip* player = videoPlayer.Get()) player->clip = videoClip;
    if (engine::Text* d = description.Get()) {
        if (const std::string* key = At(tutorialText, t))
            LocalizedText::Bind(d, *key);
        else
            LocalizedText::Bind(d, {}), d->text.clear();
    }
    isSkip = false;
    if (auto* skip = skipButton.Get()) skip->SetActive(false);
}

void TutorialCanvas::PlayGame() {
    if (auto* tap = tapToStart.Get()) tap->SetActive(false);
    if (GameController* g = GameController::Instance()) g->PlayGame();
    if (engine::RectTransform* content = tutorialContent.Get(); content && pointEnd) {
        engine::Tweens::AnchorPos(
            content, [content] { return content->anchoredPosition; },
            [content](engine::Vec2 p) { content->anchoredPosition = p; }, pointEnd->anchoredPosition,
            MOVE_DURATION);
    }
    if (engine::Image* b = bg.Get()) {
        engine::Tweens::ColorTo(
            b, [b] { return b->color; }, [b](engine::Color c) { b->color = c; }, {0, 0, 0, 0}, MOVE_DURATION)
            .OnComplete([b] { b->gameObject()->SetActive(false); });
    }
    if (auto* skip = skipButton.Get()) skip->SetActive(true);
}

void TutorialCanvas::Skip() {
    // Lets only the first skip through until the next Show, so repeated taps can't cancel the game
    // twice.
    if (isSkip) return;
    isSkip = true;
    Close([] {
        if (GameController* g = GameController::Instance()) g->CancelGame();
    });
}

}  // namespace game
