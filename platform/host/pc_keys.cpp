/*
 * Finds the key code for a key's name or for a typed character by searching two constant tables in
 * order. A name is looked up among the named keys first; a one-character name then goes through
 * the character lookup, which can also be called on its own. The code written means something only
 * when the lookup returns true.
 */
#include "platform/host/pc_keys.h"

#include <cctype>

namespace {

struct NamedKey {
    std::string_view name;
    uint8_t code;
};

constexpr NamedKey KEY_NAMES[] = {
    {"Esc", PC_KEY_ESC},         {"Enter", PC_KEY_ENTER},       {"Backspace", PC_KEY_BACKSPACE},
    {"Tab", PC_KEY_TAB},         {"Space", PC_KEY_SPACE},       {"LShift", PC_KEY_LEFT_SHIFT},
    {"RShift", PC_KEY_RIGHT_SHIFT}, {"LCtrl", PC_KEY_LEFT_CTRL}, {"RCtrl", PC_KEY_RIGHT_CTRL},
    {"LAlt", PC_KEY_LEFT_ALT},   {"RAlt", PC_KEY_RIGHT_ALT},    {"Up", PC_KEY_UP},
    {"Down", PC_KEY_DOWN},       {"Left", PC_KEY_LEFT},         {"Right", PC_KEY_RIGHT},
    {"PageUp", PC_KEY_PAGE_UP},  {"PageDown", PC_KEY_PAGE_DOWN}, {"Home", PC_KEY_HOME},
    {"End", PC_KEY_END},         {"Insert", PC_KEY_INSERT},     {"Delete", PC_KEY_DELETE},
    {"F1", PC_KEY_F1},           {"F2", PC_KEY_F2},             {"F3", PC_KEY_F3},
    {"F4", PC_KEY_F4},           {"F5", PC_KEY_F5},             {"F6", PC_KEY_F6},
    {"F7", PC_KEY_F7},           {"F8", PC_KEY_F8},             {"F9", PC_KEY_F9},
    {"F10", PC_KEY_F10},         {"F11", PC_KEY_F11},           {"F12", PC_KEY_F12},
};

// A run of the US layout: the keys from `first` on (their codes run in
// order) type these characters, without and with Shift.
struct LayoutRow {
    std::string_view plain;
    std::string_view shifted;
    // The key for position i in either string is first + i, so both strings must be equally long
    // and follow the order of the codes.
    PcKey first;
};

constexpr LayoutRow US_LAYOUT[] = {
    {"`", "~", PC_KEY_GRAVE},
    {"1234567890-=", "!@#$%^&*()_+", PC_KEY_1},
    {"qwertyuiop[]", "QWERTYUIOP{}", PC_KEY_Q},
    {"asdfghjkl;'", "ASDFGHJKL:\"", PC_KEY_A},
    {"\\", "|", PC_KEY_BACKSLASH},
    {"zxcvbnm,./", "ZXCVBNM<>?", PC_KEY_Z},
    {" ", " ", PC_KEY_SPACE},
    {"\t", "\t", PC_KEY_TAB},
};

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts keep characters above 127 from reaching tolower as negative values, which would be
    // undefined behaviour.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool FindKeyByName(std::string_view name, uint8_t* code)
{
    for (const NamedKey& key : KEY_NAMES) {
        if (SameName(name, key.name)) {
            *code = key.code;
            return true;
        }
    }
    // A single letter, digit or punctuation character names the key that
    // types it unshifted.
    bool shifted = false;
    // Space and tab go by their names in the table only. Lowering the case lets A name the key
    // that types a, while ! is found only with Shift and so names no key.
    if (name.size() == 1 && name[0] != ' ' && name[0] != '\t' &&
        FindKeyForCharacter(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))), code,
                            &shifted))
        return !shifted;
    return false;
}

bool FindKeyForCharacter(char c, uint8_t* code, bool* shifted)
{
    for (const LayoutRow& row : US_LAYOUT) {
        // For %, the plain string has no match and the shifted one has it at 4 in the digit row:
        // 0x02 + 4 = 0x06, with Shift. A character in both strings, such as space, counts as
        // unshifted.
        size_t plain = row.plain.find(c);
        size_t upper = row.shifted.find(c);
        if (plain == std::string_view::npos && upper == std::string_view::npos)
            continue;
        *shifted = plain == std::string_view::npos;
        *code = static_cast<uint8_t>(row.first + (*shifted ? upper : plain));
        return true;
    }
    return false;
}
