#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "support/HeroFixture.h"

namespace art_test {

// A block of pixels copied from a frame.
struct Picture {
    int width = 0, height = 0;
    std::vector<engine::Rgba8> px;
    engine::Rgba8& At(int x, int y) { return px[static_cast<size_t>(y * width + x)]; }
    const engine::Rgba8& At(int x, int y) const { return px[static_cast<size_t>(y * width + x)]; }
};

// The game with a camera and the offscreen surface at phone size; figures are drawn one at a time
// and cut out of the frame. WEBLINE_SCREENSHOT_DIR keeps the contact sheets.
class ArtStage : public testing_support::HeroFixture {
  protected:
    static constexpr int SCREEN_W = 540, SCREEN_H = 960;
    static constexpr float PHONE_WORLD_WIDTH = 11.5f;  // what the game camera keeps on screen

    void SetUp() override {
        HeroFixture::SetUp();
        engine::Camera::SetScreenSize(SCREEN_W, SCREEN_H);
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = {0.55f, 0.72f, 0.86f, 1};
        render = std::make_unique<engine::RenderSystem>(backend);
        const char* keep = std::getenv("WEBLINE_SCREENSHOT_DIR");
        shots = keep && *keep ? std::string(keep) : dir.path();
        std::filesystem::create_directories(shots);
    }

    // Frames `center` with `worldWidth` across the screen, draws and cuts out w×h pixels around it.
    Picture Shoot(engine::Vec3 center, float worldWidth, int w, int h) {
        camera->transform()->SetPosition(center + engine::Vec3{0, 0, -camera->DistanceForWidth(worldWidth)});
        render->RenderFrame();
        lastPrimitives = render->lastPrimitiveCount;
        Picture p{w, h, std::vector<engine::Rgba8>(static_cast<size_t>(w * h))};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.At(x, y) = backend.GetPixel(SCREEN_W / 2 - w / 2 + x, SCREEN_H / 2 - h / 2 + y);
        return p;
    }

    // Pictures side by side, `columns` to a row, on a dark board.
    static Picture Sheet(const std::vector<Picture>& pics, int columns) {
        const int pad = 6, cw = pics.front().width, ch = pics.front().height;
        const int rows = (static_cast<int>(pics.size()) + columns - 1) / columns;
        Picture s{pad + columns * (cw + pad), pad + rows * (ch + pad), {}};
        s.px.assign(static_cast<size_t>(s.width * s.height), engine::Rgba8{30, 30, 36, 255});
        for (size_t i = 0; i < pics.size(); ++i) {
            const int ox = pad + static_cast<int>(i % columns) * (cw + pad);
            const int oy = pad + static_cast<int>(i / columns) * (ch + pad);
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) s.At(ox + x, oy + y) = pics[i].At(x, y);
        }
        return s;
    }

    bool Save(const Picture& p, const std::string& name) const {
        return engine::PngWriter::Write(shots + "/" + name, p.width, p.height,
                                        reinterpret_cast<const uint8_t*>(p.px.data()), p.width * 4);
    }

    engine::OffscreenRenderBackend backend{SCREEN_W, SCREEN_H};
    std::unique_ptr<engine::RenderSystem> render;
    engine::Camera* camera = nullptr;
    std::string shots;
    int lastPrimitives = 0;
};

}  // namespace art_test
