/*
 * Plays out made-up players against a simple difficulty model and posts the resulting analytics
 * lines to a collector over HTTP. The causes of death are read from the level files once, then
 * each player runs through visits, plays and attempts until they quit, finish the levels or stay
 * away. One visit becomes one batch, stamped with the visit's own clock, and Sender numbers and
 * posts it. A single seeded generator feeds the draws in sequence, so adding or removing one
 * changes what follows it.
 */
#include "tools/backend/DemoPlayers.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

namespace tools {

using nlohmann::json;

namespace {

constexpr int LEVELS = 60;
constexpr int64_t DAY_MS = 86400000;

// What can kill the hero in a level, from the templates it places.
std::vector<std::string> Causes(const std::string& levelsDir, int level) {
    std::ifstream in(levelsDir + "/level" + std::to_string(level) + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing with exceptions off turns a missing or malformed file into a discarded value, which
    // leaves the level with its default cause alone.
    const json file = json::parse(ss.str(), nullptr, false);
    // This first entry keeps the list from being empty, which the later random pick relies on when
    // it divides by the size.
    std::vector<std::string> causes = {"Fall"};
    if (file.is_discarded() || !file.contains("objects")) return causes;
    static const std::pair<const char*, const char*> kinds[] = {
        {"Sword", "Sword"},      {"GunSword", "Gun"}, {"Gun", "Gun"},     {"Axe", "Axe"},
        {"Bomb", "Bomb"},        {"Shield", "Sword"}, {"Goblin", "Bomb"}, {"Venom", "MiniBoss"},
        {"Docter", "MiniBoss"},  {"Laser", "Laser"},  {"Spike", "Trap"},  {"KillObject", "Trap"},
        {"Dumbbell", "Dumbbell"}};
    for (const json& o : file["objects"]) {
        const std::string t = o.value("template", "");
        for (auto [part, cause] : kinds)
            if (t.find(part) != std::string::npos) {
                // A cause is added once per matching object, so repeats weigh the pick: two Axe
                // objects and one Laser give Fall, Axe, Axe, Laser, and Axe gets half the deaths.
                causes.push_back(cause);
                break;
            }
    }
    return causes;
}

// One connection object serves the whole run. The caller sets `install` and resets `next` for each
// player, while `posted` keeps adding up across players.
struct Sender {
    httplib::Client client;
    std::string install;
    int next = 0;
    long posted = 0;
    std::string error;
    explicit Sender(const std::string& base) : client(base) { client.set_connection_timeout(5); }

    bool Post(const std::string& path, const json& lines, int64_t clockMs) {
        // An empty visit counts as success and uses up no batch number.
        if (lines.empty()) return true;
        // The batch id is the installation plus a counter, such as demo-1-7-0 and then demo-1-7-1.
        // The same seed gives the same ids again, so a store keyed on them can recognise a
        // repeated run.
        const httplib::Headers headers = {{"X-Webline-Install", install},
                                          {"X-Webline-Batch", install + "-" + std::to_string(next++)},
                                          {"X-Webline-Clock", std::to_string(clockMs)}};
        auto r = client.Post(path, headers, lines.dump(), "application/json");
        // The result is empty when no answer arrived, so it is tested before its status is read.
        if (!r || r->status != 200) {
            error = r ? "the collector answered " + std::to_string(r->status) + ": " + r->body
                      : "the collector cannot be reached";
            return false;
        }
        ++posted;
        return true;
    }
};

// `params` is an array of [key, value] pairs, the shape EventStore searches. Callers spell out
// json::array because a plain braced list of pairs that start with a string would turn into an
// object. `t` stays 0; the batch's clock header carries the time.
json Event(const std::string& name, json params) {
    return {{"t", 0}, {"kind", "analytics"}, {"name", name}, {"params", params}};
}

}  // namespace

long PostDemoPlayers(const DemoOptions& o, std::string& error) {
    const auto schemeEnd = o.collectUrl.find("://");
    // Searching starts three characters after the scheme's end, past "://", so the slash found is
    // the one that opens the path. With a four-letter scheme that is index 7.
    const auto pathAt = o.collectUrl.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    if (schemeEnd == std::string::npos || pathAt == std::string::npos) {
        error = "the collector address must look like http://127.0.0.1:8080/collect";
        return -1;
    }
    const std::string base = o.collectUrl.substr(0, pathAt), path = o.collectUrl.substr(pathAt);
    // The extra slot lets a level number index the list directly; slot 0 stays empty.
    std::vector<std::vector<std::string>> causes(LEVELS + 1);
    for (int l = 1; l <= LEVELS; ++l) causes[static_cast<size_t>(l)] = Causes(o.levelsDir, l);
    const int64_t today = o.todayMs > 0 ? o.todayMs
                                        : std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
    // The seed fixes the draws for a given standard library; the distributions may turn them into
    // different values on another one.
    std::mt19937_64 rng(o.seed);
    std::normal_distribution<double> skillDist(0.0, 1.0);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Sender sender(base);
    for (int p = 0; p < o.players; ++p) {
        sender.install = "demo-" + std::to_string(o.seed) + "-" + std::to_string(p);
        sender.next = 0;
        const double skill = skillDist(rng);
        // Between 2 and 8 failures on one level are tolerated: a patience of 2.5 lets a third
        // attempt start, and the third failure ends the play.
        const double patience = 2 + 6 * u(rng);
        // Gives day 0 to 13, where day 14 is today, so the first visit falls before today.
        const int firstDay = static_cast<int>(u(rng) * 14);
        int level = 1;
        bool quit = false;
        // Day 0, and returns on later days that fall off the longer the player is away.
        for (int day = firstDay, session = 0; day <= 14 && !quit && level <= LEVELS; ++session) {
            // Day 14 maps to today and day 0 to fourteen days earlier. The random part adds up to
            // 3e7 ms, about 8 hours 20 minutes, which is too little to put two visits of a player
            // out of order.
            const int64_t clock =
                today - static_cast<int64_t>(14 - day) * DAY_MS + static_cast<int64_t>(u(rng) * 3e7);
            json lines = json::array();
            // Three to ten plays per visit.
            const int plays = 3 + static_cast<int>(u(rng) * 8);
            for (int k = 0; k < plays && level <= LEVELS && !quit; ++k) {
                // Harder with the level number, much harder at the bosses, easier just after them.
                const double d =
                    -0.6 + 0.035 * level + (level % 10 == 0 ? 0.9 : 0) - (level % 10 == 1 ? 0.3 : 0);
                // A logistic curve: skill equal to the difficulty wins half the attempts. A player
                // of skill 0 meets difficulty 0.65 at level 10 and wins about 19%, then -0.515 at
                // level 11 and wins about 76%.
                const double win = 1.0 / (1.0 + std::exp(-2.2 * (skill - d)));
                int fails = 0;
                bool won = false;
                while (!won && fails < patience) {
                    // From level 4 on, 70% of attempts ask for an ad and 90% of those show one, so
                    // about 63% of attempts carry an impression.
                    if (level > 3 && u(rng) < 0.7) {
                        lines.push_back(Event("will_show_interstitial", json::array()));
                        if (u(rng) < 0.9) {
                            lines.push_back(Event("inter_show_success",
                                                  json::array({json::array({"placement", "play_level"})})));
                            lines.push_back(Event(
                                "ad_impression",
                                json::array({json::array({"ad_platform", "mediation"}),
                                             json::array({"ad_source", u(rng) < 0.8 ? "primary" : "backup"}),
                                             json::array({"ad_unit_name", "inter"}),
                                             json::array({"ad_format", "INTER"}),
                                             json::array({"value", 0.004 + 0.01 * u(rng)}),
                                             json::array({"currency", "USD"}),
                                             json::array({"placement", "play_level"})})));
                        }
                    }
                    lines.push_back(Event(
                        "level_start",
                        json::array({json::array({"level", level}), json::array({"skin", "BasicSpider"})})));
                    // Longer on later levels: level 10 gives 14 to 33 seconds.
                    const int seconds = 8 + static_cast<int>(u(rng) * 20 + level * 0.6);
                    if (u(rng) < win) {
                        won = true;
                        lines.push_back(Event(
                            "level_end",
                            json::array({json::array({"level", level}), json::array({"method", nullptr}),
                                         json::array({"pass", "True"}),
                                         json::array({"time_spent", std::to_string(seconds)})})));
                        break;
                    }
                    const auto& c = causes[static_cast<size_t>(level)];
                    // The product stays below the size in principle; the modulo covers a rounding
                    // up to the size itself.
                    const std::string cause =
                        c[static_cast<size_t>(u(rng) * static_cast<double>(c.size())) % c.size()];
                    // Truncation gives whole positions, x from -4 to 4 and y from 1 to 10.
                    lines.push_back(Event(
                        "player_die", json::array({json::array({"level", level}),
                                                   json::array({"x_position", std::trunc(-4.5 + 9 * u(rng))}),
                                                   json::array({"y_position", std::trunc(1 + 10 * u(rng))}),
                                                   json::array({"skin", "BasicSpider"})})));
                    lines.push_back(Event("level_failed", json::array({json::array({"level", level}),
                                                                       json::array({"method", cause})})));
                    // Some take the revive's video; the revived hero may die once more.
                    if (u(rng) < 0.3) {
                        lines.push_back(Event("will_show_rewarded", json::array()));
                        lines.push_back(Event("rewarded_show_success",
                                              json::array({json::array({"placement", "revive"})})));
                        lines.push_back(
                            Event("ad_impression", json::array({json::array({"ad_platform", "mediation"}),
                                                                json::array({"ad_source", "primary"}),
                                                                json::array({"ad_unit_name", "rewarded"}),
                                                                json::array({"ad_format", "REWARDED"}),
                                                                json::array({"value", 0.01 + 0.02 * u(rng)}),
                                                                json::array({"currency", "USD"}),
                                                                json::array({"placement", "revive"})})));
                        // A second death adds a player_die without another level_failed.
                        // EventStore::LevelDetail takes that surplus as its count of revives.
                        if (u(rng) < 0.5) {
                            lines.push_back(
                                Event("player_die",
                                      json::array({json::array({"level", level}),
                                                   json::array({"x_position", std::trunc(-4.5 + 9 * u(rng))}),
                                                   json::array({"y_position", std::trunc(1 + 10 * u(rng))}),
                                                   json::array({"skin", "BasicSpider"})})));
                        } else {
                            // A win after a revive keeps the cause of the earlier death as its
                            // method, while a win without one sends null.
                            won = true;
                            lines.push_back(Event(
                                "level_end",
                                json::array({json::array({"level", level}), json::array({"method", cause}),
                                             json::array({"pass", "True"}),
                                             json::array({"time_spent", std::to_string(seconds)})})));
                            break;
                        }
                    }
                    // Reached without a revive or after dying again. A lost attempt reports half
                    // the time, rounded down: 15 seconds become 7.
                    lines.push_back(
                        Event("level_end",
                              json::array({json::array({"level", level}), json::array({"method", cause}),
                                           json::array({"pass", "False"}),
                                           json::array({"time_spent", std::to_string(seconds / 2)})})));
                    ++fails;
                }
                if (won)
                    ++level;
                else
                    quit = true;
            }
            // The first failed post ends the whole run with -1; batches accepted before it stay
            // with the collector.
            if (!sender.Post(path, lines, clock)) {
                error = sender.error;
                return -1;
            }
            // The next visit: tomorrow for many, a few days later for some, never for the rest.
            const double r = u(rng);
            // 45% return the next day, 25% after 2 to 7 days, and for the remaining 30% adding 99
            // passes the 14-day limit from any day.
            day += r < 0.45 ? 1 : r < 0.7 ? 2 + static_cast<int>(u(rng) * 6) : 99;
        }
    }
    return sender.posted;
}

}  // namespace tools
