/*
 * Pins down the run-time's random numbers, block heap, stream opener and text files by exact
 * values: draws, block states, errno codes and bytes on disk. The random and heap tests work on
 * state shared by the whole process, so they seed the generator or check that no block is live
 * before they start. The file tests each make their own scratch directory and write or read its
 * files directly, so that the run-time's view is compared with the raw bytes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/heap.hpp"
#include "runtime/openfile.hpp"
#include "runtime/random.hpp"
#include "runtime/textfile.hpp"
#include "support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::ScratchDir;

std::string slurp(const fs::path& p)
{
    // Binary mode keeps each CR visible to the caller. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Random, FollowsTheLinearCongruence)
{
    rt::srand(1);
    uint32_t s = 1;
    for (int i = 0; i < 1000; ++i) {
        // The state is 32 bits wide and the product wraps; bits 16 to 30 are the draw. From seed 1
        // the state becomes 22695478, and shifted right by 16 that is 346.
        s = s * 22695477u + 1u;
        ASSERT_EQ(rt::rand(), static_cast<int>((s >> 16) & 0x7fff));
    }
    // The first draws after seeding with 1.
    rt::srand(1);
    EXPECT_EQ(rt::rand(), 346);
    EXPECT_EQ(rt::rand(), 130);
    EXPECT_EQ(rt::rand(), 10982);
}

TEST(Random, SeedingReplacesTheState)
{
    rt::srand(1234);
    int a = rt::rand();
    rt::rand();
    rt::srand(1234);
    EXPECT_EQ(rt::rand(), a);
    // One draw moves the state exactly one step on from the seed. For 1234 the wrapped state is
    // 2236414843, which makes the draw 1356.
    EXPECT_EQ(rt::rand_state(), 1234u * 22695477u + 1u);
}

TEST(Heap, ClassifiesReleases)
{
    // The heap_empty answer below depends on this: a block left live by an earlier test would
    // change it.
    ASSERT_EQ(rt::live_blocks(), 0u);
    int probe = 0;
    EXPECT_EQ(rt::block_check(&probe), rt::BlockStatus::heap_empty);

    void* a = rt::block_alloc(40);
    // This second block stays live while the first is released twice, so the repeated release is
    // judged on a heap that is not empty.
    void* b = rt::block_alloc(8);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(rt::block_check(a), rt::BlockStatus::used);
    // Only the exact address that block_alloc returned names a block; one inside it does not.
    EXPECT_EQ(rt::block_check(static_cast<char*>(a) + 4), rt::BlockStatus::no_block);
    EXPECT_EQ(rt::block_free(a), rt::BlockStatus::used);
    EXPECT_EQ(rt::block_free(a), rt::BlockStatus::free_block);  // twice: refused

    // A write before the block damages its bookkeeping.
    static_cast<char*>(b)[-3] ^= 0x5a;
    EXPECT_EQ(rt::block_check(b), rt::BlockStatus::damaged);
    EXPECT_EQ(rt::block_free(b), rt::BlockStatus::damaged);
    // The same XOR again restores the byte. The refused release left the block allocated, so it
    // can now be released normally and the live count returns to zero.
    static_cast<char*>(b)[-3] ^= 0x5a;
    EXPECT_EQ(rt::block_free(b), rt::BlockStatus::used);
    EXPECT_EQ(rt::live_blocks(), 0u);
}

TEST(OpenStream, OpensTheFileAsNamedWithItsOwnSize)
{
    ScratchDir dir;
    { std::ofstream(dir.file("DATA.TRN"), std::ios::binary) << std::string(1234, 'x'); }
    { std::ofstream(dir.file("empty.trn"), std::ios::binary); }
    { std::ofstream(dir.file("T?.TRN"), std::ios::binary) << std::string(20, 't'); }
    { std::ofstream(dir.file("TA.TRN"), std::ios::binary) << "ab"; }
    fs::create_directories(dir.path() / "sub.trn");

    struct Case {
        std::string name;
        bool opens;
        bool regular;
        std::int64_t size;
        int error;  // when it does not open
    };
    // The sizes tell a literal name from a pattern: "T?.TRN" has 20 bytes, while TA.TRN, which the
    // pattern would also fit, has 2. Likewise "D*.TRN" must fail although DATA.TRN is there.
    const Case cases[] = {
        {dir.file("DATA.TRN"), true, true, 1234, 0},
        {dir.file("empty.trn"), true, true, 0, 0},
        // A wildcard is a character of the name, not a pattern.
        {dir.file("T?.TRN"), true, true, 20, 0},
        {dir.file("D*.TRN"), false, false, 0, ENOENT},
        {dir.file("sub.trn"), false, false, 0, EISDIR},
        {dir.file("missing.trn"), false, false, 0, ENOENT},
        {"", false, false, 0, ENOENT},
        // A read from a device may wait for ever (Open Setup Rec /dev/tty did).
        {"/dev/null", false, false, 0, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::FileInfo info;
        // Cleared so that a code left by the case before cannot pass for this one's.
        errno = 0;
        const rt::Stream f = rt::open_stream(c.name.c_str(), rt::Access::read, &info);
        EXPECT_EQ(f != nullptr, c.opens);
        if (!f) {
            EXPECT_EQ(errno, c.error);
            continue;
        }
        EXPECT_EQ(info.regular, c.regular);
        EXPECT_EQ(info.size, c.size);
        rt::FileInfo looked;
        ASSERT_TRUE(rt::file_info(c.name.c_str(), &looked));
        // The lookup by name and the open stream must agree on the file's identity, not only on
        // its size.
        EXPECT_TRUE(looked.same_file(info));
    }
}

TEST(TextFile, WritesCrLfAndReadsEitherLineEnd)
{
    ScratchDir dir;
    std::string name = dir.file("t.txt");
    {
        rt::TextFile out;
        ASSERT_TRUE(out.open(name.c_str(), rt::TextFile::Mode::write));
        out.printf("%d  %d\n", 2, 3);
        out.puts("a\nb");
        ASSERT_TRUE(out.commit());
    }
    // Each "\n" was written as CR LF, both from printf and from inside the puts text. Nothing
    // follows the "b", since puts adds no line end of its own.
    EXPECT_EQ(slurp(name), "2  3\r\na\r\nb");

    { std::ofstream(name, std::ios::binary) << "one\r\ntwo\nthree"; }
    rt::TextFile in;
    ASSERT_TRUE(in.open(name.c_str(), rt::TextFile::Mode::read));
    char buf[64];
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    // gets drops the CR but keeps the "\n", so a last line without an end, like "three" below, can
    // be told from a complete one.
    EXPECT_STREQ(buf, "one\n");
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "two\n");
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "three");
    EXPECT_EQ(in.gets(buf, sizeof buf), nullptr);
}

TEST(TextFile, LongLinesComeInPiecesAndScanSkipsCr)
{
    ScratchDir dir;
    std::string name = dir.file("n.txt");
    { std::ofstream(name, std::ios::binary) << "1.5  2.5\r\nabcdefgh\r\n"; }
    rt::TextFile in;
    ASSERT_TRUE(in.open(name.c_str(), rt::TextFile::Mode::read));
    float a = 0, b = 0;
    ASSERT_EQ(in.scanf("%f%f", &a, &b), 2);
    EXPECT_FLOAT_EQ(a, 1.5f);
    EXPECT_FLOAT_EQ(b, 2.5f);
    // scanf stops right after 2.5, so the rest of that line has to be consumed or the next gets
    // would return only its end.
    in.skip_line();
    // Room for four characters and the terminator: the eight letters come as "abcd" and "efgh",
    // and the line end is left for a third call.
    char buf[5];
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "abcd");
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "efgh");
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "\n");
}

TEST(TextFile, FailsCleanly)
{
    rt::TextFile f;
    EXPECT_FALSE(f.open("/nonexistent/dir/x.txt", rt::TextFile::Mode::write));
    EXPECT_FALSE(f.open("", rt::TextFile::Mode::read));
    // After two failed opens the object still counts as closed, and writing and reading report
    // failure through their return values.
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(f.puts("x"), -1);
    char buf[8];
    EXPECT_EQ(f.gets(buf, sizeof buf), nullptr);
}
