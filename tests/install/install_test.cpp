// kelp installed as a user installs it: `cmake --install` of the build into a
// temporary prefix P. The programs with the extensions' host and the shipped
// extensions in P/lib/kelp, relative links to them in P/bin (through which
// kelp finds its extensions, also once the prefix has moved), the SDK, a
// desktop entry that desktop-file-validate accepts and that names the
// shared MIME database's type of .smc and .sfc images, and a 64 x 64 icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/kelp_script.h"
#include "platform/host/png_file.h"
#include "support/xvfb_session.h"

namespace {

namespace fs = std::filesystem;

const std::string DEMO_ROM = KELP_BINARY_DIR "/demo/demo.smc";
const std::string SNES_ROM_TYPE = "application/vnd.nintendo.snes.rom";

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix_ = new ScratchFolder;
        installed_ = RunProgram({"cmake", "--install", KELP_BINARY_DIR, "--prefix", Prefix()});
    }
    static void TearDownTestSuite()
    {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installed_.status, 0) << installed_.out << installed_.err; }

    static std::string Prefix() { return prefix_->Path().string(); }
    static std::string In(const std::string& path) { return Prefix() + "/" + path; }

    static ScratchFolder* prefix_;
    static ProgramRun installed_;
};
ScratchFolder* InstallTest::prefix_ = nullptr;
ProgramRun InstallTest::installed_;

// The programs the build made: kelptiles where its target is built.
std::vector<std::string> Programs()
{
    std::vector<std::string> programs = {"kelp", "plinker"};
    if (fs::exists(KELP_BINARY_DIR "/kelptiles"))
        programs.push_back("kelptiles");
    return programs;
}

TEST_F(InstallTest, TheProgramsLieInLibKelpWithLinksInBin)
{
    for (const std::string& program : Programs()) {
        const fs::path link = In("bin/" + program);
        ASSERT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/kelp/" + program));
        const fs::path real = In("lib/kelp/" + program);
        EXPECT_TRUE(fs::is_regular_file(real)) << real;
        EXPECT_NE(fs::status(real).permissions() & fs::perms::others_exec, fs::perms::none) << real;
    }
    // The extensions' host lies beside the programs that start it, and has no link of its own.
    const fs::path host = In("lib/kelp/kelp-guest");
    EXPECT_TRUE(fs::is_regular_file(host)) << host;
    EXPECT_NE(fs::status(host).permissions() & fs::perms::others_exec, fs::perms::none) << host;
    EXPECT_FALSE(fs::exists(In("bin/kelp-guest")));
    const std::vector<std::string> extensions = {"nes2bpp.ext", "snes3bpp.ext", "gba4bpp.ext", "gen4bpp.ext",
                                                 "sms4bpp.ext"};
    for (const std::string& extension : extensions)
        EXPECT_EQ(ReadBytes(In("lib/kelp/" + extension)), ReadBytes(KELP_BINARY_DIR "/" + extension)) << extension;
    EXPECT_EQ(ReadText(In("lib/kelp/extlist.txt")), ReadText(KELP_BINARY_DIR "/extlist.txt"));
    EXPECT_EQ(ReadText(In("share/kelp/sdk/kelpext.h")), ReadText(KELP_SOURCE_DIR "/sdk/kelpext.h"));
    EXPECT_EQ(ReadText(In("share/kelp/sdk/README.md")), ReadText(KELP_SOURCE_DIR "/sdk/README.md"));
}

const std::vector<std::string> SHIPPED_FORMATS = {"nes2bpp", "snes3bpp", "gba4bpp", "gen4bpp", "sms4bpp"};

// The guide points to formats/ for worked examples: the shipped formats'
// sources lie there beside it, and built as the guide says (the installed
// header, the installed plinker) each gives the very extension kelp ships.
TEST_F(InstallTest, TheSdkHoldsTheShippedFormatsSourcesAndTheyBuild)
{
    const std::string sdk = In("share/kelp/sdk");
    EXPECT_EQ(ReadText(sdk + "/formats/tile_grid.h"), ReadText(KELP_SOURCE_DIR "/sdk/formats/tile_grid.h"));
    ScratchFolder built;
    for (const std::string& format : SHIPPED_FORMATS) {
        const std::string source = sdk + "/formats/" + format + ".c";
        EXPECT_EQ(ReadText(source), ReadText(KELP_SOURCE_DIR "/sdk/formats/" + format + ".c")) << format;
        if (!xvfb_session::OnPath("i686-w64-mingw32-gcc"))
            continue;
        const std::string object = built / (format + ".o"), extension = built / (format + ".ext");
        const ProgramRun compiled = RunProgram({"i686-w64-mingw32-gcc", "-O2", "-ffreestanding",
                                                "-fno-asynchronous-unwind-tables", "-I", sdk, "-c", source, "-o",
                                                object});
        ASSERT_EQ(compiled.status, 0) << format << ": " << compiled.err;
        const ProgramRun linked = RunProgram({In("bin/plinker"), extension, object});
        ASSERT_EQ(linked.status, 0) << format << ": " << linked.err;
        EXPECT_EQ(ReadBytes(extension), ReadBytes(KELP_BINARY_DIR "/" + format + ".ext")) << format;
    }
}

// kelp through its link finds the extensions beside its real file: keys 6 to
// 0 show the five shipped formats, as the built kelp shows them, wherever
// the prefix has gone.
TEST_F(InstallTest, TheLinkedKelpShowsTheShippedFormats)
{
    ScratchFolder moved;
    const std::string elsewhere = (moved.Path() / "elsewhere").string();
    fs::copy(Prefix(), elsewhere, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::vector<std::string> script = {"key 6", "wait 1", "shot six",  "key 7", "wait 1", "shot seven",
                                             "key 8", "wait 1", "shot eight", "key 9", "wait 1", "shot nine",
                                             "key 0", "wait 1", "shot zero", "key Esc"};
    const std::vector<std::string> names = {"six", "seven", "eight", "nine", "zero"};
    ScriptOptions built;
    const ScriptedRun expected = RunScriptOn(DEMO_ROM, script, built);
    ASSERT_EQ(expected.run.status, 0) << expected.run.err;
    for (const std::string& kelp : {In("bin/kelp"), elsewhere + "/bin/kelp"}) {
        ScriptOptions installed;
        installed.program = kelp;
        const ScriptedRun run = RunScriptOn(DEMO_ROM, script, installed);
        EXPECT_EQ(run.run.status, 0) << kelp << ": " << run.run.err;
        EXPECT_EQ(run.run.err, "") << kelp;
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(run.Shot(names[i]).bytes, expected.Shot(names[i]).bytes) << kelp << ", shot " << names[i];
            // Five formats, five pictures: none fell back to another.
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(run.Shot(names[i]).bytes, run.Shot(names[j]).bytes) << names[i] << " and " << names[j];
        }
    }
}

// The entry's keys, by name.
std::map<std::string, std::string> DesktopEntry(const std::string& path)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadText(path));
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos && line[0] != '#')
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    return keys;
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndOpensRoms)
{
    const std::string entry = In("share/applications/kelp.desktop");
    std::map<std::string, std::string> keys = DesktopEntry(entry);
    EXPECT_EQ(keys["Name"], "Kelp");
    EXPECT_FALSE(keys["Comment"].empty());
    EXPECT_EQ(keys["Exec"], "kelp %f");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Icon"], "kelp");
    // One main category: with two, menus list kelp twice.
    EXPECT_EQ(keys["Categories"], "Graphics;2DGraphics;RasterGraphics;");
    EXPECT_NE(keys["Keywords"].find("development;"), std::string::npos);
    EXPECT_EQ(keys["MimeType"], SNES_ROM_TYPE + ";");
    if (!xvfb_session::OnPath("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian desktop-file-utils)";
    // Not an error, not a warning, not even a hint.
    const ProgramRun validated = RunProgram({"desktop-file-validate", entry});
    EXPECT_EQ(validated.status, 0) << validated.out << validated.err;
    EXPECT_EQ(validated.out + validated.err, "");
}

// Where the shared MIME database is installed, its type for .smc and .sfc is
// the one the entry names.
TEST_F(InstallTest, TheMimeTypeIsTheSharedDatabasesForSmcAndSfc)
{
    const std::string database = "/usr/share/mime/packages/freedesktop.org.xml";
    if (!fs::exists(database))
        GTEST_SKIP() << "the shared MIME database is not installed (Debian shared-mime-info)";
    const std::string text = ReadText(database);
    const size_t type = text.find("<mime-type type=\"" + SNES_ROM_TYPE + "\"");
    ASSERT_NE(type, std::string::npos);
    const std::string definition = text.substr(type, text.find("</mime-type>", type) - type);
    EXPECT_NE(definition.find("<glob pattern=\"*.smc\"/>"), std::string::npos) << definition;
    EXPECT_NE(definition.find("<glob pattern=\"*.sfc\"/>"), std::string::npos) << definition;
}

TEST_F(InstallTest, TheIconIsA64By64Png)
{
    PngFile icon;
    ASSERT_TRUE(ReadPngFile(In("share/icons/hicolor/64x64/apps/kelp.png").c_str(), &icon));
    EXPECT_EQ(icon.width, 64u);
    EXPECT_EQ(icon.height, 64u);
    EXPECT_EQ(icon.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
}

// The installed kelp's window carries the installed icon: the window
// manager's _NET_WM_ICON holds its 64 x 64 pixels (0xAARRGGBB each).
TEST_F(InstallTest, TheWindowShowsTheInstalledIcon)
{
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (!xvfb_session::OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    PngFile icon;
    ASSERT_TRUE(ReadPngFile(In("share/icons/hicolor/64x64/apps/kelp.png").c_str(), &icon));
    std::string expected = "64, 64";
    for (size_t i = 0; i + 3 < icon.bytes.size(); i += 4) {
        const uint32_t argb = uint32_t{icon.bytes[i + 3]} << 24 | uint32_t{icon.bytes[i]} << 16 |
                              uint32_t{icon.bytes[i + 1]} << 8 | icon.bytes[i + 2];
        expected += ", " + std::to_string(argb);
    }
    xvfb_session::Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start("640x480x24", &why)) << why;
    xvfb_session::Child kelp;
    ASSERT_TRUE(kelp.Start(In("bin/kelp"), {"kelp", DEMO_ROM},
                           {"KELP_VIDEO=sdl", "KELP_SCALE=1", "DISPLAY=" + xvfb.Display()}));
    const std::string window = xvfb.FindVisibleWindow("^Kelp - demo\\.smc$", 20);
    ASSERT_FALSE(window.empty()) << "no window";
    std::string shown = xvfb.Run("xprop -id " + window + " -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON");
    shown = shown.substr(0, shown.find('\n'));
    EXPECT_TRUE(shown == "_NET_WM_ICON=" + expected)
        << "the window's icon is not the installed one: " << shown.substr(0, 80);
}

}  // namespace
