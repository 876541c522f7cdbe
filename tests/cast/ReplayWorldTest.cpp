// The whole cast in the replay tool: a small world (fixtures/world) played from the title through
// a fight with a walker, a turret and the boss to the boss's defeat, the ending and the title.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

struct SFrame {
    long long f = 0;
    long long phase = 0;
    long long pf = 0;
    std::shared_ptr<const Json> line; // held by pointer, so that moving a frame cannot throw
};

std::vector<SFrame> RunFight() {
    const std::string command = std::string("cd '") + VELK_CAST_WORLD + "' && '" + VELK_REPLAY_EXE +
                                "' --input fight.txt --frames 900 --seed 1 --trace - 2>/dev/null";
    std::vector<SFrame> frames;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return frames;
    }
    std::string text;
    char buffer[65536];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, got);
    }
    pclose(pipe);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        SFrame frame;
        frame.line = std::make_shared<const Json>(
            Json::parse(text.substr(start, end - start), nullptr, false));
        if (frame.line->is_discarded()) {
            ADD_FAILURE() << "not JSON: " << text.substr(start, end - start);
            break;
        }
        frame.f = frame.line->at("f").get<long long>();
        frame.phase = frame.line->at("phase").get<long long>();
        frame.pf = frame.line->at("pf").get<long long>();
        frames.push_back(frame);
    }
    return frames;
}

double Num(const Json& object, const char* key) {
    return object.at(key).get<double>();
}

const Json* Named(const SFrame& frame, const std::string& name) {
    for (const Json& object : frame.line->at("objs")) {
        if (object.contains("name") && object.at("name") == name) {
            return &object;
        }
    }
    return nullptr;
}

bool HasSound(const SFrame& frame, const std::string& verb, const std::string& path) {
    for (const Json& entry : frame.line->at("snd")) {
        if (entry.size() >= 2 && entry[0] == verb && entry[1] == path) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(CastReplay, FightFromTheTitleToTheBossesDefeatAndTheEnding) {
    const std::vector<SFrame> frames = RunFight();
    ASSERT_EQ(frames.size(), 900u);

    // Z on the title starts play with the stage music.
    std::size_t play = 0;
    while (play < frames.size() && frames[play].phase != 1) {
        ++play;
    }
    ASSERT_LT(play, frames.size());
    EXPECT_GE(frames[play - 1].pf, 120);
    EXPECT_EQ(frames[play].line->at("keys")[4].get<long long>(), 1);
    EXPECT_TRUE(HasSound(frames[play], "start", "file/audio/hakusin.ogg"));

    // The fight: shots both ways, the player hurt one point at a time with its timers set, every
    // enemy worn down one point per hit of the player's power-1 shots.
    bool playerShot = false;
    bool enemyShot = false;
    bool bossShot = false;
    long long lastPlayerHp = 20;
    long long lastBossHp = -1;
    std::vector<long long> bossHps;
    std::size_t bossGone = 0;
    for (std::size_t i = play; i < frames.size() && bossGone == 0; ++i) {
        const Json& objs = frames[i].line->at("objs");
        const Json& player = objs[0];
        ASSERT_EQ(player.at("k").get<long long>(), 0) << "the player leads the list";
        for (const Json& object : objs) {
            if (object.at("k").get<long long>() == 3) {
                const long long owner = object.at("owner").get<long long>();
                playerShot |= owner == 0;
                enemyShot |= owner == 1;
                bossShot |= owner == 1 && Num(object, "w") == 30.0;
            }
        }
        const long long hp = player.at("hp").get<long long>();
        if (hp != lastPlayerHp) {
            EXPECT_EQ(hp, lastPlayerHp - 1) << "frame " << frames[i].f;
            EXPECT_EQ(player.at("stun").get<long long>(), 60) << "frame " << frames[i].f;
            EXPECT_EQ(player.at("inv").get<long long>(), 90) << "frame " << frames[i].f;
            lastPlayerHp = hp;
        }
        const Json* boss = Named(frames[i], "boss");
        if (boss == nullptr) {
            bossGone = i;
        } else if (boss->at("hp").get<long long>() != lastBossHp) {
            lastBossHp = boss->at("hp").get<long long>();
            bossHps.push_back(lastBossHp);
        }
    }
    EXPECT_TRUE(playerShot);
    EXPECT_TRUE(enemyShot);
    EXPECT_LT(lastPlayerHp, 20) << "the player was hit";
    EXPECT_TRUE(bossShot) << "the boss fires its 30-pixel shots";
    ASSERT_NE(bossGone, 0u) << "the boss was not defeated";
    EXPECT_EQ(bossHps, (std::vector<long long>{5, 4, 3, 2, 1}));

    // The boss leaves in the sweep: victory pause from that frame, its drop roll made.
    const SFrame& defeat = frames[bossGone];
    EXPECT_EQ(defeat.phase, 3);
    EXPECT_EQ(defeat.pf, 1);
    ASSERT_FALSE(defeat.line->at("rand").empty());
    EXPECT_EQ(defeat.line->at("rand").back()[0].get<long long>(), 7);

    // Sixty still frames, then the ending with its music.
    const Json& frozen = frames[bossGone + 1].line->at("objs")[0];
    for (std::size_t i = bossGone + 1; i <= bossGone + 60; ++i) {
        ASSERT_EQ(frames[i].phase, 3) << "frame " << frames[i].f;
        const Json& player = frames[i].line->at("objs")[0];
        EXPECT_EQ(player.at("y").dump(), frozen.at("y").dump()) << "nothing updates";
    }
    const SFrame& ending = frames[bossGone + 61];
    EXPECT_EQ(ending.phase, 2);
    EXPECT_TRUE(HasSound(ending, "start", "file/audio/ending.ogg"));

    // Z after the ending's first 60 frames returns to the title with a fresh map 0.
    std::size_t title = bossGone + 61;
    while (title < frames.size() && frames[title].phase == 2) {
        ++title;
    }
    ASSERT_LT(title, frames.size());
    EXPECT_EQ(frames[title].phase, 0);
    EXPECT_GT(frames[title - 1].pf, 60);
    EXPECT_EQ(frames[title].line->at("keys")[4].get<long long>(), 1);
    const Json* freshBoss = Named(frames[title], "boss");
    ASSERT_NE(freshBoss, nullptr);
    EXPECT_EQ(freshBoss->at("hp").get<long long>(), 5);
    EXPECT_EQ(frames[title].line->at("objs")[0].at("hp").get<long long>(), 20);
}
