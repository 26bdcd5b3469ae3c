/*
 * Exercises an image record through creation, locking, pixel replacement, palette changes and
 * destruction, including the ways each can fail. Block lengths are checked indirectly: the tests
 * lock an image and ask how many locks lie on the exact range they expect. Allocation counters
 * show whether a call allocated, freed or left memory alone. Those counters and the error globals
 * are shared between calls, so loops that provoke errors clear ErrorFlags for each case and arm a
 * failing allocation just before the call it should hit.
 */
#include "gfx/display/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/display/error.h"
#include "platform/dpmi.h"
#include "platform/memory.h"
#include "support/test_guards.h"

namespace {

using ImageTest = NoLeftoverAllocations;

// A length of 0 passes without reading anything, so the result means something only when the
// caller gives the block's full length.
bool AllZero(const void* block, size_t length)
{
    auto* bytes = static_cast<const uint8_t*>(block);
    for (size_t i = 0; i < length; ++i)
        if (bytes[i])
            return false;
    return true;
}

// A lock over exactly this range is how the test sees a block's length: the
// image locks B x width x height + 8 bytes from `pixels`.
int LocksOn(const void* start, size_t length)
{
    // The pointer's value is used as the linear address as it stands, with no segment base added.
    return LockCount(reinterpret_cast<LinearAddress>(start), length);
}

// Leaves a dirty freed block of `size` behind, so a record that is not
// cleared is likely to show it.
void DirtyTheHeap(size_t size)
{
    void* block = AllocateMemory(size);
    // The fill must come before the free, and 0xA5 is nonzero, so any byte of it that survives
    // into a new block makes AllZero fail.
    std::memset(block, 0xA5, size);
    FreeMemory(block);
}

TEST_F(ImageTest, EveryDepthGetsItsBytesPerPixelAndIndex)
{
    struct Case {
        int depth;
        size_t bytes;
        int index;
    };
    // Depths 15 and 16 share 2 bytes per pixel but have separate indexes, so the index cannot be
    // worked out from the pixel size.
    const Case cases[] = {{8, 1, 0}, {15, 2, 1}, {16, 2, 2}, {24, 3, 3}, {32, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Image* image = CreateImage(7, 5, c.depth);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 7);
        EXPECT_EQ(image->height, 5);
        EXPECT_EQ(image->depth, c.depth);
        EXPECT_EQ(image->depthIndex, c.index);
        EXPECT_EQ(image->x, 0);
        EXPECT_EQ(image->y, 0);
        EXPECT_EQ(image->flags, c.depth == 8 ? IMAGE_HAS_PALETTE : 0u);
        // At depth 24 this is 3 x 7 x 5 + 8 = 113 bytes.
        size_t block = c.bytes * 7 * 5 + 8;
        ASSERT_NE(image->pixels, nullptr);
        EXPECT_TRUE(AllZero(image->pixels, block));
        LockImage(image);
        EXPECT_EQ(LocksOn(image->pixels, block), 1);
        // The record's own length depends on the palette: only the 8-bit image here has one, so
        // only its lock reaches to the end of Image.
        EXPECT_EQ(LocksOn(image, c.depth == 8 ? sizeof(Image) : IMAGE_RECORD_SIZE), 1);
        UnlockImage(image);
        // A total of 0 shows that unlocking covered the same ranges as locking, for both the
        // record and the pixels.
        EXPECT_EQ(TotalLocks(), 0);
        DestroyImage(image);
    }
}

TEST_F(ImageTest, ScreenSizedImageHasA64008BytePixelBlock)
{
    // 320 x 200 x 1 + 8 = 64008, the size of the coming pixel block, so the allocator may well
    // hand this dirty block back.
    DirtyTheHeap(64008);
    Image* image = CreateImage(320, 200, 8);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(AllZero(image->pixels, 64008));
    LockImage(image);
    EXPECT_EQ(LocksOn(image->pixels, 64008), 1);
    UnlockImage(image);
    DestroyImage(image);
}

TEST_F(ImageTest, EightBitImageStartsWithABlackPalette)
{
    DirtyTheHeap(sizeof(Image));
    // A zero area gives no pixel block at all, not one of 8 bytes, yet the palette still comes
    // with the depth.
    Image* image = CreateImage(0, 0, 8);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(image->pixelsBase, nullptr);
    EXPECT_EQ(image->flags, IMAGE_HAS_PALETTE);
    EXPECT_TRUE(AllZero(image->palette, sizeof image->palette));
    DestroyImage(image);
}

TEST_F(ImageTest, DepthZeroHasNeitherPixelsNorPalette)
{
    // Depth 0 is a valid request for a record alone. The width is stored as given, although no
    // pixels back it.
    Image* image = CreateImage(10, 10, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(image->flags, 0u);
    EXPECT_EQ(image->depth, 0);
    EXPECT_EQ(image->width, 10);
    // Its lock covers the bare record only.
    LockImage(image);
    EXPECT_EQ(LocksOn(image, IMAGE_RECORD_SIZE), 1);
    EXPECT_EQ(TotalLocks(), 1);
    UnlockImage(image);
    EXPECT_EQ(TotalLocks(), 0);
    DestroyImage(image);
}

TEST_F(ImageTest, UnknownDepthIsRefusedAndAllocatesNothing)
{
    for (int depth : {12, 1, 7, 9, 33, 64, -8}) {
        SCOPED_TRACE(depth);
        ErrorFlags = 0;
        // Taken before the call, so an equal count afterwards shows the depth is refused before
        // even the record is allocated.
        long calls = AllocationCalls();
        EXPECT_EQ(CreateImage(320, 200, depth), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_ARGUMENT);
        EXPECT_EQ(std::string(ErrorText), "Invalid depth in CreateImage(320,200," + std::to_string(depth) + ").");
        EXPECT_EQ(AllocationCalls(), calls);
    }
}

// The first allocation is the record, the second the pixel block; a failure
// of either leaves nothing allocated.
TEST_F(ImageTest, AllocationFailuresNameWhatWasMissing)
{
    struct Case {
        long failingCall;
        const char* message;
    };
    const Case cases[] = {
        {1, "Not enough memory for new Image()."},
        {2, "Not enough memory for Image data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ErrorFlags = 0;
        // Call 2 lets the record succeed and fails the pixel block, so CreateImage must give the
        // record back for the live count to return to its start.
        FailAllocationAt(c.failingCall);
        EXPECT_EQ(CreateImage(16, 16, 16), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
        EXPECT_STREQ(ErrorText, c.message);
        EXPECT_EQ(LiveAllocations(), liveBefore);
    }
}

// Sizes no block can hold fail as a missing pixel block, never as a small
// block that drawing would overrun.
TEST_F(ImageTest, SizesNoBlockCanHoldFailAsMissingMemory)
{
    struct Case {
        int width, height;
    };
    // Two negative sides are the subtle case: -2 x -2 is 4 pixels, and 4 x 4 + 8 = 24 bytes could
    // easily be allocated. Checking only the product would let it through.
    const Case cases[] = {{-1, 10}, {10, -1}, {-2, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ErrorFlags = 0;
        EXPECT_EQ(CreateImage(c.width, c.height, 32), nullptr);
        EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
        EXPECT_STREQ(ErrorText, "Not enough memory for Image data.");
    }
}

TEST_F(ImageTest, ForeignPixelsAreShownButNeverFreed)
{
    Image* image = CreateImage(4, 4, 8);
    ASSERT_NE(image, nullptr);
    // A marked entry, read back after the pixels have been replaced twice, shows that SetImageData
    // leaves the palette alone.
    image->palette[5] = {1, 2, 3, 0};
    auto* first = static_cast<uint8_t*>(AllocateMemory(64));
    auto* second = static_cast<uint8_t*>(AllocateMemory(64));
    // Counted while the record, its own pixel block and both buffers are live, so the later checks
    // can be read as the number of blocks freed since.
    long withBoth = LiveAllocations();

    SetImageData(image, first, 8, 8, 8);  // frees the image's own block
    EXPECT_EQ(LiveAllocations(), withBoth - 1);
    SetImageData(image, second, 4, 8, 16);  // `first` is the caller's: kept
    EXPECT_EQ(LiveAllocations(), withBoth - 1);
    EXPECT_EQ(image->pixels, second);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(image->depth, 16);
    EXPECT_EQ(image->depthIndex, 2);
    // The palette flag stays although the depth is now 16: it tells what the record holds, not
    // what the depth calls for.
    EXPECT_EQ(image->flags, IMAGE_FOREIGN_PIXELS | IMAGE_HAS_PALETTE);
    EXPECT_EQ(image->palette[5].red, 3);

    DestroyImage(image);
    // One block went with the first SetImageData and the record goes now. Had a foreign buffer
    // been freed too, the difference would be 3.
    EXPECT_EQ(LiveAllocations(), withBoth - 2);
    first[63] = second[63] = 1;  // both still the caller's to use
    FreeMemory(first);
    FreeMemory(second);
}

TEST_F(ImageTest, SetImageDataTakesAnyDepthAsGiven)
{
    Image* image = CreateImage(0, 0, 0);
    ASSERT_NE(image, nullptr);
    uint8_t pixels[16] = {};
    // CreateImage refuses depth 12, but here it is stored without an error and gets index 0. The
    // pixels may live on the stack because the image never frees foreign ones.
    SetImageData(image, pixels, 2, 2, 12);
    EXPECT_EQ(image->depth, 12);
    EXPECT_EQ(image->depthIndex, 0);
    EXPECT_EQ(ErrorFlags, 0u);
    DestroyImage(image);
}

TEST_F(ImageTest, AddingAPaletteKeepsTheImageAndHandsBackTheRecord)
{
    Image* image = CreateImage(3, 2, 24);
    ASSERT_NE(image, nullptr);
    image->x = 11;
    image->y = -4;
    // Kept to show that only the record is resized; the pixel block must stay at the same address.
    uint8_t* pixels = image->pixels;
    // The call takes the pointer's address because resizing may move the record. Any other copy of
    // the old pointer may be stale afterwards.
    ASSERT_EQ(AddImagePalette(&image), 0);
    EXPECT_EQ(image->flags, IMAGE_HAS_PALETTE);
    EXPECT_EQ(image->x, 11);
    EXPECT_EQ(image->y, -4);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->depth, 24);
    EXPECT_EQ(image->pixels, pixels);
    image->palette[255] = {9, 8, 7, 0};  // the whole tail is the image's now
    LockImage(image);
    EXPECT_EQ(LocksOn(image, sizeof(Image)), 1);
    UnlockImage(image);

    ASSERT_EQ(RemoveImagePalette(&image), 0);
    EXPECT_EQ(image->flags, 0u);
    EXPECT_EQ(image->pixels, pixels);
    EXPECT_EQ(image->x, 11);
    LockImage(image);
    // Back to the bare record's length: after the palette is removed, a lock must not reach into
    // the tail that was given up.
    EXPECT_EQ(LocksOn(image, IMAGE_RECORD_SIZE), 1);
    UnlockImage(image);
    DestroyImage(image);
}

TEST_F(ImageTest, PaletteOperationsWithNothingToDoLeaveTheRecordWhereItIs)
{
    Image* withPalette = CreateImage(2, 2, 8);
    Image* without = CreateImage(2, 2, 15);
    ASSERT_NE(withPalette, nullptr);
    ASSERT_NE(without, nullptr);
    // Copied first, because the calls below can write a new address into the variables they are
    // given.
    Image* before[] = {withPalette, without};
    long calls = AllocationCalls();
    EXPECT_EQ(AddImagePalette(&withPalette), 0);
    EXPECT_EQ(RemoveImagePalette(&without), 0);
    EXPECT_EQ(withPalette, before[0]);
    EXPECT_EQ(without, before[1]);
    EXPECT_EQ(AllocationCalls(), calls);
    EXPECT_EQ(withPalette->flags, IMAGE_HAS_PALETTE);
    EXPECT_EQ(without->flags, 0u);
    DestroyImage(withPalette);
    DestroyImage(without);
}

TEST_F(ImageTest, FailedPaletteOperationsLeaveTheImageAsItWas)
{
    struct Case {
        int depth;
        int (*operation)(Image**);
        const char* message;
    };
    // Depth 32 starts without a palette and depth 8 with one, so each operation has real work to
    // do and reaches the allocator.
    const Case cases[] = {
        {32, AddImagePalette, "Could not resize Image for a palette."},
        {8, RemoveImagePalette, "Could not free the Image palette."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ErrorFlags = 0;
        Image* image = CreateImage(2, 2, c.depth);
        ASSERT_NE(image, nullptr);
        Image* record = image;
        uint32_t flags = image->flags;
        // Armed only after CreateImage, whose own allocations would otherwise use up the failure.
        // The next allocation is then the palette operation's resize.
        FailAllocationAt(1);
        EXPECT_EQ(c.operation(&image), -1);
        // On failure the caller's pointer must still name the old record, which is what lets
        // DestroyImage release it below.
        EXPECT_EQ(image, record);
        EXPECT_EQ(image->flags, flags);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(ErrorFlags, ERROR_MEMORY);
        EXPECT_STREQ(ErrorText, c.message);
        DestroyImage(image);
    }
}

TEST_F(ImageTest, DepthIndexOfEveryDepth)
{
    struct Case {
        int depth;
        int index;
    };
    // Depths outside the table's first five give 0, the same as depth 8, so an index of 0 does not
    // prove an 8-bit image.
    const Case cases[] = {{8, 0}, {15, 1}, {16, 2}, {24, 3}, {32, 4}, {0, 0}, {12, 0}, {-1, 0}};
    for (const Case& c : cases) {
        // The stored depthIndex stays 0 here, so a nonzero result can only have been worked out
        // from depth.
        Image image{};
        image.depth = c.depth;
        EXPECT_EQ(ImageDepthIndex(&image), c.index) << "depth " << c.depth;
    }
}

}  // namespace
