// The whole scale the game asks Qt for, from the scaling settings the environment gives.
#include "kit/WholeScale.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace brinova {

// Shown when a case fails: the three settings by name.
void PrintTo(const ScaleSettings& s, std::ostream* out)
{
    *out << "{QT_SCALE_FACTOR='" << s.scaleFactor.constData() << "', QT_SCREEN_SCALE_FACTORS='"
         << s.screenScaleFactors.constData() << "', QT_SCALE_FACTOR_ROUNDING_POLICY='" << s.roundingPolicy.constData()
         << "'}";
}

namespace {

// Halves round up (1.5 gives 2, 2.5 gives 3), and anything below one, even 0.1, still gives 1.
TEST(WholeScale, NearestWholeMultipleAtLeastOne)
{
    const struct {
        double asked;
        int whole;
    } cases[] = {
        {1.0, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2}, {1.75, 2}, {2.0, 2},
        {2.25, 2}, {2.5, 3}, {3.0, 3}, {0.5, 1}, {0.1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeScale(c.asked), c.whole) << c.asked;
}

// Every expected result sets the policy to "Round". A factor that comes out as 1, cannot be read,
// or is negative leaves the variable empty. A screen list whose entries all become 1 is emptied
// too. An unreadable screen entry becomes 1, and its neighbours keep their own whole values.
TEST(WholeScale, SettingsMadeWhole)
{
    const struct {
        const char* what;
        // Both settings are given in the order PrintTo shows: scale factor, screen factors,
        // rounding policy.
        ScaleSettings asked;
        ScaleSettings whole;
    } cases[] = {
        {"nothing asked", {}, {"", "", "Round"}},
        {"1 changes nothing", {"1", "", ""}, {"", "", "Round"}},
        {"1.25 is drawn at 1", {"1.25", "", ""}, {"", "", "Round"}},
        {"1.5 is drawn at 2", {"1.5", "", ""}, {"2", "", "Round"}},
        {"1.75 is drawn at 2", {"1.75", "", ""}, {"2", "", "Round"}},
        {"2 stays", {"2", "", ""}, {"2", "", "Round"}},
        {"2.5 is drawn at 3", {" 2.5 ", "", ""}, {"3", "", "Round"}},
        {"a half is drawn at 1", {"0.5", "", ""}, {"", "", "Round"}},
        {"no number", {"big", "", ""}, {"", "", "Round"}},
        {"no factor", {"-2", "", ""}, {"", "", "Round"}},
        {"screens by place", {"", "1.5;1", ""}, {"", "2;1", "Round"}},
        {"screens by name", {"", "DP-1=1.25;HDMI-1=1.75", ""}, {"", "DP-1=1;HDMI-1=2", "Round"}},
        {"screens all at 1", {"", "DP-1=1.25;1.4", ""}, {"", "", "Round"}},
        {"a screen Qt cannot read", {"", "DP-1=x;HDMI-1=3", ""}, {"", "DP-1=1;HDMI-1=3", "Round"}},
        {"both, each made whole", {"1.5", "2;1.25", ""}, {"2", "2;1", "Round"}},
        {"pass-through asked", {"1.5", "", "PassThrough"}, {"2", "", "Round"}},
        {"a policy that keeps fractions", {"", "", "RoundPreferFloor"}, {"", "", "Round"}},
    };
    // The description names the failing case, and PrintTo shows both settings.
    for (const auto& c : cases)
        EXPECT_EQ(wholeScaleSettings(c.asked), c.whole) << c.what;
}

// Qt reads the environment while the application is made; the desktop's own settings
// come back afterwards, for the programs the game starts.
TEST(WholeScale, EnvironmentRewrittenThenRestored)
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    // The screen list is unset, not empty, so the test can check that an unset variable stays
    // unset on both trips.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");

    // The settings as they stood before the rewrite are returned, and restoreScaleSettings needs
    // them to put the environment back.
    const ScaleSettings asked = useWholeScale();
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR_ROUNDING_POLICY"), "Round");

    // PassThrough and 1.5 must come back exactly, and the unset variable must not be created.
    restoreScaleSettings(asked);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "1.5");
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"));
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR_ROUNDING_POLICY"), "PassThrough");
}

}  // namespace
}  // namespace brinova
