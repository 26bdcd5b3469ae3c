// Mednafen states: the scene out of either SNES module's variables.
//
// The default module ("snes") keeps the whole console in section "DATA",
// variable "OmniCat", a blob of little-endian fields at their C sizes:
//   0 "BST1", version 4     197132 VRAM (64 KiB)     262668 OAM (544)
//   263212 CGRAM (512)      263724 the cartridge's RAM, of the cartridge's size
//   P = blob length - 20568 the PPU block (18607 bytes, then the DSP's 1961),
//                           which moves with the cartridge RAM; P is at
//                           least 278483, where it stands with none
// and the PPU block keeps the registers decoded, as the table below reads
// them back into register bytes.
//
// The snes_faust module keeps section "PPU" as variables of their own names:
// VRAM (uint16[32768]), OAM and OAMHI (512 and 32 bytes), CGRAM
// (uint16[256]), the register bytes INIDisp, OBSEL, BGMode, M7SEL,
// ScreenMode (SETINI), MSEnable, SSEnable, BGSC[4], BGNBA[2], and the words
// BGHOFS[4], BGVOFS[4] (10 bits), M7Matrix[4], M7Center[2], M7HOFS, M7VOFS
// (13 bits, already signed). Words are in the state's byte order.
#include <cstring>
#include <utility>

#include "editor/savestates/mednafen_sections.h"
#include "editor/scenes/scene_readers.h"
#include "extformat/little_endian.h"

namespace {

// --- the default module's blob ---

constexpr char OMNICAT_MAGIC[4] = {'B', 'S', 'T', '1'};
constexpr uint32_t OMNICAT_VERSION = 4;
constexpr uint64_t OMNICAT_VRAM_AT = 197132;
constexpr uint64_t OMNICAT_OAM_AT = 262668;
constexpr uint64_t OMNICAT_CGRAM_AT = 263212;
constexpr uint64_t PPU_WITHOUT_CART_RAM = 278483;
constexpr uint64_t PPU_FROM_BLOB_END = 20568;
constexpr uint64_t PPU_BLOCK_SIZE = 18607;

// The registers' fields, as offsets from the PPU block; the part read is
// from PPU_FIELDS_AT to PPU_FIELDS_END.
constexpr uint64_t PPU_FIELDS_AT = 10284;
constexpr uint64_t PPU_FIELDS_END = 10453;
enum PpuField : uint64_t {
    DISPLAY_DISABLED = 10284,
    BRIGHTNESS = 10285,
    OAM_BASESIZE = 10286,
    OAM_NAMESELECT = 10287,
    OAM_TDADDR = 10288,  // a byte address, 16 bits
    BG_TILESIZE = 10297,  // 4 bytes
    BG3_PRIORITY = 10301,
    BG_MODE = 10302,
    BG_SCADDR = 10310,  // 4 byte addresses of 16 bits
    BG_SCSIZE = 10318,  // 4 bytes
    BG_TDADDR = 10322,  // 4 byte addresses of 16 bits
    M7_HOFS = 10331,
    M7_VOFS = 10333,
    BG_HOFS = 10335,  // 4 words
    BG_VOFS = 10343,  // 4 words
    MODE7_REPEAT = 10356,
    MODE7_VFLIP = 10357,
    MODE7_HFLIP = 10358,
    M7_MATRIX = 10360,  // a, b, c, d, x, y: 6 words
    BG_ENABLED = 10409,  // 5 bytes: BG1-4, OBJ
    BGSUB_ENABLED = 10414,
    MODE7_EXTBG = 10446,
    PSEUDO_HIRES = 10447,
    OVERSCAN = 10448,
    OAM_INTERLACE = 10451,
    INTERLACE = 10452,
};

struct PpuFields {
    uint8_t bytes[PPU_FIELDS_END - PPU_FIELDS_AT];
    uint8_t Byte(uint64_t field) const { return bytes[field - PPU_FIELDS_AT]; }
    uint16_t Word(uint64_t field) const { return ReadLittle16(bytes + (field - PPU_FIELDS_AT)); }
};

// The fields kept as C++ bools and small counts hold nothing else in a
// genuine state: anything more means the block is not where P says.
bool Plausible(const PpuFields& ppu)
{
    const uint64_t flags[] = {DISPLAY_DISABLED, BG3_PRIORITY,  MODE7_VFLIP,  MODE7_HFLIP,   MODE7_EXTBG,
                              PSEUDO_HIRES,     OVERSCAN,      OAM_INTERLACE, INTERLACE};
    for (uint64_t field : flags)
        if (ppu.Byte(field) > 1)
            return false;
    for (int i = 0; i < 5; ++i)
        if (ppu.Byte(BG_ENABLED + i) > 1 || ppu.Byte(BGSUB_ENABLED + i) > 1)
            return false;
    for (int i = 0; i < 4; ++i)
        if (ppu.Byte(BG_TILESIZE + i) > 1 || ppu.Byte(BG_SCSIZE + i) > 3)
            return false;
    return ppu.Byte(BRIGHTNESS) <= 15 && ppu.Byte(OAM_BASESIZE) <= 7 && ppu.Byte(OAM_NAMESELECT) <= 3 &&
           ppu.Byte(BG_MODE) <= 7 && ppu.Byte(MODE7_REPEAT) <= 3;
}

uint8_t EnabledBits(const PpuFields& ppu, uint64_t field)
{
    uint8_t bits = 0;
    for (int i = 0; i < 5; ++i)
        bits |= static_cast<uint8_t>(ppu.Byte(field + i) << i);
    return bits;
}

// The decoded fields back into the bytes and words the program wrote.
void TakeRegisters(const PpuFields& ppu, SceneState* scene)
{
    scene->inidisp = static_cast<uint8_t>(ppu.Byte(DISPLAY_DISABLED) << 7 | ppu.Byte(BRIGHTNESS));
    scene->obsel = static_cast<uint8_t>(ppu.Byte(OAM_BASESIZE) << 5 | ppu.Byte(OAM_NAMESELECT) << 3 |
                                        ppu.Word(OAM_TDADDR) >> 14);
    uint8_t bgmode = static_cast<uint8_t>(ppu.Byte(BG_MODE) | ppu.Byte(BG3_PRIORITY) << 3);
    for (int i = 0; i < 4; ++i) {
        bgmode = static_cast<uint8_t>(bgmode | ppu.Byte(BG_TILESIZE + i) << (4 + i));
        scene->bgsc[i] = static_cast<uint8_t>(ppu.Word(BG_SCADDR + 2 * i) >> 9 | ppu.Byte(BG_SCSIZE + i));
        scene->bghofs[i] = ppu.Word(BG_HOFS + 2 * i) & 0x3FF;
        scene->bgvofs[i] = ppu.Word(BG_VOFS + 2 * i) & 0x3FF;
    }
    scene->bgmode = bgmode;
    for (int i = 0; i < 2; ++i)
        scene->bgnba[i] = static_cast<uint8_t>((ppu.Word(BG_TDADDR + 4 * i) >> 13 & 0xF) |
                                               (ppu.Word(BG_TDADDR + 4 * i + 2) >> 13 & 0xF) << 4);
    scene->m7sel = static_cast<uint8_t>(ppu.Byte(MODE7_REPEAT) << 6 | ppu.Byte(MODE7_VFLIP) << 1 |
                                        ppu.Byte(MODE7_HFLIP));
    scene->m7a = static_cast<int16_t>(ppu.Word(M7_MATRIX));
    scene->m7b = static_cast<int16_t>(ppu.Word(M7_MATRIX + 2));
    scene->m7c = static_cast<int16_t>(ppu.Word(M7_MATRIX + 4));
    scene->m7d = static_cast<int16_t>(ppu.Word(M7_MATRIX + 6));
    scene->m7x = Signed13(ppu.Word(M7_MATRIX + 8));
    scene->m7y = Signed13(ppu.Word(M7_MATRIX + 10));
    scene->m7hofs = Signed13(ppu.Word(M7_HOFS));
    scene->m7vofs = Signed13(ppu.Word(M7_VOFS));
    scene->tm = EnabledBits(ppu, BG_ENABLED);
    scene->ts = EnabledBits(ppu, BGSUB_ENABLED);
    scene->setini = static_cast<uint8_t>(ppu.Byte(MODE7_EXTBG) << 6 | ppu.Byte(PSEUDO_HIRES) << 3 |
                                         ppu.Byte(OVERSCAN) << 2 | ppu.Byte(OAM_INTERLACE) << 1 |
                                         ppu.Byte(INTERLACE));
}

bool ReadOmniCat(StateInput& input, uint32_t length, SceneState* scene)
{
    const uint64_t start = input.Position();
    uint8_t opening[8];
    if (length < PPU_WITHOUT_CART_RAM + PPU_FROM_BLOB_END || !input.Read(opening, sizeof opening) ||
        std::memcmp(opening, OMNICAT_MAGIC, sizeof OMNICAT_MAGIC) != 0 || ReadLittle32(opening + 4) != OMNICAT_VERSION)
        return false;
    const uint64_t ppuAt = length - PPU_FROM_BLOB_END;
    static_assert(PPU_FIELDS_END <= PPU_BLOCK_SIZE);
    PpuFields ppu;
    const auto skipTo = [&](uint64_t at) { return input.Skip(start + at - input.Position()); };
    if (!skipTo(OMNICAT_VRAM_AT) || !input.Read(scene->vram, sizeof scene->vram) || !skipTo(OMNICAT_OAM_AT) ||
        !input.Read(scene->oam, sizeof scene->oam) || !skipTo(OMNICAT_CGRAM_AT) ||
        !input.Read(scene->cgram, sizeof scene->cgram) || !skipTo(ppuAt + PPU_FIELDS_AT) ||
        !input.Read(ppu.bytes, sizeof ppu.bytes) || !Plausible(ppu))
        return false;
    TakeRegisters(ppu, scene);
    return true;
}

// --- snes_faust's variables ---

struct FaustRead {
    SceneState* scene;
    uint32_t found = 0;  // a bit a FAUST_VARIABLES entry
    uint8_t m7[16] = {};      // M7Matrix[4], M7Center[2], M7HOFS, M7VOFS as read
    uint8_t scroll[16] = {};  // BGHOFS[4], BGVOFS[4]
};

// One variable of the module's PPU section: its name, its size, and the
// bytes of each of its numbers (1 for bytes, whose order needs no turning).
struct FaustSlot {
    const char* name;
    uint32_t size;
    int unit;  // bytes a number
};
constexpr FaustSlot FAUST_VARIABLES[] = {
    {"VRAM", SCENE_VRAM_SIZE, 2},  {"OAM", SCENE_OAM_LOW_SIZE, 1}, {"OAMHI", SCENE_OAM_SIZE - SCENE_OAM_LOW_SIZE, 1},
    {"CGRAM", SCENE_CGRAM_SIZE, 2}, {"INIDisp", 1, 1},             {"OBSEL", 1, 1},
    {"BGMode", 1, 1},               {"M7SEL", 1, 1},               {"ScreenMode", 1, 1},
    {"MSEnable", 1, 1},             {"SSEnable", 1, 1},            {"BGSC", 4, 1},
    {"BGNBA", 2, 1},                {"BGHOFS", 8, 2},              {"BGVOFS", 8, 2},
    {"M7Matrix", 8, 2},             {"M7Center", 4, 2},            {"M7HOFS", 2, 2},
    {"M7VOFS", 2, 2},
};
constexpr int FAUST_COUNT = sizeof FAUST_VARIABLES / sizeof FAUST_VARIABLES[0];
constexpr uint32_t FAUST_ALL = (1u << FAUST_COUNT) - 1;

// Where variable `index` of FAUST_VARIABLES is kept while it is read.
uint8_t* FaustTarget(FaustRead& read, int index)
{
    SceneState& s = *read.scene;
    uint8_t* targets[FAUST_COUNT] = {
        s.vram, s.oam, s.oam + SCENE_OAM_LOW_SIZE, s.cgram, &s.inidisp, &s.obsel, &s.bgmode, &s.m7sel, &s.setini,
        &s.tm, &s.ts, s.bgsc, s.bgnba, read.scroll, read.scroll + 8, read.m7, read.m7 + 8, read.m7 + 12,
        read.m7 + 14,
    };
    return targets[index];
}

// The words read, in little-endian order, into the record's numbers.
void TakeFaustWords(const FaustRead& read, SceneState* scene)
{
    for (int i = 0; i < 4; ++i) {
        scene->bghofs[i] = ReadLittle16(read.scroll + 2 * i) & 0x3FF;
        scene->bgvofs[i] = ReadLittle16(read.scroll + 8 + 2 * i) & 0x3FF;
    }
    const auto word = [&](int i) { return ReadLittle16(read.m7 + 2 * i); };
    scene->m7a = static_cast<int16_t>(word(0));
    scene->m7b = static_cast<int16_t>(word(1));
    scene->m7c = static_cast<int16_t>(word(2));
    scene->m7d = static_cast<int16_t>(word(3));
    scene->m7x = Signed13(word(4));
    scene->m7y = Signed13(word(5));
    scene->m7hofs = Signed13(word(6));
    scene->m7vofs = Signed13(word(7));
    scene->m7sel &= 0xC3;
    scene->tm &= 0x1F;
    scene->ts &= 0x1F;
}

MednafenVisit ReadFaustVariable(FaustRead& read, StateInput& input, const MednafenVariable& variable)
{
    for (int i = 0; i < FAUST_COUNT; ++i) {
        const FaustSlot& slot = FAUST_VARIABLES[i];
        if (std::strcmp(variable.name, slot.name) != 0)
            continue;
        uint8_t* into = FaustTarget(read, i);
        if (variable.length != slot.size || (read.found & 1u << i) || !input.Read(into, slot.size))
            return MEDNAFEN_REFUSED;
        if (variable.bigEndian && slot.unit == 2) {
            for (uint32_t at = 0; at < slot.size; at += 2)
                std::swap(into[at], into[at + 1]);
        }
        read.found |= 1u << i;
        return read.found == FAUST_ALL ? MEDNAFEN_DONE : MEDNAFEN_GO_ON;
    }
    return MEDNAFEN_GO_ON;
}

MednafenVisit VisitSceneVariable(void* context, StateInput& input, const MednafenVariable& variable)
{
    auto& read = *static_cast<FaustRead*>(context);
    if (std::strcmp(variable.section, "DATA") == 0) {
        if (std::strcmp(variable.name, "OmniCat") != 0)
            return MEDNAFEN_GO_ON;
        return ReadOmniCat(input, variable.length, read.scene) ? MEDNAFEN_DONE : MEDNAFEN_REFUSED;
    }
    return ReadFaustVariable(read, input, variable);
}

constexpr const char* SCENE_SECTIONS[] = {"DATA", "PPU"};

}  // namespace

bool ReadMednafenScene(StateInput& input, SceneState* scene)
{
    FaustRead read{.scene = scene};
    if (!WalkMednafenState(input, SCENE_SECTIONS, 2, VisitSceneVariable, &read))
        return false;
    if (read.found == FAUST_ALL)
        TakeFaustWords(read, scene);
    return true;
}
