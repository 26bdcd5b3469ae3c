#include "platform/host/headless/input_script.h"

int OpenInputScript(char*, int)
{
    return 0;
}

void CloseInputScript() {}

void RunInputScript() {}
