// Faults in extension code, in-process: each one ends that extension alone.
// Its slot empties (or gets back the format it held), the view leaves it for
// "1BPP", the fault is said on standard error and kept for a message box,
// the ROM is as it was and the other extensions go on.
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <string>
#include <vector>

#include "editor/extensions/extension_build.h"

namespace {

// What the faults extension's draw does, by the ROM's first byte.
enum FaultCase { DRAW = 0, NULL_WRITE, WILD_JUMP, ENDLESS_LOOP, INVALID_INSTRUCTION, DIVIDE_BY_ZERO, HALT,
                 WRITE_HELP_TEXT, FAR_CALL_THROUGH_REGISTER, CLEAR_INTERRUPTS, PORT_IN, PORT_OUT, READ_MSR,
                 WRITE_MSR, READ_CR0, LOAD_GDT, WRITE_PAST_SCREEN, PROCESSOR_VENDOR };

class ExtensionFaultsTest : public ExtensionTest {
protected:
    // faults.ext into slot 6 and the 4BPP extension into slot 7.
    void LoadBoth(const std::vector<std::string>& faultFlags = {})
    {
        Install(BuildGuest("faults", faultFlags), "faults.ext");
        Install(BuildGuest("snes4bpp"), "snes4bpp.ext");
        Load(folder / "faults.ext", 6, 0);
        ASSERT_NE(Load(folder / "snes4bpp.ext", 7, 1), nullptr);
    }

    // The 4BPP extension still draws the ROM as the built-in 4BPP does.
    void ExpectSecondExtensionWorks()
    {
        ASSERT_NE(FormatTable[7].draw, nullptr);
        std::vector<uint8_t> guest(SCRATCH_BUFFER_SIZE);
        FormatTable[7].draw();
        guest = ScreenPixels();
        ClearScreenPixels();
        CurrentFormat = 3;
        FormatTable[3].draw();
        EXPECT_EQ(guest, ScreenPixels());
    }
};

TEST_F(ExtensionFaultsTest, EachFaultEndsTheExtensionAndNothingElse)
{
    struct Case {
        FaultCase fault;
        std::string message;
    };
    const Case cases[] = {
        {NULL_WRITE, "faults.ext: access outside its memory."},
        // The screen ends on a page boundary: its first byte past faults.
        {WRITE_PAST_SCREEN, "faults.ext: access outside its memory."},
        {WILD_JUMP, "faults.ext: access outside its memory."},
        {WRITE_HELP_TEXT, "faults.ext: access outside its memory."},
        {INVALID_INSTRUCTION, "faults.ext: invalid instruction."},
        {DIVIDE_BY_ZERO, "faults.ext: processor exception."},
        {HALT, "faults.ext: stopped without returning."},
        {ENDLESS_LOOP, "faults.ext: ran longer than 2 seconds."},
        // The emulator aborts on it: its host ends, and the second
        // extension runs on in its own.
        {FAR_CALL_THROUGH_REGISTER, "faults.ext: " + FarCallThroughRegisterFault() + "."},
        // Privileged instructions fault in both engines: the emulator runs
        // the guest in ring 3, as the processor does.
        {CLEAR_INTERRUPTS, "faults.ext: processor exception."},
        {PORT_IN, "faults.ext: processor exception."},
        {PORT_OUT, "faults.ext: processor exception."},
        {READ_MSR, "faults.ext: processor exception."},
        {WRITE_MSR, "faults.ext: processor exception."},
        {READ_CR0, "faults.ext: processor exception."},
        {LOAD_GDT, "faults.ext: processor exception."},
    };
    for (const Case& c : cases) {
        Bytes rom = RandomBytes(0x10000, 7);
        rom[0] = static_cast<uint8_t>(c.fault);
        SetRom(rom);
        LoadBoth();
        ASSERT_NE(FormatTable[6].draw, nullptr);
        CurrentFormat = 6;
        testing::internal::CaptureStderr();
        FormatTable[6].draw();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(FormatTable[6].draw, nullptr) << c.message;
        EXPECT_EQ(CurrentFormat, 1) << c.message;
        EXPECT_EQ(said, "Extension Error: " + c.message + "\n");
        EXPECT_EQ(Faults(), std::vector<std::string>{c.message});
        EXPECT_EQ(Rom(), rom) << c.message;
        ExpectSecondExtensionWorks();
        FreeExtensions();
        FormatTable[6] = FormatTable[7] = TileFormat{};
    }
}

#if defined(__x86_64__) || defined(__i386__)
// cpuid is no privileged instruction: under both engines it answers as the
// processor does.
TEST_F(ExtensionFaultsTest, CpuidAnswersAsTheProcessorDoes)
{
    Bytes rom = RandomBytes(0x10000, 23);
    rom[0] = PROCESSOR_VENDOR;
    SetRom(rom);
    LoadBoth();
    FormatTable[6].draw();
    ASSERT_NE(FormatTable[6].draw, nullptr) << Faults().front();
    unsigned int a = 0, vendor[3] = {};
    __cpuid(0, a, vendor[0], vendor[2], vendor[1]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(RomData + 1), 12),
              std::string(reinterpret_cast<const char*>(vendor), 12));
}
#endif

// Without a fault the same extension draws, and a format key of an emptied
// slot does nothing: the record is empty for the view.
TEST_F(ExtensionFaultsTest, AnEndedSlotIsEmptyForTheView)
{
    LoadBoth();
    FormatTable[6].draw();
    EXPECT_EQ(ScreenPixel(7, 7), 5);
    RomData[0] = NULL_WRITE;
    const TileFormat& held = FormatTable[6];
    held.draw();
    // A caller that held on to the record calls on safely: nothing happens.
    EXPECT_EQ(held.getWidth(), 0);
    held.setColumns(3);
    held.pick(1, 1, EditTile);
    held.store(EditTile);
    EXPECT_EQ(held.draw, nullptr);
    EXPECT_EQ(held.helpPages, nullptr);
    for (auto handler : held.keyHandlers)
        EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(Faults().size(), 1u);
}

// A handler the format left empty ends the extension when the editor calls
// it; the tile a failed pick was given is left as it was.
TEST_F(ExtensionFaultsTest, AMissingHandlerIsTheExtensionsFault)
{
    LoadBoth();
    std::memset(EditTile, 9, sizeof EditTile);
    FormatTable[6].pick(10, 10, EditTile);
    for (uint8_t pixel : EditTile)
        ASSERT_EQ(pixel, 9);
    EXPECT_EQ(FormatTable[6].draw, nullptr);
    EXPECT_EQ(Faults(), std::vector<std::string>{"faults.ext: access outside its memory."});
}

// A fault in init: nothing of the extension stays, its slot is as it was,
// and the next extension still loads.
TEST_F(ExtensionFaultsTest, AFaultInInitLoadsNothing)
{
    Install(BuildGuest("faults", {"-DFAULT_IN_INIT"}), "faults.ext");
    Install(BuildGuest("snes4bpp"), "snes4bpp.ext");
    WriteBytes(folder / "extlist.txt", {'f', 'a', 'u', 'l', 't', 's', '.', 'e', 'x', 't', ' ',
                                        's', 'n', 'e', 's', '4', 'b', 'p', 'p', '.', 'e', 'x', 't'});
    testing::internal::CaptureStderr();
    LoadExtensions();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Extension Error: faults.ext: access outside its memory.\n");
    EXPECT_EQ(ExtensionImages[0], nullptr);
    EXPECT_EQ(FormatTable[6].draw, nullptr);
    EXPECT_NE(ExtensionImages[1], nullptr);
    ExpectSecondExtensionWorks();
}

// An extension loaded over a built-in format gives it back when it fails.
TEST_F(ExtensionFaultsTest, ABuiltInSlotGetsItsFormatBack)
{
    Install(BuildGuest("faults"), "faults.ext");
    const TileFormat builtin = FormatTable[3];
    ASSERT_NE(Load(folder / "faults.ext", 3), nullptr);
    EXPECT_STREQ(FormatTable[3].name, "FAULTS");
    CurrentFormat = 3;
    RomData[0] = INVALID_INSTRUCTION;
    FormatTable[3].draw();
    EXPECT_EQ(FormatTable[3].draw, builtin.draw);
    EXPECT_STREQ(FormatTable[3].name, "4BPP");
    EXPECT_EQ(CurrentFormat, 1);
    EXPECT_EQ(Faults().size(), 1u);
}

// A failure that ends a host, the emulator's own abort among them, ends
// only that host each time: an extension loaded after it runs in a host of
// its own, and the second extension goes on.
TEST_F(ExtensionFaultsTest, EveryFailureEndsOnlyItsHost)
{
    Bytes rom = RandomBytes(0x10000, 11);
    rom[0] = FAR_CALL_THROUGH_REGISTER;
    SetRom(rom);
    LoadBoth();
    for (int round = 0; round < 3; ++round) {
        testing::internal::CaptureStderr();
        FormatTable[6].draw();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(FormatTable[6].draw, nullptr) << "round " << round;
        ExpectSecondExtensionWorks();
        ASSERT_NE(Load(folder / "faults.ext", 6, 2 + round), nullptr) << "round " << round;
    }
    EXPECT_EQ(Faults(), std::vector<std::string>(3, "faults.ext: " + FarCallThroughRegisterFault() + "."));
    EXPECT_EQ(Rom(), rom);
}

}  // namespace
