#pragma once

namespace engine {

// How a canvas reaches the screen. Screen-space camera canvases are laid out and drawn exactly like
// overlays (the camera only matters for 3D canvases we do not have); world-space canvases live in the
// scene and are drawn by the renderer at their depth.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Nine-way alignment, used by text and by layout groups for their children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class ImageType { Simple, Filled };

// Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Horizontal fraction of an alignment (0 left, 0.5 centre, 1 right) and vertical (0 bottom … 1 top).
constexpr float AnchorX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
constexpr float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace engine
