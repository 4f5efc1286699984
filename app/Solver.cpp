#include "Solver.h"

#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <tuple>
#include <vector>

#include "MemorySnapshot.h"
#include "SolveReport.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/common/HealthController.h"
#include "game/gameplay/enemy/BaseEnemy.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelReader.h"
#include "game/ui/BaseBox.h"
#include "kit/events/EventDispatcher.h"
#include "sdk/adapters/SimulatedAdNetwork.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/analytics/LocalAnalyticsService.h"

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr const char* kPlay = "HomeCanvas/Play";

// ---- CPU tokens: every process of one run simulates only while it holds one ----

sem_t* g_cpu = nullptr;
volatile sig_atomic_t g_holdsToken = 0;

// `peer`, when given, is the coordinator's connection: a branch whose run has gone away stops
// waiting (a token lost with a killed process would otherwise keep it waiting for ever).
void TakeToken(int peer = -1) {
    if (!g_cpu) return;
    for (;;) {
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 1;
        if (sem_timedwait(g_cpu, &until) == 0) break;
        if (errno != ETIMEDOUT && errno != EINTR) break;
        if (peer >= 0) {
            pollfd p{peer, POLLIN, 0};
            if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLIN))) _exit(0);
        }
    }
    g_holdsToken = 1;
}

void GiveToken() {
    if (g_cpu && g_holdsToken) {
        g_holdsToken = 0;
        sem_post(g_cpu);
    }
}

// A crash or a hang (the alarm) ends a branch; its token goes back so the run keeps its cores.
void OnFatal(int sig) {
    if (g_cpu && g_holdsToken) sem_post(g_cpu);
    _exit(128 + sig);
}

// Shared by every process of a run, with the tokens: set once a runner has said it cannot copy its
// memory, so the run says so once.
std::atomic<int>* g_forkingSaid = nullptr;

bool MakeTokens(int count) {
    void* mem = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return false;
    g_cpu = static_cast<sem_t*>(mem);
    g_forkingSaid = new (static_cast<char*>(mem) + 256) std::atomic<int>(0);
    return sem_init(g_cpu, 1, static_cast<unsigned>(count)) == 0;
}

// ---- the game in this process ----

struct World {
    std::unique_ptr<game::GameSession> session;
    std::string dataDir;
    bool playStarted = false;
    bool heroDied = false;
    bool popupWin = false;
    bool badInput = false;
    int listenFd = -1;
    std::string socketPath;
} g;

void OnPost(kit::EventID id, const kit::EventParam&) {
    if (id == kit::EventID::PlayGame)
        g.playStarted = true;
    else if (id == kit::EventID::PlayerDied)
        g.heroDied = true;
}

void OnScreen(const std::string& name, const char* action) {
    if (name == "PopupWin" && std::strcmp(action, "show") == 0) g.popupWin = true;
}

long g_frames = 0;
void Step() {
    g.session->Frame(kDt);
    ++g_frames;
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double Now() {
    return engine::Time::realtimeSinceStartup();
}

// The script time of an action applied before the coming frame: halfway between this reading of
// the clock and the last, so no rounding in the script runner can move it to another frame.
double ScriptTime() {
    return std::round((Now() - 0.5 * kDt) * 1e6) / 1e6;
}

struct DragEnd {
    char x[16], y[16];
    float fx, fy;
};

// Where the finger is dragged for an aim angle (0 up, 90 left, CCW), 200 pixels from the press at
// the screen's middle; the values are the six-decimal texts the script will hold.
DragEnd Drag(int angle) {
    const double a = angle * M_PI / 180.0;
    DragEnd d{};
    std::snprintf(d.x, sizeof d.x, "%.6f", 0.5 - 200.0 * std::sin(a) / 540.0);
    std::snprintf(d.y, sizeof d.y, "%.6f", 0.5 + 200.0 * std::cos(a) / 960.0);
    d.fx = static_cast<float>(std::strtod(d.x, nullptr));
    d.fy = static_cast<float>(std::strtod(d.y, nullptr));
    return d;
}

void Pointer(const char* phase, float x, float y) {
    if (engine::InputSystem* in = engine::InputSystem::Current()) in->ScriptPointer(phase, x, y);
}

const game::GamePlayData* Play() {
    const game::GameController* gc = game::GameController::Instance();
    return gc ? &gc->GetGamePlayData() : nullptr;
}

bool HeroDead() {
    const game::PlayerController* p = game::PlayerController::Instance();
    return g.heroDied || (p && p->IsDeath());
}

bool Won() {
    const game::GamePlayData* gp = Play();
    return gp && gp->pass;
}

// Standing on a surface with nothing under way: a place to aim from.
bool Settled() {
    const game::PlayerController* p = game::PlayerController::Instance();
    return p && !p->IsDeath() && !p->IsMove() && !p->IsFall() && !p->IsHit() && !p->IsShooting() &&
           !p->IsAim() && !p->RequestShoot() && p->currentPlaneDirection != game::PlaneDirection::None;
}

int HeroHealth() {
    const game::PlayerController* p = game::PlayerController::Instance();
    return p && p->healthController ? p->healthController->CurrentHealth() : 0;
}

// Children of one search share no file: the store moves into this process's memory, values kept.
void StoreInMemory() {
    std::vector<std::tuple<std::string, engine::PlayerPrefs::Type, std::string>> kept;
    engine::PlayerPrefs::ForEach([&](const std::string& key, engine::PlayerPrefs::Type type,
                                     const std::string& text) { kept.emplace_back(key, type, text); });
    engine::PlayerPrefs::Close();
    for (const auto& [key, type, text] : kept) {
        switch (type) {
            case engine::PlayerPrefs::Type::Int:
                engine::PlayerPrefs::SetInt(key, std::stoi(text));
                break;
            case engine::PlayerPrefs::Type::Float:
                engine::PlayerPrefs::SetFloat(key, std::stof(text));
                break;
            case engine::PlayerPrefs::Type::String:
                engine::PlayerPrefs::SetString(key, text);
                break;
        }
    }
    sdk::CloudServiceManager::Instance().SetService(
        std::make_unique<sdk::LocalAnalyticsService>("/dev/null"));
}

void AfterForkChild() {
    // One thread in every process of a search: the ad networks deliver inline, so that a runner
    // (which must stay single-threaded, see RunTrials) and a copy made again from the root see
    // their callbacks in the same frames.
    sdk::SimulatedAdNetwork::RestartWorkersAfterFork(false);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGALRM, SIGILL}) signal(sig, OnFatal);
    signal(SIGCHLD, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    if (g.listenFd >= 0) {
        close(g.listenFd);
        g.listenFd = -1;
    }
}

pid_t Fork() {
    std::fflush(nullptr);
    return fork();
}

bool ReadFull(int fd, void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool WriteFull(int fd, const void* buf, size_t n) {
    const auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t r = send(fd, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// ---- starting a level ----

struct Start {
    double tapTime = 0;   // script time of the tap on Play
    double playTime = 0;  // clock when play started
    int enemies = 0;
};

bool UiTakesTouches() {
    const engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* play = engine::UiPath::Find(kPlay);
    return events && events->enabled() && events->gameObject()->activeInHierarchy() && play &&
           play->activeInHierarchy();
}

// True when a tap on Play now starts the level (tried in a forked copy, which ends).
bool TapStartsPlay() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = Fork();
    if (pid == 0) {
        close(fds[0]);
        AfterForkChild();
        alarm(60);
        engine::UiPath::Tap(kPlay);
        // The interstitial before play runs about 6 s.
        for (int i = 0; i < 20 * 60 && !g.playStarted; ++i) Step();
        const char ok = g.playStarted ? 1 : 0;
        (void)!write(fds[1], &ok, 1);
        _exit(0);
    }
    close(fds[1]);
    char ok = 0;
    const bool got = pid > 0 && read(fds[0], &ok, 1) == 1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return got && ok == 1;
}

bool StartLevel(const std::string& levelPath, int number, Start& start, std::string& error) {
    char tmpl[] = "/tmp/webline-solve-XXXXXX";
    if (!mkdtemp(tmpl)) {
        error = std::string("cannot make a temporary data folder: ") + std::strerror(errno);
        return false;
    }
    g.dataDir = tmpl;
    engine::Log::SetConsoleEnabled(false);
    // Offline, as the committed solutions are replayed: a world-time answer (or its time-out, which
    // held every level's start up for seconds) must not shape the search.
    setenv("WEBLINE_WORLD_TIME_URL", "", 1);
    game::GameSession::Options o;
    o.dataDir = g.dataDir;
    o.headless = true;
    o.levelFile = levelPath;
    o.storedValues = {{"CountTutorialFinish", "3"}, {"关卡", std::to_string(number)}};
    g.session = std::make_unique<game::GameSession>(o);
    // Template names are known once the game has registered them.
    game::LevelFile file;
    if (!game::LevelReader::ReadFile(levelPath, levelPath, file, error) ||
        !game::LevelReader::CheckTemplates(file, &engine::Resources::Exists, error)) {
        g.badInput = true;
        return false;
    }
    StoreInMemory();
    kit::EventDispatcher::SetPostObserver(&OnPost);
    game::BaseBox::SetScreenObserver(&OnScreen);

    int i = 0;
    for (; i < 30 * 60 && !UiTakesTouches(); ++i) Step();
    bool found = false;
    for (int tries = 0; tries < 10 * 60 && i < 40 * 60; ++tries, ++i) {
        if (UiTakesTouches() && TapStartsPlay()) {
            found = true;
            break;
        }
        Step();
    }
    if (!found) {
        error = "the home screen never took the tap on Play";
        return false;
    }
    start.tapTime = ScriptTime();
    engine::UiPath::Tap(kPlay);
    for (int k = 0; k < 20 * 60 && !g.playStarted; ++k) Step();
    if (!g.playStarted) {
        error = "play did not start after the tap on Play";
        return false;
    }
    start.playTime = Now();
    const game::GamePlayData* gp = Play();
    start.enemies = gp ? gp->totalEnemies : 0;
    return true;
}

// The libraries' relocated tables are written once at load and read only after: private pages each
// fork must account for as copy-on-write (the kernel's cost of a fork grows with such regions, and
// a hundred libraries bring two hundred). The read-only ones move to shared memory holding the
// same bytes, which a fork shares as it is. Regions that could be made writable again (no file
// behind them) stay as they are. False when the system refuses (the rest stay as they are).
// Under the address sanitizer the executable's read-only globals carry poisoned red zones between
// them, and copying a whole region reads those: the move only saves time, so it is left out there.
#if defined(__SANITIZE_ADDRESS__)
#define WEBLINE_SOLVER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEBLINE_SOLVER_ASAN 1
#endif
#endif
bool ShareReadOnlyPages(int& moved) {
    moved = 0;
#ifdef WEBLINE_SOLVER_ASAN
    return true;
#endif
    struct Region {
        uintptr_t from, to;
    };
    std::vector<Region> regions;
    {
        std::ifstream smaps("/proc/self/smaps");
        std::string line;
        Region cur{};
        bool candidate = false;
        while (std::getline(smaps, line)) {
            unsigned long a = 0, b = 0, offset = 0, inode = 0;
            char perms[5] = {}, dev[16] = {};
            if (std::sscanf(line.c_str(), "%lx-%lx %4s %lx %15s %lu", &a, &b, perms, &offset, &dev[0],
                            &inode) == 6) {
                cur = {a, b};
                candidate =
                    std::strcmp(perms, "r--p") == 0 && inode != 0 && line.find(" /") != std::string::npos;
                continue;
            }
            if (candidate && line.rfind("Anonymous:", 0) == 0) {
                if (std::atol(line.c_str() + 10) > 0) regions.push_back(cur);
                candidate = false;
            }
        }
    }
    for (const Region& r : regions) {
        const size_t size = r.to - r.from;
        const int fd = memfd_create("webline-solve-shared", MFD_CLOEXEC);
        if (fd < 0) return false;
        void* at = reinterpret_cast<void*>(r.from);
        const bool copied = ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                            pwrite(fd, at, size, 0) == static_cast<ssize_t>(size);
        const bool mapped = copied && mmap(at, size, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) == at;
        close(fd);
        if (!mapped) return false;
        ++moved;
    }
    return true;
}

void RemoveDataDir() {
    if (g.dataDir.empty()) return;
    std::error_code ec;
    fs::remove_all(g.dataDir, ec);
}

// ---- one branch of the search: a process at a decision point ----

enum Outcome : int32_t { kSettled = 0, kDead, kWon, kStuck, kCrashed };

struct Shot {
    int32_t wait = -1;  // frames before the press; -1: no shot (the root)
    int32_t angle = 0;
};

// A branch to try: the shots it plays in order from its parent's state (one for a trial; the
// whole way from the start of play for a copy made again from the root, see Search::Replicate).
struct Job {
    int32_t id = 0;
    std::vector<Shot> shots;
};

// On the wire a job is this head and then its shots.
struct JobHead {
    int32_t id;
    int32_t shots;
};

struct Cmd {
    int32_t quit;
    int32_t count;
    int32_t trials;  // 1: the jobs are one-shot trials, all run by one new process (a runner)
    int32_t runner;  // its number, for its hello
};

// The most trials one runner is given.
constexpr int MAX_BATCH = 64;

struct Msg {
    int32_t kind;  // 1 hello from a branch, 2 result, 3 a runner stops early, 4 hello from a runner,
                   // 5 a runner waits for more
    int32_t id;
    int32_t outcome;
    int32_t kills;
    int32_t health;
    int32_t plane;
    float x, y;
    uint64_t deadMask;
    double downT, moveT, upT, endT;
    double cpu;  // seconds of processor time the branch took, fork included
    int32_t frames;
    int32_t foeHealth;  // the health the living enemies have left: a blow to a boss is progress
    int32_t world;      // the standing level pieces: a shot that breaks one changes the room
    int32_t pad;
};

Msg Capture(Outcome outcome) {
    Msg m{};
    m.kind = 2;
    m.outcome = outcome;
    m.health = HeroHealth();
    m.endT = Now();
    if (const game::GamePlayData* gp = Play()) {
        m.kills = gp->countEnemyDied;
        if (const game::LevelData* level = game::GameController::CurrentLevel())
            for (size_t i = 0; i < level->enemies.size() && i < 64; ++i) {
                auto* e = dynamic_cast<game::BaseEnemy*>(level->enemies[i].Get());
                if (!e || e->isDied) {
                    m.deadMask |= uint64_t{1} << i;
                } else if (const game::HealthController* h = e->healthController.Get()) {
                    m.foeHealth += std::max(0, h->CurrentHealth());
                }
            }
    }
    if (engine::PhysicsWorld* w = engine::Physics::World())
        for (const b2Body* b = w->world().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_staticBody && b->IsEnabled()) ++m.world;
    if (const game::PlayerController* p = game::PlayerController::Instance()) {
        const engine::Vec3 pos = p->transform()->position();
        m.x = pos.x;
        m.y = pos.y;
        m.plane = static_cast<int32_t>(p->currentPlaneDirection);
    }
    return m;
}

// After the last kill: the win counts once its popup is up and the hero is still alive.
Outcome ConfirmWin() {
    for (int i = 0; i < 8 * 60 && !g.popupWin && !HeroDead(); ++i) Step();
    if (HeroDead()) return kDead;
    return g.popupWin ? kWon : kStuck;
}

Msg PlayShot(const Shot& s) {
    Msg m{};
    if (s.wait >= 0) {
        for (int i = 0; i < s.wait; ++i) {
            if (HeroDead()) return Capture(kDead);
            if (Won()) return Capture(ConfirmWin());
            Step();
        }
        const DragEnd d = Drag(s.angle);
        m.downT = ScriptTime();
        Pointer("down", 0.5f, 0.5f);
        Step();
        m.moveT = ScriptTime();
        Pointer("move", d.fx, d.fy);
        Step();
        m.upT = ScriptTime();
        Pointer("up", d.fx, d.fy);
        Step();
    }
    Outcome out = kStuck;
    for (int i = 0; i < 10 * 60; ++i) {
        if (HeroDead()) {
            out = kDead;
            break;
        }
        if (Won()) {
            out = ConfirmWin();
            break;
        }
        if (Settled()) {
            out = kSettled;
            break;
        }
        Step();
    }
    Msg r = Capture(out);
    r.downT = m.downT;
    r.moveT = m.moveT;
    r.upT = m.upT;
    return r;
}

int Connect() {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", g.socketPath.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

[[noreturn]] void Serve(int fd);

[[noreturn]] void RunBranch(const Job& job) {
    AfterForkChild();
    const int fd = Connect();
    if (fd < 0) _exit(3);
    Msg hello{};
    hello.kind = 1;
    hello.id = job.id;
    if (!WriteFull(fd, &hello, sizeof hello)) _exit(3);
    TakeToken(fd);
    alarm(120);
    const long frames0 = g_frames;
    // No shots: the root, which only waits for the hero to come to rest.
    Msg r = job.shots.empty() ? PlayShot(Shot{}) : Msg{};
    for (const Shot& shot : job.shots) {
        r = PlayShot(shot);
        if (r.outcome != kSettled) break;
    }
    alarm(0);
    GiveToken();
    r.id = job.id;
    r.cpu = CpuSeconds();
    r.frames = static_cast<int32_t>(g_frames - frames0);
    if (!WriteFull(fd, &r, sizeof r) || r.outcome != kSettled) _exit(0);
    Serve(fd);
}

// One trial: the shot from this state, reported as the trial `id`.
Msg Trial(int32_t id, const Shot& shot) {
    const long frames0 = g_frames;
    alarm(60);
    Msg r = PlayShot(shot);
    alarm(0);
    r.id = id;
    r.frames = static_cast<int32_t>(g_frames - frames0);
    return r;
}

// A runner: trials from this process's state, one after another, each reported as it ends. The
// state is put back after each from a copy of this process's memory, which costs a fraction of
// forking a process for each; where that copy cannot be made (a sanitizer build), each trial runs
// in a child of its own. Between batches the runner waits for more from the same state. Everything
// kept across trials is on this frame's stack: a restore puts the heap and the globals back.
[[noreturn]] void RunTrials(int32_t runner, const std::vector<Job>& jobs) {
    AfterForkChild();
    int32_t ids[MAX_BATCH];
    Shot shots[MAX_BATCH];
    int count = std::min<int>(MAX_BATCH, static_cast<int>(jobs.size()));
    for (int k = 0; k < count; ++k) {
        ids[k] = jobs[static_cast<size_t>(k)].id;
        shots[k] = jobs[static_cast<size_t>(k)].shots.empty() ? Shot{} : jobs[static_cast<size_t>(k)].shots[0];
    }
    const int fd = Connect();
    if (fd < 0) _exit(3);
    Msg hello{};
    hello.kind = 4;
    hello.id = runner;
    if (!WriteFull(fd, &hello, sizeof hello)) _exit(3);
    TakeToken(fd);
    const char* why = nullptr;
    const bool kept = MemorySnapshot::Take(&why);
    if (!kept && g_forkingSaid && g_forkingSaid->exchange(1) == 0)
        std::fprintf(stderr, "solve: each trial forks a process of its own (no copy of memory: %s)\n", why);
    double mark = CpuSeconds();
    for (;;) {
        for (int k = 0; k < count; ++k) {
            Msg r{};
            if (kept) {
                r = Trial(ids[k], shots[k]);
            } else {
                int result[2];
                if (pipe(result) != 0) _exit(3);
                std::fflush(nullptr);
                const pid_t pid = fork();
                if (pid == 0) {
                    close(result[0]);
                    r = Trial(ids[k], shots[k]);
                    r.cpu = CpuSeconds();
                    (void)!write(result[1], &r, sizeof r);
                    _exit(0);
                }
                close(result[1]);
                // A trial that crashed (or hung) reports nothing: it is reported so from here.
                if (pid < 0 || !ReadFull(result[0], &r, sizeof r))
                    r = Msg{2, ids[k], kCrashed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                close(result[0]);
                if (pid > 0) waitpid(pid, nullptr, 0);
            }
            if (kept && !MemorySnapshot::Restore(&why)) {
                // The memory is in no state to go on from: this trial's report stands (it ran from
                // the right state), the rest go to another runner.
                WriteFull(fd, &r, sizeof r);
                Msg stop{};
                stop.kind = 3;
                stop.id = runner;
                WriteFull(fd, &stop, sizeof stop);
                GiveToken();
                _exit(0);
            }
            const double now = CpuSeconds();
            r.cpu += now - mark;
            mark = now;
            if (!WriteFull(fd, &r, sizeof r)) _exit(0);
        }
        GiveToken();
        Msg idle{};
        idle.kind = 5;
        idle.id = runner;
        if (!WriteFull(fd, &idle, sizeof idle)) _exit(0);
        // The next batch, read straight into this frame.
        Cmd c{};
        if (!ReadFull(fd, &c, sizeof c) || c.quit || !c.trials || c.count <= 0 || c.count > MAX_BATCH) _exit(0);
        for (int k = 0; k < c.count; ++k) {
            JobHead h{};
            if (!ReadFull(fd, &h, sizeof h) || h.shots != 1 || !ReadFull(fd, &shots[k], sizeof(Shot))) _exit(0);
            ids[k] = h.id;
        }
        count = c.count;
        TakeToken(fd);
        mark = CpuSeconds();
    }
}

// Waits at a decision point. Jobs to keep are each played in a forked copy of this state, which
// stays to serve in turn; a batch of trials goes to one forked runner.
[[noreturn]] void Serve(int fd) {
    for (;;) {
        Cmd c{};
        if (!ReadFull(fd, &c, sizeof c) || c.quit) _exit(0);
        if (c.count < 0 || c.count > MAX_BATCH) _exit(0);
        std::vector<Job> jobs(static_cast<size_t>(c.count));
        for (Job& j : jobs) {
            JobHead h{};
            if (!ReadFull(fd, &h, sizeof h) || h.shots < 0 || h.shots > 4096) _exit(0);
            j.id = h.id;
            j.shots.resize(static_cast<size_t>(h.shots));
            if (h.shots > 0 && !ReadFull(fd, j.shots.data(), j.shots.size() * sizeof(Shot))) _exit(0);
        }
        if (c.trials) {
            const pid_t pid = Fork();
            if (pid == 0) {
                close(fd);
                RunTrials(c.runner, jobs);
            }
            continue;
        }
        for (const Job& j : jobs) {
            const pid_t pid = Fork();
            if (pid == 0) {
                close(fd);
                RunBranch(j);
            }
        }
    }
}

// ---- the search, run by the process that started the level ----

struct Node {
    int parent = -1;
    Shot shot;
    int depth = 0;
    int fd = -1;  // a branch waiting at this node's state (the root and copies made again from it)
    bool reported = false;
    bool alive = false;  // settled and not given up: a trial still in the running, or a waiting branch
    int replicaOf = -1;  // a copy of that node's state made again from the root
    Msg r{};
};

class Search {
  public:
    Search(int maxInFlight) : maxInFlight_(maxInFlight) {}
    ~Search() {
        for (Node& n : nodes_)
            if (n.fd >= 0) close(n.fd);
        for (auto& [fd, conn] : conns_)
            if (conn.runner >= 0) close(fd);
        if (g.listenFd >= 0) close(g.listenFd);
        g.listenFd = -1;
        unlink(g.socketPath.c_str());
    }

    bool Listen(std::string& error) {
        g.socketPath = g.dataDir + "/solve.sock";
        g.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", g.socketPath.c_str());
        if (g.listenFd < 0 || bind(g.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(g.listenFd, 512) != 0) {
            error = "cannot open the search socket " + g.socketPath + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }

    // The root: a copy of this process at the start of play.
    bool Root() {
        nodes_.push_back(Node{});
        const pid_t pid = Fork();
        if (pid == 0) RunBranch(Job{});
        ++inFlight_;
        Drain();
        return nodes_[0].alive;
    }

    // A trial: one shot from the state `parent` waits at, reported without a process kept for it.
    int Request(int parent, Shot shot) {
        Node n;
        n.parent = parent;
        n.shot = shot;
        n.depth = nodes_[static_cast<size_t>(parent)].depth + 1;
        nodes_.push_back(n);
        const int id = static_cast<int>(nodes_.size()) - 1;
        trials_[parent].push_back(Job{id, {shot}});
        ++queuedTrials_;
        return id;
    }

    // A branch waiting at the state `of` reached, played again from the root (node 0, kept for the
    // whole search). Every kept state is made so: trials keep no process, and a fork's cost grows
    // with the number of forks its process descends through. The copy is used in place of `of`;
    // the caller compares the two reports (see SameState).
    int Replicate(int of) {
        Node n = nodes_[static_cast<size_t>(of)];
        n.fd = -1;
        n.reported = false;
        n.alive = false;
        n.replicaOf = of;
        nodes_.push_back(n);
        const int id = static_cast<int>(nodes_.size()) - 1;
        Job j{id, {}};
        for (int k = of; nodes_[static_cast<size_t>(k)].parent >= 0; k = nodes_[static_cast<size_t>(k)].parent)
            j.shots.insert(j.shots.begin(), nodes_[static_cast<size_t>(k)].shot);
        copies_.push_back(std::move(j));
        return id;
    }

    // Runs every requested trial and copy to its report.
    void Drain() {
        Pump();
        while (inFlight_ > 0 || queuedTrials_ > 0 || !copies_.empty()) {
            std::vector<pollfd> fds;
            fds.push_back({g.listenFd, POLLIN, 0});
            std::vector<int> keys;
            for (const auto& [fd, conn] : conns_) {
                fds.push_back({fd, POLLIN, 0});
                keys.push_back(conn.key);
            }
            if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
            if (fds[0].revents & POLLIN) Accept();
            std::vector<int> settled;
            for (size_t i = 1; i < fds.size(); ++i) {
                // A connection closed in this round may have had its number taken by a new one.
                const auto it = conns_.find(fds[i].fd);
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || it == conns_.end() ||
                    it->second.key != keys[i - 1])
                    continue;
                const int id = it->second.runner >= 0 ? ReadRunner(fds[i].fd) : ReadBranch(fds[i].fd);
                if (id >= 0 && at(id).alive && at(id).replicaOf < 0) settled.push_back(id);
            }
            if (onSettled)
                for (int id : settled) onSettled(id);
            Pump();
        }
    }

    // Gives up a node: its waiting branch, if it has one, ends.
    void Quit(int id) {
        Node& n = nodes_[static_cast<size_t>(id)];
        n.alive = false;
        if (n.fd < 0) return;
        Cmd c{1, 0, 0, 0};
        WriteFull(n.fd, &c, sizeof c);
        conns_.erase(n.fd);
        close(n.fd);
        n.fd = -1;
    }

    // Ends the runners waiting for more: each holds a copy of its parent's memory.
    void ReleaseIdle() {
        for (auto& [parent, keys] : idle_)
            for (int key : keys) {
                Runner& run = runners_[key];
                const Cmd c{1, 0, 0, 0};
                WriteFull(run.fd, &c, sizeof c);
                conns_.erase(run.fd);
                close(run.fd);
                runners_.erase(key);
            }
        idle_.clear();
    }

    Node& at(int id) { return nodes_[static_cast<size_t>(id)]; }
    // Called for each trial that comes to rest, as it reports; may Quit it.
    std::function<void(int)> onSettled;
    long tried = 0;
    long won = 0;
    long replicas = 0;
    long runners = 0;
    double cpu = 0;
    long frames = 0;

  private:
    // A connection: a waiting branch (runner < 0), or a runner and the trials it was given.
    struct Conn {
        int key = 0;  // distinguishes a connection from a later one on the same descriptor
        int node = -1;
        int runner = -1;
    };
    struct Runner {
        int parent;
        std::vector<int> jobs;
        size_t reported = 0;
        bool stopped = false;  // said it stops early: nothing it had crashed
        bool idle = false;     // waits, at its parent's state, for another batch
        int fd = -1;
    };

    // A waiting runner that went away.
    void Forget(int key) {
        auto& keys = idle_[runners_[key].parent];
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        runners_.erase(key);
    }

    void Accept() {
        const int fd = accept4(g.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        Msg hello{};
        const bool ok = ReadFull(fd, &hello, sizeof hello);
        if (ok && hello.kind == 1 && hello.id >= 0 && hello.id < static_cast<int>(nodes_.size())) {
            nodes_[static_cast<size_t>(hello.id)].fd = fd;
            conns_[fd] = Conn{++keys_, hello.id, -1};
        } else if (ok && hello.kind == 4 && runners_.count(hello.id)) {
            conns_[fd] = Conn{++keys_, -1, hello.id};
            runners_[hello.id].fd = fd;
        } else {
            close(fd);
        }
    }

    // A waiting branch's report (a copy or the root): the node it is for, or -1.
    int ReadBranch(int fd) {
        const int id = conns_[fd].node;
        Node& n = nodes_[static_cast<size_t>(id)];
        Msg m{};
        if (!ReadFull(fd, &m, sizeof m)) {
            // A branch that ends without its report crashed (or hung and was stopped).
            if (!n.reported) {
                Finish(n, Msg{2, id, kCrashed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                --inFlight_;
            }
            conns_.erase(fd);
            close(fd);
            n.fd = -1;
            n.alive = false;
            return -1;
        }
        Finish(n, m);
        --inFlight_;
        if (m.outcome != kSettled) {
            conns_.erase(fd);
            close(fd);
            n.fd = -1;
        }
        return id;
    }

    // One message from a runner: the trial it reports, or -1.
    int ReadRunner(int fd) {
        const int key = conns_[fd].runner;
        Runner& run = runners_[key];
        Msg m{};
        if (!ReadFull(fd, &m, sizeof m)) {
            // The runner has ended. Its first trial without a report crashed it, unless it said it
            // stopped early; the others are given to a new runner.
            conns_.erase(fd);
            close(fd);
            if (run.idle) {
                Forget(key);
                return -1;
            }
            --inFlight_;
            size_t k = run.reported;
            if (!run.stopped && k < run.jobs.size()) {
                const int id = run.jobs[k++];
                Finish(nodes_[static_cast<size_t>(id)], Msg{2, id, kCrashed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            }
            auto& queue = trials_[run.parent];
            for (size_t i = run.jobs.size(); i > k; --i) {
                const int id = run.jobs[i - 1];
                queue.push_front(Job{id, {nodes_[static_cast<size_t>(id)].shot}});
                ++queuedTrials_;
            }
            runners_.erase(key);
            return -1;
        }
        if (m.kind == 3) {
            run.stopped = true;
            return -1;
        }
        if (m.kind == 5 && !run.idle && run.reported == run.jobs.size()) {
            run.idle = true;
            run.jobs.clear();
            run.reported = 0;
            idle_[run.parent].push_back(key);
            --inFlight_;
            return -1;
        }
        // Trials report in the order they were given.
        if (m.kind != 2 || run.reported >= run.jobs.size() || run.jobs[run.reported] != m.id) return -1;
        ++run.reported;
        Finish(nodes_[static_cast<size_t>(m.id)], m);
        return m.id;
    }

    void Finish(Node& n, const Msg& m) {
        n.reported = true;
        n.r = m;
        n.alive = m.outcome == kSettled;
        if (n.replicaOf >= 0) {
            cpu += m.cpu;
            frames += m.frames;
            ++replicas;
        } else if (n.parent >= 0) {
            ++tried;
            if (m.outcome == kWon) ++won;
            cpu += m.cpu;
            frames += m.frames;
        }
    }

    bool Send(int fd, const Cmd& c, const std::vector<Job>& jobs) {
        if (fd < 0 || !WriteFull(fd, &c, sizeof c)) return false;
        for (const Job& j : jobs) {
            const JobHead h{j.id, static_cast<int32_t>(j.shots.size())};
            if (!WriteFull(fd, &h, sizeof h) || !WriteFull(fd, j.shots.data(), j.shots.size() * sizeof(Shot)))
                return false;
        }
        return true;
    }

    // Sends queued work to the waiting branches, a few processes at a time so they stay few. Copies
    // go first (the next shot waits for all of them); trials go to their parents in batches, one
    // runner each, round the parents so no one parent's forking holds the others up.
    void Pump() {
        while (inFlight_ < maxInFlight_ && !copies_.empty()) {
            std::vector<Job> one{std::move(copies_.front())};
            copies_.pop_front();
            ++inFlight_;
            if (!Send(nodes_[0].fd, Cmd{0, 1, 0, 0}, one)) {
                Finish(nodes_[static_cast<size_t>(one[0].id)],
                       Msg{2, one[0].id, kCrashed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                --inFlight_;
            }
        }
        while (inFlight_ < maxInFlight_ && queuedTrials_ > 0) {
            auto it = trials_.upper_bound(lastParent_);
            if (it == trials_.end()) it = trials_.begin();
            lastParent_ = it->first;
            const int parentId = it->first;
            // Big enough that a runner's fork is small beside its trials, small enough that every
            // processor has a runner while a shot's trials last.
            const size_t per = (queuedTrials_ + static_cast<size_t>(maxInFlight_) - 1) / static_cast<size_t>(maxInFlight_);
            const size_t batch = std::min(it->second.size(), std::clamp<size_t>(per, 4, MAX_BATCH));
            std::vector<Job> jobs(std::make_move_iterator(it->second.begin()),
                                  std::make_move_iterator(it->second.begin() + static_cast<long>(batch)));
            it->second.erase(it->second.begin(), it->second.begin() + static_cast<long>(batch));
            if (it->second.empty()) trials_.erase(it);
            queuedTrials_ -= batch;
            ++inFlight_;
            // A runner already waiting at this state takes the batch, if there is one.
            bool sent = false;
            for (auto& keys = idle_[parentId]; !sent && !keys.empty();) {
                const int key = keys.back();
                keys.pop_back();
                Runner& run = runners_[key];
                run.idle = false;
                for (const Job& j : jobs) run.jobs.push_back(j.id);
                sent = Send(run.fd, Cmd{0, static_cast<int32_t>(batch), 1, key}, jobs);
                if (!sent) {
                    // Gone: its end of the connection is read (and forgotten) in the next round.
                    run.jobs.clear();
                    run.idle = true;
                }
            }
            if (sent) continue;
            const int key = nextRunner_++;
            Runner run{parentId, {}, 0, false, false, -1};
            for (const Job& j : jobs) run.jobs.push_back(j.id);
            runners_[key] = std::move(run);
            ++runners;
            if (!Send(nodes_[static_cast<size_t>(parentId)].fd, Cmd{0, static_cast<int32_t>(batch), 1, key}, jobs)) {
                for (const Job& j : jobs)
                    Finish(nodes_[static_cast<size_t>(j.id)], Msg{2, j.id, kCrashed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                runners_.erase(key);
                --inFlight_;
            }
        }
    }

    int maxInFlight_;
    int inFlight_ = 0;  // processes at work: runners, and branches that have not reported yet
    std::vector<Node> nodes_;
    std::map<int, std::deque<Job>> trials_;  // by parent
    size_t queuedTrials_ = 0;
    std::deque<Job> copies_;  // played from the root
    int lastParent_ = -1;
    std::map<int, Conn> conns_;
    std::map<int, Runner> runners_;
    std::map<int, std::vector<int>> idle_;  // by parent: runners waiting for another batch
    int nextRunner_ = 0;
    int keys_ = 0;
};

double Score(const Msg& m) {
    return m.kills * 1000.0 - m.foeHealth * 30.0 + m.health * 10.0 - m.endT * 0.01;
}

// The same place and the same game clock: a copy played again from the root is used only then.
bool SameState(const Msg& a, const Msg& b) {
    return a.outcome == b.outcome && a.kills == b.kills && a.health == b.health && a.plane == b.plane &&
           a.x == b.x && a.y == b.y && a.deadMask == b.deadMask && a.downT == b.downT && a.moveT == b.moveT &&
           a.upT == b.upT && a.endT == b.endT && a.foeHealth == b.foeHealth && a.world == b.world;
}

bool g_progress = false;
bool g_progressLines = false;  // --progress: one machine-readable line on stdout per shot
int g_maxShots = 0;

struct Found {
    double cpu = 0;
    long frames = 0;
    bool solved = false;
    std::vector<Msg> steps;  // one per shot, in order
    std::vector<Shot> shots;
    long tried = 0, won = 0;
    long replicaMismatches = 0;
    std::string error;
};

Found RunSearch(const Start& start, int inFlight, int beam, int maxShots) {
    Found f;
    Search s(inFlight);
    if (!s.Listen(f.error)) return f;
    if (!s.Root()) {
        f.error = "the start of play could not be copied";
        return f;
    }
    std::vector<int> frontier{0};
    using Place = std::tuple<uint64_t, int, int, int, int, int, int>;
    std::set<Place> seen;
    auto key = [](const Msg& m) {
        return std::make_tuple(m.deadMask, static_cast<int>(std::lround(m.x * 2)),
                               static_cast<int>(std::lround(m.y * 2)), m.plane, m.health, m.foeHealth,
                               m.world);
    };
    seen.insert(key(s.at(0).r));
    // The trials of this shot that came to rest, as they reported; chosen from once all are in, so
    // the choice does not depend on the order they happened to report in.
    std::vector<int> settledThisShot;
    s.onSettled = [&](int id) { settledThisShot.push_back(id); };
    const size_t cap = static_cast<size_t>(beam) * 8;
    auto better = [&](int a, int b) {
        const double sa = Score(s.at(a).r), sb = Score(s.at(b).r);
        return sa != sb ? sa > sb : a < b;
    };
    // After two shots without progress the candidates are the best two of each part of the room (its
    // enemies left and a 2 x 2 cell of where the hero stands) rather than the best overall, which are
    // mostly the same few places reached a little earlier: the way on may be a climb to somewhere
    // new. (From the first such shot on, the boss of level 30 was lost: the best overall are what
    // finds its next blow. One a cell leaves too few to fill a wide beam: level 26 then runs dry.)
    bool spread = false;
    constexpr int PER_CELL = 2;
    using Cell = std::tuple<uint64_t, int, int>;
    auto cellOf = [](const Msg& m) {
        return Cell(m.deadMask, static_cast<int>(std::floor(m.x / 2)), static_cast<int>(std::floor(m.y / 2)));
    };
    // The best trial of each place not reached before, best first, at most `cap` of them.
    auto candidates = [&] {
        std::vector<int> settled;
        settled.swap(settledThisShot);
        std::sort(settled.begin(), settled.end(), better);
        std::set<Place> places;
        std::map<Cell, int> perCell;
        std::vector<int> out;
        for (int id : settled) {
            const Msg& m = s.at(id).r;
            const Place k = key(m);
            if (seen.count(k) || !places.insert(k).second) continue;
            if (spread && ++perCell[cellOf(m)] > PER_CELL) continue;
            if (out.size() < cap) out.push_back(id);
        }
        seen.insert(places.begin(), places.end());
        return out;
    };
    // A boss takes several blows: room for a shot per blow (bosses lose 10 of their health to each).
    int maxDepth = maxShots > 0 ? maxShots : std::max(4, start.enemies * 3 + 2) + s.at(0).r.foeHealth / 5;
    // Without a given limit, a search still making progress near its end may go on: a room the
    // estimate above underrates (a boss that throws the hero back down after every blow) is
    // then still solved, and a search without progress stops as before. Seven shots without
    // progress, not five: the climb back to the boss of level 30 after a blow can take that long.
    constexpr int STAGNANT_LIMIT = 7, MAX_SHOTS = 60;
    int winner = -1;
    int bestKills = 0, stagnant = 0, leastFoeHealth = s.at(0).r.foeHealth;
    for (int depth = 1; depth <= maxDepth && !frontier.empty() && winner < 0 && stagnant < STAGNANT_LIMIT;
         ++depth) {
        spread = stagnant >= 2;
        std::vector<int> children;
        std::map<int, std::vector<int>> byParent;
        auto ask = [&](int parent, int wait, int angle) {
            const int id = s.Request(parent, Shot{wait, ((angle % 360) + 360) % 360});
            children.push_back(id);
            byParent[parent].push_back(id);
        };
        for (int p : frontier)
            for (int a = 0; a < 360; a += 10) ask(p, 0, a);
        s.Drain();
        auto anyWin = [&] {
            return std::any_of(children.begin(), children.end(),
                               [&](int c) { return s.at(c).r.outcome == kWon; });
        };
        if (!anyWin()) {
            // Finer aim around the most promising shots, and the same shots a little later
            // (patrols, lasers, timers), then the in-between angles where nothing was gained.
            for (int p : frontier) {
                std::vector<int> mine = byParent[p];
                const int baseKills = s.at(p).r.kills, baseFoeHealth = s.at(p).r.foeHealth;
                std::sort(mine.begin(), mine.end(), [&](int a, int b) {
                    const Msg &ma = s.at(a).r, &mb = s.at(b).r;
                    const bool la = ma.outcome == kSettled, lb = mb.outcome == kSettled;
                    if (la != lb) return la;
                    return Score(ma) > Score(mb);
                });
                bool gained = false;
                for (size_t k = 0; k < mine.size() && k < 3; ++k) {
                    // A copy: asking grows the node list.
                    const Node c = s.at(mine[k]);
                    if (c.r.outcome != kSettled) break;
                    gained = gained || c.r.kills > baseKills || c.r.foeHealth < baseFoeHealth;
                    for (int d : {-6, -3, 3, 6}) ask(p, 0, c.shot.angle + d);
                    for (int w : {30, 90}) ask(p, w, c.shot.angle);
                }
                if (!gained)
                    for (int a = 5; a < 360; a += 10) ask(p, 0, a);
            }
            s.Drain();
        }
        // A win counts once the same shots, played again from the root, win the same way.
        std::vector<int> wins;
        for (int c : children)
            if (s.at(c).r.outcome == kWon) wins.push_back(c);
        std::sort(wins.begin(), wins.end(), [&](int a, int b) {
            return s.at(a).r.endT != s.at(b).r.endT ? s.at(a).r.endT < s.at(b).r.endT : a < b;
        });
        for (int w : wins) {
            const int copy = s.Replicate(w);
            s.Drain();
            if (s.at(copy).reported && SameState(s.at(copy).r, s.at(w).r)) {
                winner = w;
                break;
            }
            ++f.replicaMismatches;
        }
        std::vector<int> next = candidates();
        // Progress is a kill or a blow to what is still standing.
        int best = bestKills, leastFoe = leastFoeHealth;
        for (int c : next) {
            best = std::max(best, s.at(c).r.kills);
            leastFoe = std::min(leastFoe, s.at(c).r.foeHealth);
        }
        stagnant = best > bestKills || leastFoe < leastFoeHealth ? 0 : stagnant + 1;
        if (maxShots <= 0 && stagnant == 0)
            maxDepth = std::clamp(depth + STAGNANT_LIMIT, maxDepth, MAX_SHOTS);
        bestKills = best;
        leastFoeHealth = leastFoe;
        // Without progress the beam widens and spreads over the room: the way on may start with a
        // climb that kills nothing.
        const size_t width = static_cast<size_t>(beam) * static_cast<size_t>(1 + std::min(stagnant, 3));
        std::vector<int> picked;
        std::set<Cell> cells;
        for (int pass = 0; pass < 2; ++pass)
            for (int c : next) {
                if (picked.size() >= width) break;
                const bool fresh = cells.insert(cellOf(s.at(c).r)).second;
                if ((pass == 0) == fresh && std::find(picked.begin(), picked.end(), c) == picked.end())
                    picked.push_back(c);
            }
        next = picked;
        // Trials keep no process; the states waiting at the last shot's places are done with.
        for (int p : frontier)
            if (p != 0) s.Quit(p);
        // The next shot's trials start from copies made again from the root.
        std::vector<int> copies;
        if (winner < 0)
            for (int c : next) copies.push_back(s.Replicate(c));
        s.Drain();
        std::vector<int> waiting;
        for (size_t i = 0; i < copies.size(); ++i) {
            // Not the same state: nothing in the game should make it so. The copy is what playing
            // the shots gives, so it is what the search goes on from.
            if (!s.at(copies[i]).alive || !SameState(s.at(copies[i]).r, s.at(next[i]).r)) ++f.replicaMismatches;
            if (s.at(copies[i]).alive) waiting.push_back(copies[i]);
        }
        next = waiting;
        s.ReleaseIdle();
        frontier = next;
        if (g_progress) {
            std::fprintf(stderr,
                         "solve: shot %d: %ld sequences tried so far, best %d of %d enemies, %zu kept "
                         "(%ld runners, %ld copies)\n",
                         depth, s.tried, bestKills, start.enemies, frontier.size(), s.runners, s.replicas);
        }
        if (g_progressLines) {
            std::printf("progress {\"shot\":%d,\"maxShots\":%d,\"tried\":%ld,\"kills\":%d,\"enemies\":%d}\n",
                        depth, maxDepth, s.tried, bestKills, start.enemies);
            std::fflush(stdout);
        }
    }
    for (int p : frontier) s.Quit(p);
    s.Quit(0);
    if (f.replicaMismatches > 0)
        std::fprintf(stderr, "solve: %ld states played again from the start of play came out different\n",
                     f.replicaMismatches);
    f.tried = s.tried;
    f.won = s.won;
    f.cpu = s.cpu;
    f.frames = s.frames;
    if (winner >= 0) {
        f.solved = true;
        for (int id = winner; s.at(id).parent >= 0; id = s.at(id).parent) {
            f.steps.insert(f.steps.begin(), s.at(id).r);
            f.shots.insert(f.shots.begin(), s.at(id).shot);
        }
    }
    return f;
}

// ---- results and scripts ----

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

std::string ScriptText(double tapTime, const std::vector<Shot>& shots, const std::vector<Msg>& steps) {
    std::string out = "{\"t\":" + Num(tapTime) + ",\"tap\":\"" + kPlay + "\"}\n";
    for (size_t i = 0; i < shots.size(); ++i) {
        const DragEnd d = Drag(shots[i].angle);
        const Msg& m = steps[i];
        out += "{\"t\":" + Num(m.downT) + ",\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n";
        out += "{\"t\":" + Num(m.moveT) + ",\"pointer\":\"move\",\"x\":" + d.x + ",\"y\":" + d.y + "}\n";
        out += "{\"t\":" + Num(m.upT) + ",\"pointer\":\"up\",\"x\":" + d.x + ",\"y\":" + d.y + "}\n";
    }
    return out;
}

int NumberFromName(const std::string& path) {
    static const std::regex level(R"(^level(\d+)\.json$)");
    static const std::regex tutorial(R"(^tutorial\d+\.json$)");
    const std::string name = fs::path(path).filename().string();
    std::smatch m;
    if (std::regex_match(name, m, level)) return std::stoi(m[1].str());
    if (std::regex_match(name, tutorial)) return 1;
    return 1;
}

int DefaultJobs() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

// Solves one level in this process (which it leaves with the game in it: call from a worker).
LevelResult SolveHere(const std::string& path, int number, int inFlight, int beam) {
    LevelResult res;
    res.path = path;
    res.number = number;
    const auto t0 = std::chrono::steady_clock::now();
    Start start;
    TakeToken();
    const bool started = StartLevel(path, number, start, res.error);
    res.badInput = g.badInput;
    GiveToken();
    if (started) {
        signal(SIGCHLD, SIG_IGN);
        res.enemies = start.enemies;
        // Every process of the search allocates alike, and a runner's memory keeps its layout.
        MemorySnapshot::KeepHeapInPlace();
        int moved = 0;
        if (!ShareReadOnlyPages(moved))
            std::fprintf(stderr, "solve: %s: read-only pages not shared (%s); forks cost more\n",
                         path.c_str(), std::strerror(errno));
        Found f = RunSearch(start, inFlight, beam, g_maxShots);
        if (!f.error.empty()) res.error = f.error;
        res.solved = f.solved;
        res.tried = f.tried;
        res.won = f.won;
        res.cpuSeconds = f.cpu;
        res.frames = f.frames;
        for (size_t i = 0; i < f.shots.size(); ++i) {
            const double pressAt = f.steps[i].downT;
            const double settledAt = i == 0 ? start.playTime : f.steps[i - 1].endT;
            res.shots.push_back({std::max(0.0, pressAt - settledAt), f.shots[i].angle});
        }
        if (f.solved) res.script = ScriptText(start.tapTime, f.shots, f.steps);
    }
    res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    RemoveDataDir();
    return res;
}

// Plays the level untouched for `seconds` after play starts: the hero must come out unhurt.
int IdleCheck(const std::string& path, int number, double seconds) {
    Start start;
    std::string error;
    if (!StartLevel(path, number, start, error)) {
        std::fprintf(stderr, "webline solve: %s: %s\n", path.c_str(), error.c_str());
        RemoveDataDir();
        return 2;
    }
    const int before = HeroHealth();
    int lowest = before;
    double hurtAt = -1;
    while (Now() < start.playTime + seconds - 1e-9 && !HeroDead()) {
        Step();
        const int h = HeroHealth();
        if (h < lowest && hurtAt < 0) hurtAt = Now() - start.playTime;
        lowest = std::min(lowest, h);
    }
    RemoveDataDir();
    if (HeroDead() || lowest < before) {
        std::printf("%s: UNFAIR: with no touch the hero %s %.2f s after play starts (health %d of %d)\n",
                    path.c_str(), HeroDead() ? "dies" : "is hurt",
                    hurtAt >= 0 ? hurtAt : Now() - start.playTime, HeroDead() ? 0 : lowest, before);
        return 1;
    }
    std::printf("%s: fair: the hero is unhurt for %.1f s of play with no touch\n", path.c_str(), seconds);
    return 0;
}

bool CheckLevelFile(const std::string& path, std::string& error) {
    game::LevelFile level;
    return game::LevelReader::ReadFile(path, path, level, error);
}

void PrintResult(const LevelResult& r) {
    if (!r.error.empty()) std::printf("%s: %s\n", r.path.c_str(), r.error.c_str());
    if (r.solved) {
        std::printf("%s (played as level %d): solved in %zu shot%s:\n", r.path.c_str(), r.number,
                    r.shots.size(), r.shots.size() == 1 ? "" : "s");
        for (size_t i = 0; i < r.shots.size(); ++i)
            std::printf("  shot %zu: wait %.2f s, angle %d\n", i + 1, r.shots[i].wait, r.shots[i].angle);
    } else {
        std::printf("%s (played as level %d): NOT SOLVED: no winning sequence found\n", r.path.c_str(),
                    r.number);
    }
    std::printf(
        "  tried %ld sequences, %ld won (%.2f%%), %.2f s (%.0f trials/s; %.1f ms of processor, %.0f frames "
        "each)\n",
        r.tried, r.won, r.tried ? 100.0 * r.won / r.tried : 0.0, r.seconds,
        r.seconds > 0 ? r.tried / r.seconds : 0.0, r.tried ? 1000.0 * r.cpuSeconds / r.tried : 0.0,
        r.tried ? static_cast<double>(r.frames) / r.tried : 0.0);
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::vector<std::string> ShippedLevels() {
    const std::string dir = engine::Resources::ContentPath("levels");
    std::vector<std::string> out;
    for (int i = 1; i <= 3; ++i) out.push_back(dir + "/tutorial" + std::to_string(i) + ".json");
    for (int i = 1; i <= 60; ++i) out.push_back(dir + "/level" + std::to_string(i) + ".json");
    return out;
}

// How long a level's search is likely to take, for the order the pool starts them in: the shots of
// its committed solution (the search's cost grows with them), a level without one first.
int ExpectedShots(const std::string& levelPath) {
    const fs::path p(levelPath);
    std::ifstream in(p.parent_path() / "solutions" / (p.stem().string() + ".jsonl"));
    if (!in) return 1000;
    int shots = 0;
    std::string line;
    while (std::getline(in, line))
        if (line.find("\"pointer\":\"down\"") != std::string::npos) ++shots;
    return shots;
}

// Each level in its own worker process (the engine's state is process-wide); a pool of `jobs`,
// started longest first so no long search is left running alone at the end.
std::vector<LevelResult> SolveMany(const std::vector<std::pair<std::string, int>>& levels, int jobs,
                                   int inFlight, int beam, bool progress) {
    std::vector<LevelResult> results(levels.size());
    struct Worker {
        pid_t pid;
        int fd;
        size_t index;
        std::string text;
    };
    std::vector<Worker> running;
    std::vector<size_t> order(levels.size());
    std::vector<int> expected(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        order[i] = i;
        expected[i] = ExpectedShots(levels[i].first);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return expected[a] > expected[b]; });
    // Processes in flight by expected length: the long searches, which wait on one shot's trials
    // before the next, get the bigger share of the processors while the short ones run beside them.
    int longest = 1;
    for (int e : expected)
        if (e < 1000) longest = std::max(longest, e);
    auto share = [&](size_t i) {
        return expected[i] >= 1000 ? inFlight : std::clamp(inFlight * expected[i] / longest, 4, inFlight);
    };
    size_t started = 0, done = 0;
    while (done < levels.size()) {
        while (running.size() < static_cast<size_t>(jobs) && started < levels.size()) {
            const size_t next = order[started];
            int fds[2];
            if (pipe(fds) != 0) break;
            const pid_t pid = Fork();
            if (pid == 0) {
                close(fds[0]);
                signal(SIGPIPE, SIG_IGN);
                // A stopped run (Ctrl-C, timeout) stops its workers; their branches follow on EOF.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (getppid() == 1) _exit(1);
                const LevelResult r = SolveHere(levels[next].first, levels[next].second, share(next), beam);
                const std::string text = ToJson(r) + "\n";
                (void)!write(fds[1], text.data(), text.size());
                _exit(0);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next, {}});
            ++started;
        }
        std::vector<pollfd> pfds;
        for (const Worker& w : running) pfds.push_back({w.fd, POLLIN, 0});
        if (poll(pfds.data(), pfds.size(), 1000) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < pfds.size(); ++i) {
            if (!(pfds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            char buf[4096];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n > 0) {
                w.text.append(buf, static_cast<size_t>(n));
                continue;
            }
            close(w.fd);
            int status = 0;
            waitpid(w.pid, &status, 0);
            LevelResult r;
            if (!FromJson(w.text, r)) {
                r.path = levels[w.index].first;
                r.number = levels[w.index].second;
                r.error = WIFSIGNALED(status) ? "the solver's worker crashed (signal " +
                                                    std::to_string(WTERMSIG(status)) + ")"
                                              : "the solver's worker ended without a result (status " +
                                                    std::to_string(WEXITSTATUS(status)) + ")";
            }
            results[w.index] = r;
            ++done;
            if (progress)
                std::fprintf(stderr, "solve: %zu/%zu levels done (%s: %s)\n", done, levels.size(),
                             fs::path(r.path).filename().string().c_str(),
                             r.solved ? (std::to_string(r.shots.size()) + " shots").c_str() : "not solved");
            w.fd = -1;
        }
        running.erase(
            std::remove_if(running.begin(), running.end(), [](const Worker& w) { return w.fd < 0; }),
            running.end());
    }
    return results;
}

}  // namespace

int RunSolve(const SolveOptions& o) {
    const int jobs = o.jobs > 0 ? o.jobs : DefaultJobs();
    if (o.all == !o.levelPath.empty()) {
        std::fprintf(stderr, "webline solve: give either --level FILE or --all\n");
        return 2;
    }
    std::vector<std::pair<std::string, int>> levels;
    if (o.all) {
        for (const std::string& p : ShippedLevels()) levels.emplace_back(p, NumberFromName(p));
    } else {
        levels.emplace_back(o.levelPath, o.number > 0 ? o.number : NumberFromName(o.levelPath));
    }
    for (const auto& [path, number] : levels) {
        std::string error;
        if (!CheckLevelFile(path, error)) {
            std::fprintf(stderr, "webline solve: %s\n", error.c_str());
            return 2;
        }
    }
    if (!MakeTokens(jobs)) {
        std::fprintf(stderr, "webline solve: cannot set up the shared process tokens: %s\n",
                     std::strerror(errno));
        return 2;
    }
    if (o.idleSeconds > 0) {
        if (levels.size() != 1) {
            std::fprintf(stderr, "webline solve: --idle takes one --level\n");
            return 2;
        }
        // The game stays in this process: leave without running its destructors.
        const int rc = IdleCheck(levels[0].first, levels[0].second, o.idleSeconds);
        std::fflush(nullptr);
        _exit(rc);
    }
    g_progress = !o.all;
    g_progressLines = o.progress && !o.all;
    g_maxShots = o.maxShots;
    const auto t0 = std::chrono::steady_clock::now();
    // Branches wait for a token before they run, so a few more in flight than cores keep them busy.
    const int pool = std::min<int>(jobs, static_cast<int>(levels.size()));
    const int inFlight = 2 * jobs;
    const std::vector<LevelResult> results = SolveMany(levels, pool, inFlight, o.beam, o.all);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    bool allSolved = true;
    long tried = 0;
    double cpu = 0;
    for (const LevelResult& r : results) cpu += r.cpuSeconds;
    bool bad = false;
    for (const LevelResult& r : results)
        if (r.badInput) {
            std::fprintf(stderr, "webline solve: %s\n", r.error.c_str());
            bad = true;
        }
    if (bad) return 2;
    for (const LevelResult& r : results) {
        if (!o.all || !r.solved) PrintResult(r);
        allSolved = allSolved && r.solved;
        tried += r.tried;
    }
    if (!o.all) {
        const LevelResult& r = results[0];
        if (r.solved && !o.outPath.empty()) {
            std::string error;
            if (!WriteText(o.outPath, r.script, error)) {
                std::fprintf(stderr, "webline solve: %s\n", error.c_str());
                return 2;
            }
            std::printf("  wrote %s\n", o.outPath.c_str());
        }
        return r.solved ? 0 : 1;
    }
    int solved = 0;
    for (const LevelResult& r : results) {
        if (!r.solved) continue;
        ++solved;
        if (o.write) {
            const fs::path p(r.path);
            const std::string out = (p.parent_path() / "solutions" / (p.stem().string() + ".jsonl")).string();
            std::string error;
            if (!WriteText(out, r.script, error)) {
                std::fprintf(stderr, "webline solve: %s\n", error.c_str());
                return 2;
            }
        }
    }
    if (o.report) std::printf("%s", ReportTable(results).c_str());
    if (!o.plotPath.empty()) {
        std::string error;
        if (!WritePlot(results, o.plotPath, error)) {
            std::fprintf(stderr, "webline solve: %s\n", error.c_str());
            return 2;
        }
        std::printf("plot: %s\n", o.plotPath.c_str());
    }
    std::printf(
        "%d of %zu levels solved, %ld sequences tried, %.1f s on %d processes (%.0f trials/s; the branches "
        "took %.0f s of processor, %.1f ms each)\n",
        solved, results.size(), tried, wall, jobs, wall > 0 ? tried / wall : 0.0, cpu,
        tried ? 1000.0 * cpu / tried : 0.0);
    return allSolved ? 0 : 1;
}

}  // namespace app
