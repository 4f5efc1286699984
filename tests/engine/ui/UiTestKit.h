/*
 * Gives UI tests a running world and a way to see what was drawn. A test makes a UiWorld, builds a
 * tree with MakeCanvas, Element and MakeButton, then either sends pointer input, one frame per
 * step, or passes a RecordingSink to the renderer and reads its entries. The screen size is static
 * state, so each UiWorld sets it again.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawSink.h"
#include "support/TestRuntime.h"

namespace uitest {

// A runtime with pointer input and one event system, on a screen of the given size.
struct UiWorld {
    testing_support::TestRuntime t;
    engine::InputSystem input;
    engine::EventSystem* events = nullptr;

    // With the default size one canvas unit is one pixel, so tests can use element sizes as pixel
    // distances; 540 by 960 gives a scale of 0.5.
    explicit UiWorld(int w = 1080, int h = 1920) {
        engine::Screen::SetSize(w, h);
        t.runtime.AddSystem(&input);
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // The runtime was given a pointer to input, and input is destroyed before t because it is
    // declared after it, so it has to be taken out first.
    ~UiWorld() { t.runtime.RemoveSystem(&input); }

    engine::Canvas* MakeCanvas(const std::string& name, int order = 0) {
        // Created without a parent, which makes the canvas a root and its name the first part of a
        // UiPath.
        auto* go = engine::GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetSortingOrder(order);
        return c;
    }
    // A fixed-size element anchored at a point of its parent.
    static engine::RectTransform* Element(const std::string& name, engine::Transform* parent,
                                          engine::Vec2 size, engine::Vec2 pos = {},
                                          engine::Vec2 anchor = {0.5f, 0.5f}) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // With both anchors at one point, sizeDelta is the element's actual size. Callers that
        // want it to fill the parent pass an empty size and call Stretch afterwards.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        return rt;
    }
    static engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                                      engine::Vec2 pos = {}) {
        auto* rt = Element(name, parent, size, pos);
        // The image gives the button an area that the pointer can hit.
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Button>();
    }
    // One frame with the pointer pressed / moved / released at a pixel position.
    void Down(engine::Vec2 px) {
        // Input is queued here and handled by the frame that follows, so a test can check the
        // outcome as soon as the call returns.
        input.PointerDown(px);
        t.Frames(1);
    }
    void Move(engine::Vec2 px) {
        input.PointerMove(px);
        t.Frames(1);
    }
    void Up(engine::Vec2 px) {
        input.PointerUp(px);
        t.Frames(1);
    }
    // Takes two frames, the press in one and the release in the next.
    void Tap(engine::Vec2 px) {
        Down(px);
        Up(px);
    }
};

// Keeps every draw call (with its strings copied) for inspection.
struct RecordingSink : engine::UiDrawSink {
    // Only the draw field that matches kind is filled; the others keep their defaults.
    struct Entry {
        char kind;  // 'c' canvas, 'i' image, 't' text
        std::string label;
        engine::UiImageDraw image;
        engine::UiTextDraw text;
        engine::UiCanvasDraw canvas;
    };
    std::vector<Entry> entries;

    void BeginCanvas(const engine::UiCanvasDraw& c) override {
        // A draw without a canvas gets an empty label.
        Entry e{'c', c.canvas ? c.canvas->name() : "", {}, {}, c};
        entries.push_back(e);
    }
    void DrawImage(const engine::UiImageDraw& d) override {
        Entry e{'i', std::string(d.sprite), d, {}, {}};
        // The label holds its own copy of the text. The view in the stored draw is cleared because
        // the characters behind it may not outlive this call.
        e.image.sprite = {};
        entries.push_back(e);
    }
    void DrawText(const engine::UiTextDraw& d) override {
        Entry e{'t', std::string(d.utf8), {}, d, {}};
        e.text.utf8 = {};
        entries.push_back(e);
    }
    // The pointers refer into entries, so recording anything more into this sink can invalidate
    // them.
    std::vector<const Entry*> Of(char kind) const {
        std::vector<const Entry*> out;
        for (auto& e : entries)
            if (e.kind == kind) out.push_back(&e);
        return out;
    }
};

}  // namespace uitest
