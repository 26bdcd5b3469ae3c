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
    EXPECT_NE(keys["Categories"].find("Graphics;"), std::string::npos);
    EXPECT_NE(keys["Categories"].find("Development;"), std::string::npos);
    EXPECT_EQ(keys["MimeType"], SNES_ROM_TYPE + ";");
    if (!xvfb_session::OnPath("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian desktop-file-utils)";
    const ProgramRun validated = RunProgram({"desktop-file-validate", entry});
    EXPECT_EQ(validated.status, 0) << validated.out << validated.err;
    EXPECT_EQ(validated.out.find("error"), std::string::npos) << validated.out;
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

}  // namespace
