/*
 * Makes one PNG grid with a cell for each level in a fixed list. The parent forks a worker per
 * level, up to a job limit; each worker plays its level with scripted input in an offscreen
 * session, shrinks chosen frames into its own slot of a shared mapping and reports through its
 * exit code which pictures it took. The parent reads a slot only by those bits, and only after the
 * worker loop has ended. It then lays out thumbnails and labels in a plain RGBA buffer and writes
 * that out.
 */
#include "ContactSheet.h"

#include <SDL.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SimScript.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "game/GameSession.h"
#include "game/controllers/GameController.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelReader.h"

namespace app {

namespace {

constexpr int SHOT_W = 540, SHOT_H = 960;
// Must divide both shot sides exactly: 540 / 3 = 180 and 960 / 3 = 320, so a thumbnail takes 180 *
// 320 * 4 = 230400 bytes.
constexpr int SCALE = 3;
constexpr int THUMB_W = SHOT_W / SCALE, THUMB_H = SHOT_H / SCALE;
constexpr int THUMB_BYTES = THUMB_W * THUMB_H * 4;
constexpr int PICTURES = 2;  // the start of play, and the win along the solution
constexpr int LABEL_H = 44, GAP = 12;
// Game time, not wall time: at 60 steps a second a worker gives up after 5400 frames.
constexpr double MAX_SECONDS = 90;

struct LevelEntry {
    std::string file, solution, label, name;
    int number = 1;  // the stored level it is played as
};

// The order here is the order of the cells: three tutorials, then levels 1 to 60. A level file
// that can't be read keeps its entry under the name "unreadable", so it still gets a cell.
std::vector<LevelEntry> ShippedLevels() {
    std::vector<LevelEntry> levels;
    const std::string dir = engine::Resources::ContentPath("levels");
    auto add = [&](const std::string& stem, int number, const std::string& label) {
        LevelEntry e;
        e.file = dir + "/" + stem + ".json";
        e.solution = dir + "/solutions/" + stem + ".jsonl";
        e.number = number;
        e.label = label;
        game::LevelFile level;
        std::string error;
        e.name = game::LevelReader::ReadFile(e.file, e.file, level, error) ? level.name : "unreadable";
        levels.push_back(std::move(e));
    };
    for (int i = 1; i <= 3; ++i) add("tutorial" + std::to_string(i), 1, "T" + std::to_string(i));
    for (int i = 1; i <= 60; ++i) add("level" + std::to_string(i), i, std::to_string(i));
    return levels;
}

// Box-filters the offscreen frame down into `out` (THUMB_W × THUMB_H, RGBA).
void Shrink(const engine::OffscreenRenderBackend& frame, uint8_t* out) {
    for (int y = 0; y < THUMB_H; ++y)
        for (int x = 0; x < THUMB_W; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < SCALE; ++dy)
                for (int dx = 0; dx < SCALE; ++dx) {
                    // Thumbnail pixel (10, 5) averages the nine frame pixels x 30..32, y 15..17
                    // and is stored at byte (5 * 180 + 10) * 4 = 3640.
                    const engine::Rgba8 p = frame.GetPixel(x * SCALE + dx, y * SCALE + dy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                }
            uint8_t* o = out + (y * THUMB_W + x) * 4;
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / (SCALE * SCALE));
            o[3] = 255;
        }
}

// Plays one level in this (forked) process and leaves its pictures in `slot`; the exit code says
// which pictures were taken (bit 0 the start, bit 1 the win).
int DrawLevel(const LevelEntry& level, bool alongSolution, uint8_t* slot) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array. A directory
    // per worker keeps parallel sessions from sharing stored data.
    char tmpl[] = "/tmp/webline-sheet-XXXXXX";
    if (!mkdtemp(tmpl)) return 0;
    const std::string dataDir = tmpl;
    std::string scriptPath = level.solution;
    if (!alongSolution || !std::filesystem::exists(scriptPath)) {
        scriptPath = dataDir + "/play.jsonl";
        std::ofstream(scriptPath) << "{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n";
    }
    int taken = 0;
    {
        SimScript script;
        std::string error;
        if (!script.Load(scriptPath, error)) return 0;
        game::GameSession::Options options;
        options.dataDir = dataDir;
        options.levelFile = level.file;
        options.storedValues = {{"CountTutorialFinish", "3"}, {"关卡", std::to_string(level.number)}};
        game::GameSession session(options);
        engine::OffscreenRenderBackend offscreen(SHOT_W, SHOT_H);
        if (!offscreen.IsOk()) return 0;
        // Not added to the session's runtime as RunPlay does: thousands of frames are stepped
        // without drawing, and RenderFrame is called just for the ones that are kept.
        engine::RenderSystem render(offscreen);
        engine::RigidbodyPoseProvider poses;
        render.SetPoseProvider(&poses);
        constexpr double dt = 1.0 / 60.0;
        long playFrame = -1, winFrame = -1;
        for (long f = 0; f < static_cast<long>(MAX_SECONDS * 60); ++f) {
            // Input goes in before the step, so the frame it is due in already sees it. A script
            // failure ends the run but keeps the pictures taken so far.
            if (!script.ApplyDue(engine::Time::realtimeSinceStartup(), error)) break;
            session.Frame(dt);
            const game::GameController* gc = game::GameController::Instance();
            if (!gc) continue;
            // Both frame numbers are latched once, as the pictures are timed from the first frame
            // of each state: play first seen at frame 240 gives a picture at 242, a win first seen
            // at 600 gives one at 620.
            if (playFrame < 0 && gc->GetGamePlayData().IsPlaying()) playFrame = f;
            if (winFrame < 0 && gc->GetGamePlayData().pass) winFrame = f;
            // Just into play: the enemies are awake and the hero still stands at its start (a
            // solution's first shot comes a few frames later).
            if (!(taken & 1) && playFrame >= 0 && f == playFrame + 2) {
                render.RenderFrame();
                Shrink(offscreen, slot);
                taken |= 1;
                if (!alongSolution) break;
            }
            // The win's zoom on the hero.
            if (alongSolution && winFrame >= 0 && f == winFrame + 20) {
                render.RenderFrame();
                Shrink(offscreen, slot + THUMB_BYTES);
                taken |= 2;
                break;
            }
        }
    }
    // The session went out of scope with the block above, so its destructor has run before its
    // directory goes. The error code form keeps a failed removal from throwing and losing the
    // result.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return taken;
}

// Clips the rectangle to the image on all four sides; the height follows from the buffer size and
// `w`.
void Fill(std::vector<uint8_t>& img, int w, int x0, int y0, int cw, int ch, const uint8_t rgb[3]) {
    const int h = static_cast<int>(img.size() / 4 / static_cast<size_t>(w));
    for (int y = std::max(0, y0); y < std::min(h, y0 + ch); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x0 + cw); ++x) {
            uint8_t* p = &img[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = 255;
        }
}

// Unlike Fill it does not clip: the whole thumbnail must lie inside the image, which the cell
// layout in RunContactSheet ensures.
void Blit(std::vector<uint8_t>& img, int w, int x0, int y0, const uint8_t* thumb) {
    for (int y = 0; y < THUMB_H; ++y)
        std::memcpy(&img[(static_cast<size_t>(y0 + y) * w + x0) * 4], thumb + y * THUMB_W * 4, THUMB_W * 4);
}

// Draws `text` with its top-left at (x0, y0), clipped to `maxW` pixels.
void Label(engine::FontLibrary& font, std::vector<uint8_t>& img, int w, int x0, int y0, int maxW,
           const std::string& text, int size, uint8_t shade) {
    SDL_Surface* s = font.Rasterize(text, size, shade, shade, shade, 255);
    if (!s) return;
    // RGBA32 means the bytes R, G, B, A in that order on any endianness, which is what lets src[3]
    // be read as alpha below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return;
    const int h = static_cast<int>(img.size() / 4 / static_cast<size_t>(w));
    for (int y = 0; y < rgba->h && y0 + y < h; ++y)
        for (int x = 0; x < std::min(rgba->w, maxW) && x0 + x < w; ++x) {
            // Rows are stepped by pitch because a surface may pad them.
            const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            uint8_t* dst = &img[(static_cast<size_t>(y0 + y) * w + x0 + x) * 4];
            const unsigned a = src[3];
            // Blends over what is there: shade 240 at alpha 128 on a background of 24 gives (240 *
            // 128 + 24 * 127) / 255 = 132. The target's own alpha stays as Fill set it.
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
        }
    SDL_FreeSurface(rgba);
}

}  // namespace

int RunContactSheet(const ContactSheetOptions& o) {
    if (o.columns < 1 || o.out.empty()) {
        std::fprintf(stderr, "webline sheet: --columns must be at least 1 and --out a file\n");
        return 2;
    }
    const std::vector<LevelEntry> levels = ShippedLevels();
    const size_t n = levels.size();
    // Room for both pictures even when only the start is drawn, so a slot's offset doesn't depend
    // on the options.
    const size_t slotBytes = static_cast<size_t>(THUMB_BYTES) * PICTURES;
    // Children draw into memory shared with this process; nothing of the game is set up here, so
    // each fork starts from a clean process.
    void* shared = mmap(nullptr, slotBytes * n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::fprintf(stderr, "webline sheet: no memory for %zu pictures\n", n);
        return 1;
    }
    auto* slots = static_cast<uint8_t*>(shared);
    // hardware_concurrency may return 0 when it can't tell, hence the floor of one worker.
    const int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> taken(n, 0);
    std::vector<std::pair<pid_t, size_t>> running;
    size_t next = 0, done = 0;
    while (done < n) {
        while (next < n && static_cast<int>(running.size()) < jobs) {
            const pid_t pid = fork();
            if (pid == 0) {
                std::fflush(stderr);
                // The game's log lines of a thumbnail run are noise here.
                std::freopen("/dev/null", "w", stderr);
                // _Exit skips static destructors and the stdio buffers inherited from the parent,
                // which would otherwise be written out twice. DrawLevel's bits become the exit
                // status.
                std::_Exit(DrawLevel(levels[next], o.solutions, slots + slotBytes * next));
            }
            // `next` has not moved, so the same level is tried again once a running worker ends.
            // With none running, wait fails and the outer loop stops, leaving the remaining levels
            // at 0.
            if (pid < 0) {
                std::fprintf(stderr, "webline sheet: cannot start a worker\n");
                break;
            }
            running.emplace_back(pid, next++);
        }
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) break;
        auto it =
            std::find_if(running.begin(), running.end(), [pid](const auto& r) { return r.first == pid; });
        if (it == running.end()) continue;
        // A worker killed by a signal counts as having drawn nothing, even if its start picture
        // was already in the slot.
        taken[it->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        running.erase(it);
        ++done;
        std::fprintf(stderr, "\rwebline sheet: %zu/%zu levels drawn", done, n);
    }
    std::fprintf(stderr, "\n");

    const int pictures = o.solutions ? 2 : 1;
    // One picture makes a cell 180 wide, two make it 180 * 2 + 4 = 364. With 63 levels in 9
    // columns there are (63 + 8) / 9 = 7 rows.
    const int cellW = THUMB_W * pictures + (pictures - 1) * 4, cellH = THUMB_H + LABEL_H;
    const int rows =
        static_cast<int>((n + static_cast<size_t>(o.columns) - 1) / static_cast<size_t>(o.columns));
    const int w = GAP + o.columns * (cellW + GAP), h = GAP + rows * (cellH + GAP);
    std::vector<uint8_t> img(static_cast<size_t>(w) * h * 4);
    const uint8_t background[3] = {24, 26, 32}, missing[3] = {90, 30, 30};
    Fill(img, w, 0, 0, w, h, background);
    engine::FontLibrary font;
    font.Open();
    int failed = 0;
    for (size_t i = 0; i < n; ++i) {
        const int x = GAP + static_cast<int>(i % static_cast<size_t>(o.columns)) * (cellW + GAP);
        const int y = GAP + static_cast<int>(i / static_cast<size_t>(o.columns)) * (cellH + GAP);
        for (int p = 0; p < pictures; ++p) {
            const int px = x + p * (THUMB_W + 4);
            if (taken[i] & (1 << p))
                Blit(img, w, px, y, slots + slotBytes * i + static_cast<size_t>(THUMB_BYTES) * p);
            else
                Fill(img, w, px, y, THUMB_W, THUMB_H, missing);
        }
        // Every requested bit must be set: with two pictures the mask is 3, so a level with only
        // its start (1) counts as failed yet still shows that picture.
        const bool complete = (taken[i] & ((1 << pictures) - 1)) == (1 << pictures) - 1;
        if (!complete) ++failed;
        Label(font, img, w, x, y + THUMB_H + 2, cellW, levels[i].label + (complete ? "" : "  (not drawn)"),
              20, 240);
        Label(font, img, w, x, y + THUMB_H + 24, cellW, levels[i].name, 15, 170);
    }
    munmap(shared, slotBytes * n);
    std::error_code ec;
    // A bare file name has no parent to create. An error here is ignored, since the write below
    // then fails and returns 1.
    if (const auto parent = std::filesystem::path(o.out).parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (!engine::PngWriter::Write(o.out, w, h, img.data(), w * 4)) return 1;
    std::printf("%s: %zu levels, %d not drawn\n", o.out.c_str(), n, failed);
    return failed > 0 ? 1 : 0;
}

}  // namespace app
