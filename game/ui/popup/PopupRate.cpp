/*
 * Turns star clicks into a rating and records that the player has been asked. Each enabling resets
 * the choice, finds the star objects and keeps submit disabled until ClickStar has set a rate.
 * Submit may start the review and then closes, and closing marks the rating as done even when
 * nothing was submitted.
 */
#include "game/ui/popup/PopupRate.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/GameData.h"
#include "game/ui/InAppReview.h"
#include "game/ui/ReviewController.h"

namespace game {

void PopupRate::SetPicture(engine::Image* image, const Picture& p) {
    if (!image) return;
    image->sprite = p.sprite;
    image->color = p.tint;
}

void PopupRate::OnEnable() {
    BaseBox::OnEnable();
    // The scene's review controller, when the template did not name one.
    if (!inAppReviewController.Get())
        if (engine::Runtime* rt = engine::Runtime::Get()) inAppReviewController = rt->FindObjectOfType<ReviewController>();
    rate = 0;
    if (engine::Button* submit = btnSubmit.Get()) submit->interactable = false;
    engine::GameObject* parent = stars.Get();
    if (!parent) return;
    // Star i is the i-th child of `stars`: its button and its own image.
    const auto& children = parent->transform()->children();
    // Stops at the shorter of the two, so fewer than five children leave the remaining slots as
    // they were.
    for (size_t i = 0; i < buttonsStar.size() && i < children.size(); ++i) {
        engine::GameObject* star = children[i]->gameObject();
        buttonsStar[i] = star->GetComponent<engine::Button>();
        imagesStar[i] = star->GetComponent<engine::Image>();
        // Listeners outlive a disable, so wired_ keeps a second enabling from adding another one
        // to the same star.
        if (engine::Button* b = buttonsStar[i].Get(); b && !wired_[i]) {
            const int index = static_cast<int>(i);
            b->onClick.AddListener(this, [this, index] { ClickStar(index); });
            wired_[i] = true;
        }
        SetPicture(imagesStar[i].Get(), starDark);
    }
}

// Takes a zero-based index: ClickStar(2) sets rate to 3, lights stars 0 to 2 and darkens 3 and 4.
// A later click can lower the rating again.
void PopupRate::ClickStar(int i) {
    rate = i + 1;
    for (int k = 0; k < static_cast<int>(imagesStar.size()); ++k)
        SetPicture(imagesStar[static_cast<size_t>(k)].Get(), k <= i ? starLight : starDark);
    if (engine::Button* submit = btnSubmit.Get()) submit->interactable = true;
}

void PopupRate::Submit() {
    if (engine::Button* submit = btnSubmit.Get()) submit->interactable = false;
    GameData::SetRate(true);
    // Only a rate of 5 passes. The cast gives null for a component that does not implement
    // InAppReview, and the review is then skipped.
    if (rate > 4)
        if (auto* review = dynamic_cast<InAppReview*>(inAppReviewController.Get())) review->StartReview();
    Close();
}

void PopupRate::Close() {
    BaseBox::Close();
    GameData::SetRate(true);
}

}  // namespace game
