// The bitmap registry over a resource folder of PNG files made here: names
// are entered without reading, each bitmap is read once on first use (or
// ahead, on a worker) and kept, missing or broken files give empty bitmaps
// that are not retried, unknown names give null; the reference-counted
// singleton and the other look-ups of the resource layer.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/EfResource.h"
#include "framework/services/tagWindowMessage.h"

namespace {
void Append(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void NoFlush(png_structp) {}

// An opaque RGB image of one colour.
bool WritePng(const std::string& path, int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[static_cast<size_t>(x) * 3] = r;
        row[static_cast<size_t>(x) * 3 + 1] = g;
        row[static_cast<size_t>(x) * 3 + 2] = b;
    }
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

// Names in 64-byte slots, as the application's table lays them out.
class TestRegistry : public CEfResourceManagerSingleton<TestRegistry> {
public:
    explicit TestRegistry(bool unused) : CEfResourceManagerSingleton<TestRegistry>(unused)
    {
        const char* names[] = {"Knob", "BG_ProgramList", "Missing", "Broken"};
        m_acNames.assign(sizeof(names) / sizeof(names[0]) * 64, '\0');
        for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
            std::strncpy(&m_acNames[i * 64], names[i], 63);
    }
    const char* GetBmpNames(int32_t* count, int32_t* stride) override
    {
        ++m_iNameCalls;
        *count = static_cast<int32_t>(m_acNames.size() / 64);
        *stride = 64;
        return sm_bFail ? nullptr : m_acNames.data();
    }
    std::vector<char> m_acNames;
    int m_iNameCalls = 0;
    static inline bool sm_bFail = false;
};

class BitmapRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/tl2-bitmaps-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(dir));
        m_sDir = dir;
        const char* old = std::getenv("TL2_RESOURCE_DIR");
        m_bHadDir = old != nullptr;
        if (old != nullptr)
            m_sOldDir = old;
        ::setenv("TL2_RESOURCE_DIR", m_sDir.c_str(), 1);
        HfcSetResourceFolder(m_sDir.c_str());
        ASSERT_TRUE(WritePng(Path("Knob"), 6, 4, 255, 0, 0));
        ASSERT_TRUE(WritePng(Path("BG_ProgramList"), 3, 2, 0, 0, 255));
        std::FILE* f = std::fopen(Path("Broken").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("\x89PNG\r\n\x1a\n not really", f);
        std::fclose(f);
        TestRegistry::sm_bFail = false;
    }
    void TearDown() override
    {
        while (TestRegistry::GetRefCount() > 0)
            TestRegistry::DestroyInstance();
        HfcSetResourceFolder(nullptr);
        if (m_bHadDir)
            ::setenv("TL2_RESOURCE_DIR", m_sOldDir.c_str(), 1);
        else
            ::unsetenv("TL2_RESOURCE_DIR");
        for (const char* n : {"Knob", "BG_ProgramList", "Missing", "Broken"})
            ::unlink(Path(n).c_str());
        ::rmdir(m_sDir.c_str());
    }
    std::string Path(const char* name) const { return m_sDir + "/" + name + ".png"; }

    std::string m_sDir;
    std::string m_sOldDir;
    bool m_bHadDir = false;
};

TEST_F(BitmapRegistry, LoadsOnFirstUseAndKeepsTheSameObject)
{
    TestRegistry* r = TestRegistry::CreateInstance(false);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(r, GetResourceManager());
    EXPECT_EQ(4, r->GetCount());
    EXPECT_EQ(1, r->m_iNameCalls);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(r->IsLoaded(i)) << i;

    CHfcBmp* knob = GetBitmap("Knob");
    ASSERT_NE(nullptr, knob);
    EXPECT_EQ(6, knob->GetWidth());
    EXPECT_EQ(4, knob->GetHeight());
    EXPECT_EQ(0xFFFF0000u, knob->GetPixel(2, 1));
    EXPECT_TRUE(r->IsLoaded(0));
    EXPECT_FALSE(r->IsLoaded(1));  // a page never opened loads nothing

    // The file changes on disk: the registry does not read it again.
    ASSERT_TRUE(WritePng(Path("Knob"), 2, 2, 0, 255, 0));
    EXPECT_EQ(knob, GetBitmap("Knob"));
    EXPECT_EQ(6, knob->GetWidth());
    EXPECT_EQ(knob, GetBitmap(0));
    EXPECT_EQ(knob, r->GetBmp(0));
    EXPECT_EQ(2, r->m_iNameCalls);  // the table was asked once more, for the one load

    CHfcBmp* background = GetBitmap("BG_ProgramList");
    ASSERT_NE(nullptr, background);
    EXPECT_NE(knob, background);
    EXPECT_EQ(3, background->GetWidth());

    // Entering the names again keeps what was handed out.
    EXPECT_TRUE(r->LoadBmps());
    EXPECT_EQ(knob, GetBitmap("Knob"));
    EXPECT_EQ(6, knob->GetWidth());
}

// Bitmaps read ahead are taken as their loads when asked for: what the
// files held then, the registry's own reading skipped. Names without a
// registration or a file are left to the registry.
TEST_F(BitmapRegistry, BitmapsReadAheadAreTakenWhenAskedFor)
{
    TestRegistry* r = TestRegistry::CreateInstance(false);
    ASSERT_NE(nullptr, r);
    r->Prefetch({"NoSuchName", "Knob", "Missing", "Broken", "BG_ProgramList"});
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(r->IsLoaded(i)) << i;
    const int calls = r->m_iNameCalls;
    // The worker reads in order: once the last is taken, all were read, and
    // the files changing since makes no difference.
    CHfcBmp* background = GetBitmap("BG_ProgramList");
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(3, background->GetWidth());
    EXPECT_EQ(0xFF0000FFu, background->GetPixel(1, 1));
    ASSERT_TRUE(WritePng(Path("Knob"), 2, 2, 0, 255, 0));
    ::unlink(Path("Broken").c_str());
    struct Case {
        const char* name;
        int width;
        uint32_t pixel;
    };
    const Case cases[] = {{"Knob", 6, 0xFFFF0000u}, {"Broken", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcBmp* bmp = GetBitmap(c.name);
        ASSERT_NE(nullptr, bmp);
        EXPECT_EQ(c.width, bmp->GetWidth());
        EXPECT_EQ(c.pixel, bmp->GetPixel(1, 1));
        EXPECT_EQ(bmp, GetBitmap(c.name));
        EXPECT_TRUE(r->IsLoaded(r->FindBmp(c.name)));
    }
    EXPECT_EQ(r->m_iNameCalls, calls);
    // Without a file then, the name was the registry's to read.
    ASSERT_NE(nullptr, GetBitmap("Missing"));
    EXPECT_EQ(0, GetBitmap("Missing")->GetWidth());
    EXPECT_EQ(r->m_iNameCalls, calls + 1);
}

// A reading ahead that nobody takes ends with the registry.
TEST_F(BitmapRegistry, AReadingAheadEndsWithTheRegistry)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TestRegistry* r = TestRegistry::CreateInstance(false);
        ASSERT_NE(nullptr, r);
        r->Prefetch({"Knob", "BG_ProgramList"});
        if (round == 0) {
            r->UnloadBmps();
            EXPECT_EQ(nullptr, GetBitmap("Knob"));
        }
        TestRegistry::DestroyInstance();
        EXPECT_EQ(nullptr, GetResourceManager());
    }
}

// A name given twice is read once, and once every bitmap of the list is
// taken the worker is gone: it does not wait for the bitmaps' unloading.
TEST_F(BitmapRegistry, ANameGivenTwiceIsReadOnce)
{
    TestRegistry* r = TestRegistry::CreateInstance(false);
    ASSERT_NE(nullptr, r);
    r->Prefetch({"Knob", "BG_ProgramList", "Knob", "BG_ProgramList", "Knob"});
    EXPECT_TRUE(r->IsReadingAhead());
    ASSERT_NE(nullptr, GetBitmap("Knob"));
    EXPECT_EQ(6, GetBitmap("Knob")->GetWidth());
    ASSERT_NE(nullptr, GetBitmap("BG_ProgramList"));
    EXPECT_EQ(3, GetBitmap("BG_ProgramList")->GetWidth());
    EXPECT_FALSE(r->IsReadingAhead());
    EXPECT_EQ(2, r->GetFilesReadAhead());
}

// A registry of many large bitmaps, all of one picture.
class ManyBitmapsRegistry : public CEfResourceManager {
public:
    static constexpr int kCount = 96;
    static std::string Name(int i) { return "Large" + std::to_string(i); }
    ManyBitmapsRegistry() : m_acNames(kCount * 64, '\0')
    {
        for (int i = 0; i < kCount; ++i)
            std::strncpy(&m_acNames[static_cast<size_t>(i) * 64], Name(i).c_str(), 63);
    }
    const char* GetBmpNames(int32_t* count, int32_t* stride) override
    {
        *count = kCount;
        *stride = 64;
        return m_acNames.data();
    }
    std::vector<char> m_acNames;
};

// A quit while the bitmaps are being read ahead waits for the file being
// read, not for the whole list: reading all of it takes a good part of a
// second, the registry goes at once.
TEST_F(BitmapRegistry, ARegistryGoingAwayStopsItsReadingBetweenFiles)
{
    const std::string first = m_sDir + "/" + ManyBitmapsRegistry::Name(0) + ".png";
    ASSERT_TRUE(WritePng(first, 1024, 1024, 10, 20, 30));
    std::vector<std::string> names;
    for (int i = 0; i < ManyBitmapsRegistry::kCount; ++i) {
        names.push_back(ManyBitmapsRegistry::Name(i));
        if (i > 0) {
            ASSERT_EQ(0, ::link(first.c_str(), (m_sDir + "/" + names.back() + ".png").c_str()));
        }
    }
    int32_t read = 0;
    {
        ManyBitmapsRegistry r;
        ASSERT_TRUE(r.LoadBmps());
        r.Prefetch(names);
        EXPECT_TRUE(r.IsReadingAhead());
        r.UnloadBmps();
        EXPECT_FALSE(r.IsReadingAhead());
        read = r.GetFilesReadAhead();
    }
    EXPECT_LT(read, ManyBitmapsRegistry::kCount);
    for (const std::string& name : names)
        ::unlink((m_sDir + "/" + name + ".png").c_str());
}

TEST_F(BitmapRegistry, MissingOrBrokenFilesGiveEmptyBitmapsNotRetried)
{
    ASSERT_NE(nullptr, TestRegistry::CreateInstance(false));
    for (const char* name : {"Missing", "Broken"}) {
        CHfcBmp* bmp = GetBitmap(name);
        ASSERT_NE(nullptr, bmp) << name;
        EXPECT_EQ(0, bmp->GetWidth()) << name;
        EXPECT_EQ(bmp, GetBitmap(name)) << name;
    }
    // Appearing later changes nothing: a failed load is not retried.
    ASSERT_TRUE(WritePng(Path("Missing"), 4, 4, 1, 2, 3));
    EXPECT_EQ(0, GetBitmap("Missing")->GetWidth());
}

TEST_F(BitmapRegistry, UnknownNamesAndIndexesGiveNull)
{
    EXPECT_EQ(nullptr, GetBitmap("Knob"));  // no registry yet
    EXPECT_EQ(nullptr, GetBitmap(0));
    TestRegistry* r = TestRegistry::CreateInstance(false);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(nullptr, GetBitmap("knob"));  // names are exact
    EXPECT_EQ(nullptr, GetBitmap(""));
    EXPECT_EQ(nullptr, GetBitmap(static_cast<const char*>(nullptr)));
    // Outside text reaches the debug line as text, bounded: formats and a
    // long name are harmless.
    std::string hostile(5000, 'A');
    hostile += "%s%s%n%x";
    EXPECT_EQ(nullptr, GetBitmap(hostile.c_str()));
    EXPECT_EQ(nullptr, r->GetBmp(-1));
    EXPECT_EQ(nullptr, r->GetBmp(4));
    EXPECT_EQ(nullptr, GetBitmap(100));
}

TEST_F(BitmapRegistry, UnloadForgetsEveryName)
{
    TestRegistry* r = TestRegistry::CreateInstance(false);
    ASSERT_NE(nullptr, r);
    ASSERT_NE(nullptr, GetBitmap("Knob"));
    r->UnloadBmps();
    EXPECT_EQ(0, r->GetCount());
    EXPECT_EQ(nullptr, GetBitmap("Knob"));
    EXPECT_EQ(nullptr, GetBitmap("BG_ProgramList"));
    EXPECT_EQ(-1, r->FindBmp("Knob"));
    ASSERT_TRUE(r->LoadBmps());
    EXPECT_EQ(4, r->GetCount());
}

TEST_F(BitmapRegistry, SingletonCountsItsUsers)
{
    TestRegistry* first = TestRegistry::CreateInstance(false);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, TestRegistry::CreateInstance(false));
    EXPECT_EQ(2, TestRegistry::GetRefCount());
    ASSERT_NE(nullptr, first->GetLock());
    EXPECT_STREQ("ResourceManager", first->GetLock()->GetMyName());
    TestRegistry::DestroyInstance();
    EXPECT_EQ(first, GetResourceManager());
    TestRegistry::DestroyInstance();
    EXPECT_EQ(nullptr, GetResourceManager());
    TestRegistry::DestroyInstance();  // one too many changes nothing
    EXPECT_EQ(0, TestRegistry::GetRefCount());

    // A table that cannot be had leaves no registry.
    TestRegistry::sm_bFail = true;
    EXPECT_EQ(nullptr, TestRegistry::CreateInstance(false));
    EXPECT_EQ(nullptr, GetResourceManager());
    EXPECT_EQ(0, TestRegistry::GetRefCount());
}

// A slot filled to its end without a zero byte: the name stops at the slot.
class FullSlotRegistry : public CEfResourceManager {
public:
    const char* GetBmpNames(int32_t* count, int32_t* stride) override
    {
        std::memset(m_acNames, 'N', sizeof(m_acNames));
        std::memcpy(m_acNames + 8, "Knob", 5);
        *count = 2;
        *stride = 8;
        return m_acNames;
    }
    char m_acNames[16];
};

TEST_F(BitmapRegistry, NamesNeverRunPastTheirSlot)
{
    FullSlotRegistry r;
    ASSERT_TRUE(r.LoadBmps());
    EXPECT_EQ(0, r.FindBmp("NNNNNNNN"));
    EXPECT_EQ(1, r.FindBmp("Knob"));
    ASSERT_NE(nullptr, r.GetBmp(1));
    EXPECT_EQ(6, r.GetBmp(1)->GetWidth());
    ASSERT_NE(nullptr, r.GetBmp(0));
    EXPECT_EQ(0, r.GetBmp(0)->GetWidth());
}

TEST(ResourceLookups, ManagersNeverCreatedGiveTheirDefaults)
{
    EXPECT_EQ(nullptr, GetFontManager());
    EXPECT_EQ(nullptr, GetBmpFontInfo(0));
    EXPECT_EQ(nullptr, GetBmpFontInfo("LcdChar"));
    EXPECT_EQ(nullptr, GetClipboardTypeManager());
    EXPECT_EQ(-1, GetClipboardType("x48200DragProgram"));
    EXPECT_FALSE(IsPlugin());
    EXPECT_EQ(nullptr, GetApplication());
    EXPECT_EQ(nullptr, GetVst());
    EXPECT_EQ(nullptr, GetHost());
    EXPECT_EQ(nullptr, GetTimerManager());
    EXPECT_EQ(50, GetTimerInterval());
}

TEST(ResourceLookups, ManagersAnswerByName)
{
    CEfClipboardTypeManager types;
    CEfClipboardTypeManager::sm_pInstance = &types;
    const uint32_t id = types.AddType("x48200DragBank");
    EXPECT_NE(0u, id);
    EXPECT_EQ(static_cast<int32_t>(id), GetClipboardType("x48200DragBank"));
    EXPECT_EQ(-1, GetClipboardType("%s%n"));
    CEfClipboardTypeManager::sm_pInstance = nullptr;

    CEfFontManager fonts;
    CEfFontManager::sm_pInstance = &fonts;
    tagHfcBmpFontInfo info{};
    info.iHeight = 11;
    EXPECT_TRUE(fonts.AddFont("Small", info));
    EXPECT_FALSE(fonts.AddFont("Small", info));
    ASSERT_NE(nullptr, GetBmpFontInfo("Small"));
    EXPECT_EQ(11, GetBmpFontInfo("Small")->iHeight);
    EXPECT_EQ(GetBmpFontInfo("Small"), GetBmpFontInfo(0));
    EXPECT_EQ(nullptr, GetBmpFontInfo(1));
    CEfFontManager::sm_pInstance = nullptr;
}

TEST(ResourceLookups, StoredSignatureAndBoundedNibName)
{
    const tagWindowMessage m = EfMakeMessage(7, 12, -1, 3, -1);
    EXPECT_EQ(7, m.id);
    EXPECT_EQ(12, m.p1);
    EXPECT_EQ(-1, m.p2);
    EXPECT_EQ(3, m.p3);
    EXPECT_EQ(-1, m.p4);
    EfSetMacSignature(0x38383341);
    EXPECT_EQ(0x38383341u, EfGetMacSignature());
    EfSetMacNibName("main");
    EXPECT_STREQ("main", EfGetMacNibName());
    const std::string longName(300, 'n');
    EfSetMacNibName(longName.c_str());
    EXPECT_EQ(256u, std::strlen(EfGetMacNibName()));
    EfSetMacNibName(nullptr);
    EXPECT_STREQ("", EfGetMacNibName());
}
}  // namespace
