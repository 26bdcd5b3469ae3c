// The vector paths of the page draw give exactly the portable path's pixels:
// through the format table in process, and through kelp itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/editor_state.h"
#include "editor/formats/tile_format.h"
#include "editor/kelp_script.h"
#include "platform/vector_paths.h"

namespace {

// The vector paths this machine runs, narrowest first.
std::vector<VectorPath> VectorPathsHere()
{
    std::vector<VectorPath> paths;
    for (int path = VECTOR_PATH_PORTABLE + 1; path < VECTOR_PATHS; ++path)
        if (ProcessorRunsVectorPath(static_cast<VectorPath>(path)))
            paths.push_back(static_cast<VectorPath>(path));
    return paths;
}

class PageDecodersTest : public EditorTest {
protected:
    void TearDown() override
    {
        UseVectorPath(saved_);
        EditorTest::TearDown();
    }

    // The screen after a draw on `path` of the page the globals describe,
    // over `old` (the 2- and 4-plane decoders shift it up).
    Bytes DrawnOn(VectorPath path, const Bytes& old)
    {
        EXPECT_TRUE(UseVectorPath(path));
        ScreenPixels() = old;
        CurrentTileFormat().draw();
        return ScreenPixels();
    }

private:
    VectorPath saved_ = VectorPathInUse();
};

// Every format, height and column count, at even and odd offsets, on a
// screen full of old pixels, with the ROM ending right after the page (so
// that a read past it is caught): each vector path against the portable
// one, pixel for pixel.
TEST_F(PageDecodersTest, EveryPathDrawsWhatThePortableOneDraws)
{
    const std::vector<VectorPath> paths = VectorPathsHere();
    if (paths.empty())
        GTEST_SKIP() << "this machine runs only the portable path";
    const Bytes old = RandomBytes(SCRATCH_BUFFER_SIZE, 77);
    const Bytes bytes = RandomBytes(20480 + 64, 78);
    for (int slot = 1; slot <= 5; ++slot)
        for (int height = 1; height <= 16; ++height)
            for (int columns = 1; columns <= 16; ++columns)
                for (int offset : {0, 1, 37}) {
                    const TileFormat& format = Use(slot);
                    format.setHeight(height);
                    format.setColumns(columns);
                    const int pageBytes = format.pageBytes();
                    SetRom(Bytes(bytes.begin(), bytes.begin() + offset + pageBytes));
                    RomOffset = offset;
                    const Bytes portable = DrawnOn(VECTOR_PATH_PORTABLE, old);
                    for (VectorPath path : paths)
                        ASSERT_EQ(DrawnOn(path, old), portable)
                            << VECTOR_PATH_NAMES[path] << ": " << format.name << " height " << height
                            << ", " << columns << " columns, offset " << offset;
                }
}

// kelp with each path forced shows the same frames in every format, and a
// KELP_CPU it cannot take is named on standard error while kelp goes on.
TEST(PageDecodersKelpTest, KelpShowsTheSameFramesOnEveryPath)
{
    const std::vector<uint8_t> rom = RandomRom(0x8000, 28);
    std::vector<std::string> script;
    for (const char* key : {"1", "2", "3", "4", "5"})
        for (const std::string& line : {std::string("key ") + key, std::string("wait 1"), std::string("shot bpp") + key})
            script.push_back(line);
    script.push_back("key Esc");

    const ScriptedRun portable = RunScript(rom, script, {{"KELP_CPU", "portable"}});
    ASSERT_EQ(portable.run.status, 0) << portable.run.err;
    EXPECT_EQ(portable.run.err, "");
    for (VectorPath path : VectorPathsHere()) {
        const ScriptedRun run = RunScript(rom, script, {{"KELP_CPU", VECTOR_PATH_NAMES[path]}});
        ASSERT_EQ(run.run.status, 0) << run.run.err;
        for (const auto& [name, shot] : portable.shots)
            EXPECT_EQ(run.Shot(name).bytes, shot.bytes) << VECTOR_PATH_NAMES[path] << " " << name;
    }

    const ScriptedRun unknown = RunScript(rom, {"key Esc"}, {{"KELP_CPU", "avx9"}});
    EXPECT_EQ(unknown.run.status, 0);
    EXPECT_NE(unknown.run.err.find("KELP_CPU=avx9 is not a vector path (use portable, sse2 or avx2); using "),
              std::string::npos)
        << unknown.run.err;
}

}  // namespace
