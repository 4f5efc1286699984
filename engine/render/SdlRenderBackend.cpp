#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
constexpr size_t TEXT_CACHE_ENTRIES = 256;
}

SdlRenderBackend::SdlRenderBackend()
    : texts_(std::make_unique<TextCache>(TEXT_CACHE_ENTRIES,
                                         [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); })) {
    fonts_.Open();
}

SdlRenderBackend::~SdlRenderBackend() {
    ReleaseRenderer();
}

void SdlRenderBackend::AttachRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets_ = known && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    rects_.reserve(256);
}

void SdlRenderBackend::ReleaseRenderer() {
    // Textures belong to the renderer: free them before it goes.
    texts_->Clear();
    DropWorldCache();
    if (solid_) SDL_DestroyTexture(solid_);
    solid_ = nullptr;
    if (solidPixels_) SDL_FreeFormat(solidPixels_);
    solidPixels_ = nullptr;
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRenderBackend::BeginFrame(Color clear) {
    drawCallCount = 0;
    triangleCount = 0;
    askedPixels_ = filledPixels_ = 0;
    split_ = {};
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Cleared with the first drawing, unless that drawing covers the whole target anyway.
    clear_ = clear;
    clearPending_ = true;
}

void SdlRenderBackend::ClearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    Rgba8 c = ToRgba8(clear_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    const int64_t screen = int64_t{Width()} * Height();
    askedPixels_ += screen;
    filledPixels_ += screen;
}

void SdlRenderBackend::DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount, TextureId texture) {
    if (!renderer_ || vertexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (texture > 0 && texture <= textures_.size()) tex = textures_[texture - 1];
    if (tex || !indices) {
        ClearIfPending();
        const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices);
        if (SDL_RenderGeometry(renderer_, tex, v, vertexCount, indices, indexCount) != 0) return;
        ++drawCallCount;
        triangleCount += (indices ? indexCount : vertexCount) / 3;
        return;
    }
    if (software_ && planFills)
        DrawPlanned(vertices, vertexCount, indices, indexCount);
    else
        DrawRuns(vertices, vertexCount, indices, indexCount);
}

void SdlRenderBackend::DrawRuns(const Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    ClearIfPending();
    const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices);
    // Untextured triangles go in runs: opaque runs without blending, which the software renderer
    // fills several times faster, the rest blended. Runs keep the given order, so layering holds.
    // An index outside the vertices is not read here; SDL refuses it and says why.
    const auto solid = [&](int i) {
        return indices[i] >= 0 && indices[i] < vertexCount && vertices[indices[i]].a == 255;
    };
    const auto opaque = [&](int t) { return solid(t) && solid(t + 1) && solid(t + 2); };
    indexCount -= indexCount % 3;
    int start = 0;
    while (start < indexCount) {
        const bool run = opaque(start);
        int end = start + 3;
        while (end < indexCount && opaque(end) == run) end += 3;
        SDL_SetRenderDrawBlendMode(renderer_, run ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (SDL_RenderGeometry(renderer_, nullptr, v, vertexCount, indices + start, end - start) == 0) {
            ++drawCallCount;
            triangleCount += (end - start) / 3;
        }
        start = end;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawPlanned(const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
    const int width = Width(), height = Height();
    if (!plan_.Build(vertices, vertexCount, indices, indexCount)) {
        DrawRuns(vertices, vertexCount, indices, indexCount);  // SDL reports what is wrong with it
        return;
    }
    // The world is the first drawing of a frame, with the clear still to do.
    size_t from = 0;
    if (clearPending_) {
        from = DrawCachedWorld(vertices, vertexCount, indices, indexCount, width, height);
        lastWorldOps = static_cast<int>(plan_.Ops().size());
        lastWorldOpsKept = static_cast<int>(from);
        if (from) askedPixels_ += int64_t{width} * height;  // the clear the picture stands in for
    }
    if (plan_.HideCovered(width, height, from) && clearPending_) {
        clearPending_ = false;  // an opaque rectangle over the whole target paints every pixel
        askedPixels_ += int64_t{width} * height;
    }
    ClearIfPending();
    askedPixels_ += plan_.TotalArea(width, height);
    filledPixels_ += plan_.VisibleArea(width, height, from) + (from ? int64_t{width} * height : 0);
    const FillPlan::Split part = plan_.VisibleSplit(width, height, from);
    split_.opaqueRects += part.opaqueRects;
    split_.blendedRects += part.blendedRects;
    split_.opaqueTriangles += part.opaqueTriangles;
    split_.blendedTriangles += part.blendedTriangles;
    triangleCount += indexCount / 3;
    SubmitOps(vertices, vertexCount, indices, from, plan_.Ops().size());
}

void SdlRenderBackend::SubmitOps(const Vertex* vertices, int vertexCount, const int* indices, size_t begin,
                                 size_t end) {
    static_assert(sizeof(FRect) == sizeof(SDL_FRect));
    const auto* v = reinterpret_cast<const SDL_Vertex*>(vertices);
    const std::vector<FillPlan::Op>& ops = plan_.Ops();
    end = std::min(end, ops.size());
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    const auto setMode = [&](SDL_BlendMode m) {
        if (m != mode) SDL_SetRenderDrawBlendMode(renderer_, m);
        mode = m;
    };
    PixelTarget target;
    const bool direct = DirectTarget(target);
    for (size_t i = begin; i < end;) {
        const FillPlan::Op& op = ops[i];
        if (op.hidden) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (direct && op.kind == FillPlan::Op::Rect && (op.opaque || op.blendedPair)) {
            // Straight into the target: an opaque rectangle written, a translucent pair blended as
            // SDL would blend each of its triangles (they share no pixel).
            FillBox(target, op.x0, op.y0, op.x1, op.y1,
                    PackColor(op.opaque ? target.writeShift : target.blendShift, op.color), !op.opaque);
            ++drawCallCount;
            ++directFills;
        } else if (op.blendedPair && BlendRect(op, Width(), Height())) {
            ++drawCallCount;
        } else if (op.blendedPair) {
            // No texture for it: the two triangles, as SDL would draw them.
            setMode(SDL_BLENDMODE_BLEND);
            if (SDL_RenderGeometry(renderer_, nullptr, v, vertexCount, indices + op.firstIndex,
                                   op.indexCount) == 0)
                ++drawCallCount;
        } else if (op.kind == FillPlan::Op::Rect) {
            // Neighbouring rectangles of one colour are one fill command.
            rects_.clear();
            rects_.push_back({op.x, op.y, op.w, op.h});
            for (; j < end && !ops[j].hidden && ops[j].kind == FillPlan::Op::Rect && !ops[j].blendedPair &&
                   ops[j].opaque == op.opaque && ops[j].color == op.color;
                 ++j)
                rects_.push_back({ops[j].x, ops[j].y, ops[j].w, ops[j].h});
            // Opaque: the same bytes SDL's blended fill would give at full alpha, without blending.
            setMode(op.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            if (SDL_RenderFillRectsF(renderer_, reinterpret_cast<const SDL_FRect*>(rects_.data()),
                                     static_cast<int>(rects_.size())) == 0)
                ++drawCallCount;
        } else {
            // Triangles that were next to each other in one run stay one call, so SDL pairs them
            // as it did before planning.
            int count = op.indexCount;
            for (; j < end && !ops[j].hidden && ops[j].kind == FillPlan::Op::Triangles &&
                   ops[j].run == op.run && ops[j].firstIndex == op.firstIndex + count;
                 ++j)
                count += ops[j].indexCount;
            if (direct) {
                FillTrianglesDirect(target, vertices, vertexCount, indices, op.firstIndex, count, op.opaque);
                mode = SDL_BLENDMODE_INVALID;  // the fallback may have set either
            } else {
                setMode(op.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                if (SDL_RenderGeometry(renderer_, nullptr, v, vertexCount, indices + op.firstIndex, count) ==
                    0)
                    ++drawCallCount;
            }
        }
        i = j;
    }
    setMode(SDL_BLENDMODE_BLEND);
}

bool SdlRenderBackend::DirectTarget(PixelTarget& t) {
    if (!directTriangles || !software_ || SDL_GetRenderTarget(renderer_) != nullptr) return false;
    SDL_Surface* s = TargetSurface();
    if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->w != Width() ||
        s->h != Height())
        return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w != s->w || view.h != s->h)
        return false;
    if (!BlendMatchesSdl(s->format->format)) return false;
    const SDL_PixelFormat& f = *s->format;
    t.pixels = static_cast<uint8_t*>(s->pixels);
    t.pitch = s->pitch;
    t.width = s->w;
    t.height = s->h;
    t.clipX0 = t.clipY0 = 0;
    t.clipX1 = s->w;
    t.clipY1 = s->h;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        t.clipX0 = clip.x;
        t.clipY0 = clip.y;
        t.clipX1 = clip.x + clip.w;
        t.clipY1 = clip.y + clip.h;
    }
    const int write[4] = {f.Rshift, f.Gshift, f.Bshift, f.Amask ? f.Ashift : -1};
    // SDL blends from a surface of the target's format, or of ARGB8888 when the target has no alpha
    // (BlendMatchesSdl has made sure the colour lanes line up).
    const int argb[4] = {16, 8, 0, 24};
    std::copy(write, write + 4, t.writeShift);
    if (f.Amask)
        std::copy(write, write + 4, t.blendShift);
    else
        std::copy(argb, argb + 4, t.blendShift);
    // Our fills land in the surface at once; SDL's queued drawing must land first.
    SDL_RenderFlush(renderer_);
    return true;
}

bool SdlRenderBackend::BlendMatchesSdl(uint32_t targetFormat) {
    if (targetFormat == blendCheckedFormat_) return blendMatches_;
    blendCheckedFormat_ = targetFormat;
    blendMatches_ = false;
    // Blends every alpha over a spread of colours with SDL's own blitter, the way it blends a
    // triangle's temporary surface, and compares with ours.
    const uint32_t srcFormat =
        SDL_ISPIXELFORMAT_ALPHA(targetFormat) ? targetFormat : uint32_t{SDL_PIXELFORMAT_ARGB8888};
    constexpr int W = 256, H = 16;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, srcFormat);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, targetFormat);
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, targetFormat);
    const bool lanes = src && dst && want && src->format->BytesPerPixel == 4 &&
                       dst->format->BytesPerPixel == 4 && src->format->Rmask == dst->format->Rmask &&
                       src->format->Gmask == dst->format->Gmask && src->format->Bmask == dst->format->Bmask &&
                       src->format->Ashift % 8 == 0;
    if (lanes) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto c = [&](int k) {
                    return static_cast<Uint8>((x * (7 + 2 * k) + y * (31 + 16 * k)) & 0xff);
                };
                static_cast<uint32_t*>(src->pixels)[y * (src->pitch / 4) + x] =
                    SDL_MapRGBA(src->format, c(0), c(1), c(2), static_cast<Uint8>(x));
                static_cast<uint32_t*>(dst->pixels)[y * (dst->pitch / 4) + x] =
                    SDL_MapRGBA(dst->format, c(3), c(4), c(5), c(6));
            }
        SDL_SetSurfaceBlendMode(dst, SDL_BLENDMODE_NONE);  // a plain copy
        SDL_BlitSurface(dst, nullptr, want, nullptr);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(src, nullptr, want, nullptr);
        blendMatches_ = true;
        for (int y = 0; y < H && blendMatches_; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t s = static_cast<uint32_t*>(src->pixels)[y * (src->pitch / 4) + x];
                const uint32_t d = static_cast<uint32_t*>(dst->pixels)[y * (dst->pitch / 4) + x];
                const uint32_t w = static_cast<uint32_t*>(want->pixels)[y * (want->pitch / 4) + x];
                if (BlendPixel(s, d, src->format->Ashift) != w) {
                    blendMatches_ = false;
                    break;
                }
            }
        if (!blendMatches_) Log::Info("Render: SDL blends differently here; triangles are left to SDL");
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    if (want) SDL_FreeSurface(want);
    return blendMatches_;
}

void SdlRenderBackend::FillTrianglesDirect(const PixelTarget& target, const Vertex* vertices, int vertexCount,
                                           const int* indices, int first, int count, bool opaque) {
    for (int i = first; i + 3 <= first + count; i += 3) {
        if (FillTriangle(target, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                         !opaque))
            continue;
        // Too far out for our arithmetic to be SDL's: SDL fills it, before anything else lands.
        SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                               indices + i, 3) == 0)
            ++drawCallCount;
        SDL_RenderFlush(renderer_);
    }
    ++drawCallCount;
    ++directFills;
}

namespace {
// Below this many unchanged ops the copy costs about what filling them again would.
constexpr size_t MIN_CACHED_OPS = 32;

int32_t Bits(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// A corner as SDL's software renderer takes it: truncated to a whole pixel (its own bits where that
// would not fit, so far corners compare exactly).
int32_t WholePixel(float f) {
    return std::fabs(f) < 1e9f ? static_cast<int32_t>(f) : Bits(f);
}
}  // namespace

SdlRenderBackend::OpKey SdlRenderBackend::KeyOf(const FillPlan::Op& op, const Vertex* v, const int* idx) {
    OpKey k{};
    k.v[0] = (op.kind == FillPlan::Op::Rect ? 1 : 0) | (op.opaque ? 2 : 0) | (op.blendedPair ? 4 : 0);
    if (op.kind == FillPlan::Op::Rect) {
        // SDL fills exactly the op's pixel rectangle.
        k.v[1] = op.x0;
        k.v[2] = op.y0;
        k.v[3] = op.x1;
        k.v[4] = op.y1;
        k.v[5] = static_cast<int32_t>(PackRgba(op.color));
        return k;
    }
    for (int j = 0; j < 3; ++j) {
        const Vertex& q = v[idx[op.firstIndex + j]];
        k.v[1 + 2 * j] = WholePixel(q.x);
        k.v[2 + 2 * j] = WholePixel(q.y);
        k.v[7 + j] = static_cast<int32_t>(PackRgba({q.r, q.g, q.b, q.a}));
    }
    return k;
}

bool SdlRenderBackend::BlendRect(const FillPlan::Op& op, int width, int height) {
    // SDL fills a blended triangle into a zeroed surface of its box (the target's format when that
    // has alpha, else ARGB8888) and blends that onto the target; pixels it did not touch have alpha
    // 0 and leave the target as it was. One surface of the whole rectangle, blended the same way,
    // gives the same bytes for half the work.
    const uint32_t target = TargetFormat();
    if (target == 0) return false;
    const uint32_t format = SDL_ISPIXELFORMAT_ALPHA(target) ? target : uint32_t{SDL_PIXELFORMAT_ARGB8888};
    if (!solid_ || solidWidth_ != width || solidHeight_ != height || solidFormat_ != format) {
        if (solid_) SDL_DestroyTexture(solid_);
        if (solidPixels_) SDL_FreeFormat(solidPixels_);
        solid_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        solidPixels_ = SDL_AllocFormat(format);
        solidFormat_ = format;
        solidWidth_ = width;
        solidHeight_ = height;
        if (!solid_ || !solidPixels_) return false;
        SDL_SetTextureBlendMode(solid_, SDL_BLENDMODE_BLEND);
    }
    if (!solid_ || !solidPixels_) return false;
    SDL_Rect dst{std::max(op.x0, 0), std::max(op.y0, 0), 0, 0};
    dst.w = std::min(op.x1, width) - dst.x;
    dst.h = std::min(op.y1, height) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return true;
    SDL_Rect src{0, 0, dst.w, dst.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(solid_, &src, &pixels, &pitch) != 0) return false;
    const uint32_t value = SDL_MapRGBA(solidPixels_, op.color.r, op.color.g, op.color.b, op.color.a);
    for (int y = 0; y < dst.h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
        std::fill(row, row + dst.w, value);
    }
    SDL_UnlockTexture(solid_);
    return SDL_RenderCopy(renderer_, solid_, &src, &dst) == 0;
}

void SdlRenderBackend::DropWorldCache() {
    if (cache_) SDL_DestroyTexture(cache_);
    cache_ = nullptr;
    cachedOps_ = 0;
    cacheWidth_ = cacheHeight_ = 0;
}

size_t SdlRenderBackend::DrawCachedWorld(const Vertex* vertices, int vertexCount, const int* indices,
                                         int indexCount, int width, int height) {
    (void)indexCount;
    if (!cacheWorld || !targets_) {
        if (cache_) DropWorldCache();
        return 0;
    }
    // This frame's ops as they decide the picture, and how many lead the same as last frame's: a
    // shape that moves by less than a pixel may leave them all as they were.
    const std::vector<FillPlan::Op>& ops = plan_.Ops();
    keys_.resize(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) keys_[i] = KeyOf(ops[i], vertices, indices);
    const bool sameTarget = width == lastWidth_ && height == lastHeight_ && clear_ == lastClear_;
    size_t stableOps = 0;
    if (sameTarget) {
        const size_t n = std::min(keys_.size(), lastKeys_.size());
        while (stableOps < n && keys_[stableOps] == lastKeys_[stableOps]) ++stableOps;
    }
    keys_.swap(lastKeys_);
    lastWidth_ = width;
    lastHeight_ = height;
    lastClear_ = clear_;

    const bool fits = cache_ && cacheWidth_ == width && cacheHeight_ == height;
    if (!(fits && cachedOps_ > 0 && cachedOps_ <= stableOps)) {
        cachedOps_ = 0;
        if (stableOps < MIN_CACHED_OPS) return 0;
        // Unchanged for two frames: worth keeping. Drawn exactly as it would be on the target.
        const uint32_t format = TargetFormat();
        if (format == 0) return 0;
        if (!fits || cacheFormat_ != format) {
            DropWorldCache();
            cache_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
            if (!cache_) {
                Log::Warning(std::string("Render: no texture to keep the world in: ") + SDL_GetError());
                cacheWorld = false;
                return 0;
            }
            SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
            cacheWidth_ = width;
            cacheHeight_ = height;
            cacheFormat_ = format;
        }
        if (SDL_SetRenderTarget(renderer_, cache_) != 0) return 0;
        ClearIfPending();
        plan_.HideCovered(width, height, 0, stableOps);  // hidden only by what is kept with them
        SubmitOps(vertices, vertexCount, indices, 0, stableOps);
        filledPixels_ += plan_.VisibleArea(width, height) - plan_.VisibleArea(width, height, stableOps);
        SDL_SetRenderTarget(renderer_, nullptr);
        clearPending_ = true;  // the target itself is still to be painted
        cachedOps_ = stableOps;
        ++worldCacheBuilds;
    } else {
        ++worldCacheHits;
    }
    // The picture replaces the clear and the kept ops.
    SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
    ++drawCallCount;
    clearPending_ = false;
    return cachedOps_;
}

void SdlRenderBackend::SetClip(const Rect* pixels) {
    if (!renderer_) return;
    ClearIfPending();  // the clear covers the whole target, whatever the clip
    if (!pixels) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(pixels->x), static_cast<int>(pixels->y),
               static_cast<int>(pixels->width + 0.5f), static_cast<int>(pixels->height + 0.5f)};
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::DrawText(std::string_view utf8, int sizePx, Color color, Vec2 topLeft) {
    if (!renderer_ || utf8.empty() || color.a <= 0.0f) return;
    ClearIfPending();
    Rgba8 c = ToRgba8(color);
    uint32_t rgba = PackRgba(c);
    const TextCache::Entry* e = texts_->Find(utf8, sizePx, rgba);
    if (!e) {
        SDL_Surface* s = fonts_.Rasterize(utf8, sizePx, c.r, c.g, c.b, 255);
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(t, c.a);
        e = texts_->Insert(utf8, sizePx, rgba, t, w, h);
    }
    SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(e->width), static_cast<float>(e->height)};
    SDL_RenderCopyF(renderer_, static_cast<SDL_Texture*>(e->texture), nullptr, &dst);
    ++drawCallCount;
}

Vec2 SdlRenderBackend::MeasureText(std::string_view utf8, int sizePx) {
    return fonts_.Measure(utf8, sizePx);
}

void SdlRenderBackend::EndFrame() {
    if (!renderer_) return;
    ClearIfPending();
    const double screen = static_cast<double>(std::max(1, Width())) * std::max(1, Height());
    lastOverdrawAsked = software_ ? static_cast<double>(askedPixels_) / screen : 0;
    lastOverdrawFilled = software_ ? static_cast<double>(filledPixels_) / screen : 0;
    lastSplit = {static_cast<double>(split_.opaqueRects) / screen,
                 static_cast<double>(split_.blendedRects) / screen,
                 static_cast<double>(split_.opaqueTriangles) / screen,
                 static_cast<double>(split_.blendedTriangles) / screen};
    SDL_RenderPresent(renderer_);
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!renderer_ || width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error(std::string("Render: texture creation failed: ") + SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < textures_.size(); ++i)
        if (!textures_[i]) {
            textures_[i] = t;
            return static_cast<TextureId>(i + 1);
        }
    textures_.push_back(t);
    return static_cast<TextureId>(textures_.size());
}

void SdlRenderBackend::UpdateTexture(TextureId id, const uint8_t* rgba) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1] || !rgba) return;
    int w = 0;
    SDL_QueryTexture(textures_[id - 1], nullptr, nullptr, &w, nullptr);
    SDL_UpdateTexture(textures_[id - 1], nullptr, rgba, w * 4);
}

void SdlRenderBackend::DestroyTexture(TextureId id) {
    if (id == 0 || id > textures_.size() || !textures_[id - 1]) return;
    SDL_DestroyTexture(textures_[id - 1]);
    textures_[id - 1] = nullptr;
}

}  // namespace engine
