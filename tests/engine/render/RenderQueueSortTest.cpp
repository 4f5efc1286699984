// The queue sorts each frame starting from the last frame's order; whatever moved, the submitted
// order must be exactly the painter's order a full sort gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQueue.h"

using namespace engine;

namespace {

// Keeps the index list of the last submission.
class RecordingBackend : public NullRenderBackend {
  public:
    void DrawGeometry(const Vertex* v, int vc, const int* indices, int ic, TextureId t) override {
        NullRenderBackend::DrawGeometry(v, vc, indices, ic, t);
        last.assign(indices, indices + ic);
    }
    std::vector<int> last;
};

struct Item {
    float depth;
    int order;
};

// Each item is one triangle whose first vertex is 3 * its submission index.
std::vector<int> Drawn(RenderQueue& q, RecordingBackend& backend, const std::vector<Item>& items) {
    Camera::View view;
    q.Begin(view);
    for (const Item& it : items) {
        const Vec2 tri[3] = {{0, 0}, {10, 0}, {0, 10}};
        q.AddConvex(tri, 3, Color::White(), it.depth, it.order);
    }
    q.Flush(backend);
    std::vector<int> order;
    for (size_t i = 0; i < backend.last.size(); i += 3) order.push_back(backend.last[i] / 3);
    return order;
}

std::vector<int> Expected(const std::vector<Item>& items) {
    std::vector<int> k(items.size());
    std::iota(k.begin(), k.end(), 0);
    std::sort(k.begin(), k.end(), [&](int a, int b) {
        if (items[a].order != items[b].order) return items[a].order < items[b].order;
        if (items[a].depth != items[b].depth) return items[a].depth > items[b].depth;
        return a < b;
    });
    return k;
}

std::vector<Item> Spread(int n, float step) {
    std::vector<Item> v;
    for (int i = 0; i < n; ++i)
        v.push_back({10.0f + static_cast<float>((i * 37) % n) * step, i % 3 == 0 ? 1 : 0});
    return v;
}

}  // namespace

TEST(RenderQueueSort, EveryFrameInPaintersOrderWhateverChanged) {
    const std::vector<Item> base = Spread(200, 0.1f);
    std::vector<Item> nudged = base;  // a few shapes move past their neighbours
    for (int i = 0; i < 200; i += 17) nudged[i].depth += 0.25f;
    std::vector<Item> reversed = base;  // everything changes places: the budget runs out
    for (Item& it : reversed) it.depth = 100.0f - it.depth;
    std::vector<Item> grown = base;  // another shape appears
    grown.push_back({12.3f, 0});
    std::vector<Item> tied = base;  // equal depths fall back on submission order
    for (Item& it : tied) it.depth = 5.0f;
    std::vector<Item> reordered = base;  // a shape changes its sorting order
    reordered[5].order = 2;

    RenderQueue q;
    RecordingBackend backend;
    const std::vector<std::pair<const char*, const std::vector<Item>*>> frames = {
        {"first", &base},          {"steady", &base},           {"nudged", &nudged}, {"back", &base},
        {"reversed", &reversed},   {"grown", &grown},           {"shrunk", &base},   {"tied", &tied},
        {"reordered", &reordered}, {"steady again", &reordered}};
    for (const auto& [name, items] : frames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Drawn(q, backend, *items), Expected(*items));
    }
    // A frame like the last moves nothing.
    Drawn(q, backend, reordered);
    EXPECT_EQ(q.LastSortMoves(), 0);
}
