/* Seed for the fuzzer: an object plinker refuses. A call into another
   section leaves a PC-relative relocation, a weak symbol stays undefined. */
struct Imports { void* slots[24]; } import;

__attribute__((section(".text$far"), noinline)) int Far(int x) { return x * 7; }
__attribute__((weak)) int weakTable[4] = {5};
int* const weakPointer = &weakTable[1];

static void Init(void) { import.slots[0] = (void*)(long)Far(weakTable[2]); }

struct { void (*init)(void); void* format[25]; } export = {Init, {0}};
