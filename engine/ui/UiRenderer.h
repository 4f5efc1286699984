#pragma once

namespace engine {

class Canvas;
class UiDrawSink;
class TextMeasurer;

// Walks the live canvases and turns their images and texts into draw calls. Allocates nothing per
// frame: the canvas list is kept sorted by the canvases themselves and the walk is recursive.
class UiRenderer {
  public:
    // Screen-space canvases (overlay and camera), lowest sorting order first; draw them after the world.
    static void EmitScreenCanvases(UiDrawSink& sink);
    // World-space canvases, in sorting order; a renderer that depth-sorts may instead call EmitCanvas
    // for each world-space entry of Canvas::ActiveCanvases() at its depth.
    static void EmitWorldCanvases(UiDrawSink& sink);
    static void EmitCanvas(const Canvas& canvas, UiDrawSink& sink);
};

}  // namespace engine
