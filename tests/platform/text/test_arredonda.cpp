/*
 * Checks Arredonda(digits, value). The value is first taken to 15 significant digits, then rounded
 * to the decimals with halves going away from zero, so 2675.00/1000, a double just below 2.675,
 * still gives 2.68. A zero result must be positive, and negative decimals count as 0. NaN and
 * infinities pass through.
 */
#include "platform/text/Arredonda.h"

#include <cmath>
#include <gtest/gtest.h>

using qarn::text::Arredonda;

TEST(Arredonda, RoundsTheFifteenDigitTextHalvesAwayFromZero)
{
    // For example, 0.49999999999999994 at 0 decimals gives 1, because its 15-digit text is 0.5.
    const struct {
        int digits;
        double value;
        double expected;
    } cases[] = {
        // amounts divided by 1000: the double lies below the half, its 15-digit text does not
        {2, 2675.00 / 1000, 2.68},
        {2, 1234567.89 / 1000, 1234.57},
        {2, 1234564.99 / 1000, 1234.56},
        {2, 1.005, 1.01},
        {2, -1.005, -1.01},
        {2, -2.625, -2.63},
        {2, 0.125, 0.13},
        {2, 0.005, 0.01},
        {2, 0.00499999, 0.0},
        {2, 123.4, 123.4},
        {2, 987654321.125, 987654321.13},
        {2, -987654321.125, -987654321.13},
        {2, 999.995, 1000.0},
        {2, -999.995, -1000.0},
        {2, 1000000.0 * 15 / 100, 150000.0},
        {2, 130000.0 / 800000.0 * 100, 16.25},
        {2, 1.0e-20, 0.0},
        {2, 1.0e20, 1.0e20},
        // only 15 digits count: the 16th is gone before the rounding to decimals
        {2, 12345678901234.567, 12345678901234.6},
        {0, 0.49999999999999994, 1.0},
        {0, 2.5, 3.0},
        {0, -2.5, -3.0},
        {0, 1234.49, 1234.0},
        {3, 2.0005, 2.001},
        {-1, 2.5, 3.0},  // fewer than 0 decimals means 0
        {2, 0.0, 0.0},
    };
    // EXPECT_EQ compares doubles exactly, so each expected value must be the very double produced.
    for (const auto& c : cases) {
        EXPECT_EQ(Arredonda(c.digits, c.value), c.expected)
            << "Arredonda(" << c.digits << ", " << std::scientific << c.value << ")";
    }
}

TEST(Arredonda, AZeroResultHasNoSign)
{
    // Each of these rounds to zero at 2 decimals and must come out +0.0.
    for (const double value : {-0.0, -0.001, -0.004999})
        EXPECT_FALSE(std::signbit(Arredonda(2, value))) << value;
}

TEST(Arredonda, LeavesNonFiniteValuesAlone)
{
    EXPECT_TRUE(std::isnan(Arredonda(2, std::nan(""))));
    EXPECT_EQ(Arredonda(2, -INFINITY), -INFINITY);
}
