/*
 * Places children one after another in a row or a column with the same code, by mapping width and
 * height to along and across. Arrange adds up the lengths first, because the aligned start of the
 * block depends on the total, and then moves a cursor from child to child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Arrange(Vec2 size) {
    const size_t n = children_.size();
    if (n == 0) return;
    const float innerW = size.x - static_cast<float>(padding.left + padding.right);
    const float innerH = size.y - static_cast<float>(padding.top + padding.bottom);
    const float along = vertical_ ? innerH : innerW;
    const float across = vertical_ ? innerW : innerH;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    // The early return for no children matters here, as n - 1 is unsigned and would wrap.
    const float gaps = spacing * static_cast<float>(n - 1);
    // An inner length of 320 with 3 children and spacing 10 leaves 300, so 100 each.
    const float share = (along - gaps) / static_cast<float>(n);

    auto lengthOf = [&](const RectTransform* c) {
        if (controlAlong && expandAlong) return share;
        const Vec2 s = SizeOf(c);
        return vertical_ ? s.y : s.x;
    };
    float total = gaps;
    for (const RectTransform* c : children_) total += lengthOf(c);

    // Fractions of the free space before the block (along) and before each child (across).
    const float ax = AnchorX(childAlignment), ayDown = 1 - AnchorY(childAlignment);
    // Equal shares use up the whole length, so alignment along the axis has no effect then. If the
    // children are longer than the space, this is negative or zero.
    float cursor = (along - total) * (vertical_ ? ayDown : ax);
    for (RectTransform* c : children_) {
        // Sizes must be read before Place, which overwrites the child's anchors and sizeDelta.
        const Vec2 own = SizeOf(c);
        const float len = lengthOf(c);
        const float wid = controlAcross ? across : (vertical_ ? own.x : own.y);
        const float side = (across - wid) * (vertical_ ? ax : ayDown);
        if (vertical_)
            Place(c, static_cast<float>(padding.left) + side, static_cast<float>(padding.top) + cursor, wid,
                  len);
        else
            Place(c, static_cast<float>(padding.left) + cursor, static_cast<float>(padding.top) + side, len,
                  wid);
        cursor += len + spacing;
    }
}

}  // namespace engine
