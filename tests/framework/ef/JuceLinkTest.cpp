// JUCE's core module links into our programs and works.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// The JUCE text and random types the editor relies on link and behave.
TEST(JuceLink, StringFormattingAndRandom)
{
    juce::String s = juce::String::formatted("%d-%s", 42, "x");
    EXPECT_EQ(s, juce::String("42-x"));
    juce::Random r(1234);
    int v = r.nextInt(10);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 10);
}
