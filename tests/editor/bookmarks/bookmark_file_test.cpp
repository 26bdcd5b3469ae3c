// The bookmark file's lines: what is a bookmark and what is not, and that a
// file read and written back keeps every line it had.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "editor/bookmarks/bookmark_file.h"
#include "support/program_run.h"

namespace {

TEST(BookmarkFileTest, ALineIsABookmarkOnlyWhenEveryFieldIsSound)
{
    struct Case {
        const char* line;
        bool read;
        Bookmark bookmark;
    };
    const Case cases[] = {
        {"01A000 H:8 COL:16 PAL:0 4BPP", true, {0x1A000, 8, 16, 0, "4BPP"}},
        {"1a000\tH:16  COL:1 PAL:240 GBA 4BPP  \r", true, {0x1A000, 16, 1, 240, "GBA 4BPP"}},
        {"  7FFFFFFF H:1 COL:1 PAL:16 x", true, {0x7FFFFFFF, 1, 1, 16, "x"}},
        {"80000000 H:8 COL:16 PAL:0 4BPP", false, {}},  // past what an offset holds
        {"01A000 H:0 COL:16 PAL:0 4BPP", false, {}},
        {"01A000 H:17 COL:16 PAL:0 4BPP", false, {}},
        {"01A000 H:8 COL:17 PAL:0 4BPP", false, {}},
        {"01A000 H:8 COL:16 PAL:8 4BPP", false, {}},  // not a step of the rotation
        {"01A000 H:8 COL:16 PAL:256 4BPP", false, {}},
        {"01A000 H:8 COL:16 PAL:0", false, {}},   // no format
        {"01A000 H:8 COL:16 PAL:0 ", false, {}},
        {"01A000 H:8 COL:16PAL:0 4BPP", false, {}},
        {"01A000 H:8 PAL:0 COL:16 4BPP", false, {}},
        {"01G000 H:8 COL:16 PAL:0 4BPP", false, {}},
        {"01A000 H:a COL:16 PAL:0 4BPP", false, {}},
        {"01A000 H:8 COL:16 PAL:0 4B\x01PP", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Bookmark read;
        EXPECT_EQ(ReadBookmarkLine(c.line, &read), c.read) << c.line;
        if (c.read) {
            EXPECT_TRUE(read == c.bookmark) << c.line;
        }
    }
    const std::string longName(65, 'N');
    Bookmark read;
    EXPECT_FALSE(ReadBookmarkLine("0 H:8 COL:16 PAL:0 " + longName, &read));
    EXPECT_TRUE(ReadBookmarkLine("0 H:8 COL:16 PAL:0 " + longName.substr(1), &read));
    const Bookmark bookmark{0x123, 12, 3, 48, "SNES 3BPP"};
    EXPECT_EQ(BookmarkLineText(bookmark), "000123 H:12 COL:3 PAL:48 SNES 3BPP");
    EXPECT_TRUE(ReadBookmarkLine(BookmarkLineText(bookmark), &read) && read == bookmark);
}

// Notes and bad lines stay where they were, byte for byte, around the
// bookmarks that change.
TEST(BookmarkFileTest, EveryLineSurvivesARewrite)
{
    ScratchFolder folder;
    const std::string path = folder / "rom.smc.kelp-bookmarks";
    const std::string text = "# notes\r\n000010 H:8 COL:16 PAL:0 1BPP\r\n\nnot one\n000020 H:8 COL:16 PAL:0 2BPP";
    WriteBytes(path, {text.begin(), text.end()});
    BookmarkFile file;
    ASSERT_EQ(ReadBookmarkFile(path, &file), 0);
    EXPECT_EQ(file.badLines, 1);
    ASSERT_EQ(BookmarksOf(file).size(), 2u);
    EXPECT_TRUE(RemoveBookmark(&file, 1));
    EXPECT_FALSE(RemoveBookmark(&file, 1));
    EXPECT_TRUE(AddBookmark(&file, {0x30, 8, 16, 0, "4BPP"}));
    EXPECT_FALSE(AddBookmark(&file, {0x10, 8, 16, 0, "1BPP"}));
    ASSERT_EQ(WriteBookmarkFile(path, file), 0);
    EXPECT_EQ(ReadText(path), "# notes\r\n000010 H:8 COL:16 PAL:0 1BPP\r\n\nnot one\n000030 H:8 COL:16 PAL:0 4BPP\n");
}

TEST(BookmarkFileTest, AFileOverTheLimitOrAFolderIsNotRead)
{
    ScratchFolder folder;
    BookmarkFile file;
    EXPECT_EQ(ReadBookmarkFile(folder / "none", &file), 0) << "no file is an empty list";
    EXPECT_TRUE(file.lines.empty());
    EXPECT_EQ(ReadBookmarkFile(folder.Path().string(), &file), EISDIR);
    const std::string big(BOOKMARK_FILE_LIMIT + 1, '#');
    WriteBytes(folder / "big", {big.begin(), big.end()});
    EXPECT_EQ(ReadBookmarkFile(folder / "big", &file), EFBIG);
    EXPECT_TRUE(file.lines.empty());
}

// A FIFO in the bookmarks' place, with nothing writing to it, is refused at
// once, not waited on for a writer that never comes.
TEST(BookmarkFileTest, AFifoIsRefusedWithoutWaiting)
{
    ScratchFolder folder;
    const std::string fifo = folder / "game.sfc.kelp-bookmarks";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    BookmarkFile file;
    EXPECT_EQ(ReadBookmarkFile(fifo, &file), EINVAL);
    EXPECT_TRUE(file.lines.empty());
}

}  // namespace
