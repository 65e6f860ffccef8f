/*
 * Checks the colour palette by reading each listed colour through its floating-point components
 * and comparing them with the expected red, green, blue and full opacity.
 */
#include "modules/lx_color.hpp"

#include <gtest/gtest.h>

TEST(LXColor, PaletteComponents)
{
    struct Case {
        const char *name;
        QColor color;
        double r, g, b;
    };
    const QList<Case> cases = {
        {"source_text_color", LXColor::source_text_color(), 0.137, 0.137, 0.137},
        {"gap_source_color", LXColor::gap_source_color(), 0.75, 0.0, 0.02},
        {"gap_source_hint_color", LXColor::gap_source_hint_color(), 0.0, 0.106, 1.0},
        {"gap_key_color", LXColor::gap_key_color(), 0.004, 0.533, 0.573},
        {"gap_repeat_bgcolor", LXColor::gap_repeat_bgcolor(), 0.863, 0.863, 0.863},
        {"sidebar_bgcolor", LXColor::sidebar_bgcolor(), 0.965, 0.965, 0.965},
        {"inspector_text_color", LXColor::inspector_text_color(), 0.267, 0.267, 0.267},
        {"inspector_separator", LXColor::inspector_separator(), 0.871, 0.871, 0.871},
    };
    // QColor keeps RGB components as 16-bit integers, so an exact comparison with the decimals
    // could fail. The tolerance still catches a colour rounded to 8 bits: 0.137 would become
    // 35/255, about 0.13725, which is 0.00025 off.
    for (const Case &c : cases) {
        EXPECT_NEAR(c.color.redF(), c.r, 1e-4) << c.name;
        EXPECT_NEAR(c.color.greenF(), c.g, 1e-4) << c.name;
        EXPECT_NEAR(c.color.blueF(), c.b, 1e-4) << c.name;
        EXPECT_EQ(c.color.alphaF(), 1.0f) << c.name;
    }
    // The tolerance above would accept 0.00005 as zero, so these pure components are compared
    // exactly.
    EXPECT_EQ(LXColor::gap_source_color().greenF(), 0.0f);
    EXPECT_GT(LXColor::gap_source_color().blueF(), 0.0f);
    EXPECT_EQ(LXColor::gap_source_hint_color().redF(), 0.0f);
}
