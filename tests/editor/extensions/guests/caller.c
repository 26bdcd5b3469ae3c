/* Calls kelp's services as a list of commands in the scratch buffer says,
   so that a test can call each one with any arguments, good or bad. The
   list is read when draw runs: command k calls the service of import slot
   `service` with `args` and keeps its result in `result`; an argument
   RESULT_OF + j stands for the result of command j. Service 0 ends the
   list. draw is the format's only handler. */
#include "kelpext.h"

ExtensionImports import;

enum { COMMANDS = 32, ARGUMENTS = 12, RESULT_OF = 0x7E570000 };

typedef struct Command {
    int service;
    int args[ARGUMENTS];
    int result;
} Command;

typedef int (*Service)(int, int, int, int, int, int, int, int, int, int, int, int);

static void Draw(void)
{
    Command* commands = (Command*)import.scratchBuffer;
    void** slots = (void**)&import;
    for (int k = 0; k < COMMANDS && commands[k].service; k++) {
        int a[ARGUMENTS];
        for (int i = 0; i < ARGUMENTS; i++) {
            int j = commands[k].args[i] - RESULT_OF;
            a[i] = j >= 0 && j < k ? commands[j].result : commands[k].args[i];
        }
        Service service = (Service)slots[commands[k].service];
        commands[k].result = service(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    }
}

static void Init(void) {}

ExtensionExport export = {Init, {.draw = Draw, .name = "CALLER"}};
