// The flavour registry (ids from a counter, names to MIME types and back)
// and the system clipboard through it, on the offscreen platform.
#include "platform/qt/PlatClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/PlatEventLoop.h"

namespace {
class PlatClipboardTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, since the clipboard needs the application to exist before the
    // first test.
    static void SetUpTestSuite() { ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test")); }
    // The clipboard outlives the fixture, so one test's content would otherwise be found by the
    // next.
    void TearDown() override { PlatClipboardClear(); }
};

TEST_F(PlatClipboardTest, RegistryGivesCountedIdsByNameNotByAddress)
{
    // Two buffers with the same text: one id. The ids are small counts,
    // never derived from where the name lies.
    char first[] = "x48200DragProgramRegistryTest";
    // The same text at another address, which would get a second id if the registry compared
    // pointers.
    std::string second = first;
    const uint32_t a = PlatRegisterFlavor(first);
    const uint32_t b = PlatRegisterFlavor(second.c_str());
    EXPECT_NE(0u, a);
    EXPECT_EQ(a, b);
    EXPECT_LT(a, 65537u);
    const uint32_t c = PlatRegisterFlavor("x48200DragFavoriteRegistryTest");
    EXPECT_NE(a, c);
    EXPECT_EQ(a, PlatFindFlavor(first));
    // Looking a name up does not register it. The answer 0 means unknown, which is why no
    // registered flavour may have the id 0.
    EXPECT_EQ(0u, PlatFindFlavor("NeverRegisteredName"));
    EXPECT_EQ(0u, PlatRegisterFlavor(nullptr));
    EXPECT_EQ(0u, PlatRegisterFlavor(""));
    std::string name;
    ASSERT_TRUE(PlatGetFlavorName(c, &name));
    EXPECT_EQ("x48200DragFavoriteRegistryTest", name);
    EXPECT_FALSE(PlatGetFlavorName(0, &name));
}

TEST_F(PlatClipboardTest, MimeTypesRoundTripEveryName)
{
    // Block type names carry blanks and a tab; all must survive.
    const char* names[] = {"x48200DragBank", "X48200Program  ", "X48200Ribbon\t", "a/b;c=d%e", "\xC3\xA9t\xC3\xA9"};
    // Besides blanks and a tab, the names hold characters with a meaning in MIME types, the escape
    // sign itself and bytes beyond ASCII.
    for (const char* n : names) {
        const uint32_t id = PlatRegisterFlavor(n);
        ASSERT_NE(0u, id) << n;
        const std::string mime = PlatFlavorMimeType(id);
        // The prefix is 25 characters long, 12 for "application/" and 13 for "x-tl2-flavor.".
        EXPECT_EQ(0u, mime.compare(0, 25, "application/x-tl2-flavor.")) << mime;
        // The search starts at position 12, just after the one slash that belongs there, so any
        // later hit is a character that should have been escaped.
        EXPECT_EQ(std::string::npos, mime.find_first_of(" \t;/", 12)) << mime;
        EXPECT_EQ(id, PlatFlavorFromMimeType(mime)) << mime;
    }
    // The tab, byte 9, becomes %09, while letters and digits stay readable.
    EXPECT_EQ("application/x-tl2-flavor.X48200Ribbon%09", PlatFlavorMimeType(PlatFindFlavor("X48200Ribbon\t")));
}

TEST_F(PlatClipboardTest, ForeignAndMalformedMimeTypesAreNotOurs)
{
    const uint32_t raw = 0x54455854;  // an id nobody registered
    // An id without a name is written as eight hex digits, so it can still be read back without
    // the registry.
    const std::string mime = PlatFlavorMimeType(raw);
    EXPECT_EQ("application/x-tl2-id.54455854", mime);
    EXPECT_EQ(raw, PlatFlavorFromMimeType(mime));
    // In turn: another type, no name, an escape cut short, an escape that is not hex, a
    // well-formed name nobody registered, too few digits, and a digit that is not hex. Each must
    // give 0.
    const char* foreign[] = {"text/plain",
                             "application/x-tl2-flavor.",
                             "application/x-tl2-flavor.bad%4",
                             "application/x-tl2-flavor.bad%zz",
                             "application/x-tl2-flavor.Unregistered",
                             "application/x-tl2-id.123",
                             "application/x-tl2-id.1234567G"};
    for (const char* f : foreign)
        EXPECT_EQ(0u, PlatFlavorFromMimeType(f)) << f;
    EXPECT_EQ("", PlatFlavorMimeType(0));
}

TEST_F(PlatClipboardTest, PutReplacesContentAndGetReturnsTheBytes)
{
    const uint32_t program = PlatRegisterFlavor("ClipProgram");
    const uint32_t favourite = PlatRegisterFlavor("ClipFavorite");
    // The pattern runs through every byte value, zeros included, so treating the data as text
    // would cut it short.
    std::vector<uint8_t> bytes(648);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(PlatClipboardStatus::Ok, PlatClipboardPut(program, bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_TRUE(PlatClipboardHas(program));
    std::vector<uint8_t> back;
    ASSERT_EQ(PlatClipboardStatus::Ok, PlatClipboardGet(program, &back));
    EXPECT_EQ(bytes, back);

    const int32_t slot = 17;
    // A put replaces the whole content and does not add to it, so the program flavour is gone
    // afterwards.
    ASSERT_EQ(PlatClipboardStatus::Ok, PlatClipboardPut(favourite, &slot, sizeof(slot)));
    EXPECT_FALSE(PlatClipboardHas(program));
    EXPECT_EQ(PlatClipboardStatus::NoFlavor, PlatClipboardGet(program, &back));
    // A failed get empties the caller's buffer, which still held the 648 bytes of the earlier one.
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(std::vector<uint32_t>{favourite}, PlatClipboardFlavors());

    EXPECT_EQ(PlatClipboardStatus::Ok, PlatClipboardClear());
    EXPECT_FALSE(PlatClipboardHas(favourite));
    // A null pointer is refused when the size says there are bytes to read, and allowed below with
    // a size of 0.
    EXPECT_EQ(PlatClipboardStatus::PutFailed, PlatClipboardPut(favourite, nullptr, 4));
    EXPECT_EQ(PlatClipboardStatus::PutFailed, PlatClipboardPut(0, &slot, sizeof(slot)));
    // An empty flavour is still a flavour.
    EXPECT_EQ(PlatClipboardStatus::Ok, PlatClipboardPut(favourite, nullptr, 0));
    EXPECT_TRUE(PlatClipboardHas(favourite));
}
}  // namespace
