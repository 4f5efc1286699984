/*
 * Checks that haptic requests are recorded when no controller is present, and what the device
 * queries report on a headless machine. Play adds to a static record which Recorded shows and
 * TakeRecorded empties, so these tests drain it to stay independent of each other.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include "PlatformTestUtil.h"
#include "engine/platform/DeviceInfo.h"

using engine::DeviceInfo;
using engine::Haptics;

TEST(Haptics, RequestsWithoutADeviceAreRecordedInOrder) {
    // Throws away whatever an earlier test in this process has played.
    Haptics::TakeRecorded();
    for (const char* name : {"light_impact", "selection", "success", "medium_impact", "soft_impact"})
        EXPECT_TRUE(Haptics::Play(name)) << name;
    auto recorded = Haptics::TakeRecorded();
    ASSERT_EQ(recorded.size(), 5u);
    EXPECT_EQ(recorded[0].preset, "light_impact");
    EXPECT_EQ(recorded[4].preset, "soft_impact");
    EXPECT_FALSE(recorded[0].rumbled) << "no controller in a headless test";
    // Taking the record also empties it.
    EXPECT_TRUE(Haptics::Recorded().empty());
}

TEST(Haptics, UnknownPresetIsRefusedAndTheRecordStaysBounded) {
    platform_test::LogCapture log;
    EXPECT_FALSE(Haptics::Play("earthquake"));
    EXPECT_TRUE(log.Has("no preset named \"earthquake\""));
    EXPECT_TRUE(Haptics::Recorded().empty());
    // Only the last of the 1000 requests is "success". Finding it at the back of 256 entries shows
    // that the oldest ones are dropped, not the new ones.
    for (int i = 0; i < 1000; ++i) Haptics::Play(i == 999 ? "success" : "selection");
    EXPECT_EQ(Haptics::Recorded().size(), 256u);
    EXPECT_EQ(Haptics::Recorded().back().preset, "success");
    Haptics::TakeRecorded();
}

TEST(DeviceInfo, DescribesTheMachine) {
    EXPECT_FALSE(DeviceInfo::osName().empty());
    EXPECT_FALSE(DeviceInfo::model().empty());
    std::string lang = DeviceInfo::language();
    // Language codes have two letters, or three as in "fil".
    EXPECT_GE(lang.size(), 2u);
    EXPECT_LE(lang.size(), 3u);
    auto headless = DeviceInfo::screenSize();
    EXPECT_EQ(headless.width, 1080);
    EXPECT_EQ(headless.height, 1920);
    DeviceInfo::SetScreenSizeOverride(DeviceInfo::ScreenSize{720, 1280});
    EXPECT_EQ(DeviceInfo::screenSize().width, 720);
    // Removes the override, so later callers get the real size again.
    DeviceInfo::SetScreenSizeOverride(std::nullopt);
}

TEST(DeviceInfo, LanguageComesFromTheLocale) {
    struct Case {
        const char* lang;
        const char* code;
    };
    // The region and the encoding are cut off. "C" and "POSIX" name no language and give English.
    const Case cases[] = {
        {"zh_CN.UTF-8", "zh"}, {"de_DE", "de"}, {"C", "en"}, {"POSIX", "en"}, {"fil_PH", "fil"}};
    for (const Case& c : cases) {
        // These variables take precedence over LANG, so one set on the machine would hide the
        // value under test.
        for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(var);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(DeviceInfo::language(), c.code) << c.lang;
    }
}
