// An i386 COFF relocatable object, held whole in memory as plinker reads it.
// Layouts of the file, all little-endian:
//
//   file header      20 bytes  f_magic(0) f_nscns(2) f_timdat(4) f_symptr(8)
//                              f_nsyms(12) f_opthdr(16) f_flags(18)
//   optional header  f_opthdr bytes, skipped
//   section headers  40 bytes each: s_name(0, 8 bytes) s_paddr(8) s_vaddr(12)
//                    s_size(16) s_scnptr(20) s_relptr(24) s_lnnoptr(28)
//                    s_nreloc(32) s_nlnno(34) s_flags(36)
//   relocation       10 bytes: r_vaddr(0) r_symndx(4) r_type(8)
//   symbol           18 bytes: name(0, 8 bytes, or 4 zero bytes and a string
//                    table offset) n_value(8) n_scnum(12) n_type(14)
//                    n_sclass(16) n_numaux(17)
//   string table     after the symbols: a 32-bit length that counts itself,
//                    then zero-terminated names; offsets count from its start
//
// Reading checks every offset, size and index against the file, so nothing
// that works on a CoffObject can reach outside its blocks. Implemented in
// coff_read.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint16_t COFF_I386_MAGIC = 0x14C;
constexpr size_t COFF_FILE_HEADER_SIZE = 20;
constexpr size_t COFF_SECTION_HEADER_SIZE = 40;
constexpr size_t COFF_RELOCATION_SIZE = 10;
constexpr size_t COFF_SYMBOL_SIZE = 18;
constexpr size_t COFF_NAME_SIZE = 8;

// An extension runs in a 32-bit guest and is small. Objects past these are
// refused as invalid before anything is allocated for them: an input file
// larger than COFF_MOST_INPUT_BYTES (not read through to its end), sections
// that add up to more than COFF_MOST_IMAGE_BYTES, more than
// COFF_MOST_RELOCATIONS relocations in all. Without them one section header
// could ask for 4 GiB of zeros, and sections that share one relocation
// table could make a small object claim gigabytes.
constexpr uint64_t COFF_MOST_INPUT_BYTES = uint64_t{64} << 20;
constexpr uint64_t COFF_MOST_IMAGE_BYTES = uint64_t{16} << 20;
constexpr uint64_t COFF_MOST_RELOCATIONS = uint64_t{4} << 20;

// The i386 PC-relative 32-bit relocation; every other type is taken as a
// 32-bit absolute address.
constexpr uint16_t COFF_RELOC_PC_RELATIVE_32 = 20;
// Storage class of static symbols; a static symbol of value 0 names its section.
constexpr uint8_t COFF_CLASS_STATIC = 3;

struct CoffFileHeader {
    uint16_t f_magic;
    uint16_t f_nscns;   // number of sections
    uint32_t f_timdat;
    uint32_t f_symptr;  // file offset of the symbol table
    uint32_t f_nsyms;   // symbol table entries, auxiliary entries included
    uint16_t f_opthdr;  // size of the optional header after this one
    uint16_t f_flags;
};

struct CoffSectionHeader {
    char s_name[COFF_NAME_SIZE];
    uint32_t s_paddr;
    uint32_t s_vaddr;   // where the object's own addresses place the section
    uint32_t s_size;
    uint32_t s_scnptr;  // file offset of the contents; 0 for uninitialised data
    uint32_t s_relptr;  // file offset of the relocations
    uint32_t s_lnnoptr;
    uint16_t s_nreloc;
    uint16_t s_nlnno;
    uint32_t s_flags;
};

struct CoffRelocation {
    uint32_t r_vaddr;   // address of the relocated word, in the section's addresses
    uint32_t r_symndx;  // symbol table index
    uint16_t r_type;
};

struct CoffSymbol {
    char n_name[COFF_NAME_SIZE + 1];  // the 8 bytes as read, and a zero that ends a full-length name
    uint32_t n_value;
    int16_t n_scnum;  // 1-based section; 0 undefined, negative absolute or debugging
    uint16_t n_type;
    uint8_t n_sclass;
    uint8_t n_numaux;  // auxiliary entries that follow
};

struct CoffSection {
    CoffSectionHeader header;
    CoffRelocation* relocations;  // s_nreloc entries
    uint8_t* contents;            // s_size bytes; zeros for uninitialised data
    // Where the section's contents start in the extension image: the sum of
    // the sizes of the sections before it.
    uint32_t imageOffset;
};

struct CoffObject {
    CoffFileHeader header;
    CoffSection* sections;  // f_nscns records
    CoffSymbol* symbols;    // f_nsyms entries, auxiliary entries as read
    // The string table as its length says (at least 4 bytes), its first four
    // bytes zero so that name offsets index it directly, and one zero byte
    // more so that the last name always ends.
    char* strings;
    uint32_t stringsSize;
    // PE-style objects (all section addresses 0, as the platform's compiler
    // writes them) keep only the addend in a relocated word, not the value
    // of the symbol it refers to.
    bool peStyle;
};

enum CoffReadResult {
    COFF_READ_OK,
    COFF_READ_INVALID,    // not an i386 COFF object, or damaged
    COFF_READ_NO_MEMORY,
};

// Reads the object at `path`, or ends the program with status 1 after
// "%s: Can't find file.\n" (cannot be opened or read), "%s: Invalid COFF
// object.\n" (a file that is no object, or one past the limits above) or an
// out-of-memory message on the error output.
CoffObject* ReadCoffObject(const char* path);

// Builds a CoffObject from the `size` bytes of an object file. On success
// stores the object in `*object`; on failure stores null and leaves nothing
// allocated. Rejected as invalid: a file shorter than its header, a wrong
// magic, any block that runs past the end of the file, a section number
// above f_nscns, a relocation whose symbol index is past the table or whose
// word is not wholly inside its section, a name offset past the string
// table, and an image or a relocation count past the limits above.
CoffReadResult ParseCoffObject(const uint8_t* data, size_t size, CoffObject** object);

// Releases the string table, the symbols, each section's relocations and
// contents, the section array and the record. Ignores null.
void FreeCoffObject(CoffObject* object);

// The symbol's name, from the entry or from the string table.
const char* CoffSymbolName(const CoffObject* object, const CoffSymbol& symbol);

// Whether the symbol names a section: in PE-style objects a relocation against
// any other symbol adds the symbol's value.
bool IsCoffSectionSymbol(const CoffSymbol& symbol);
