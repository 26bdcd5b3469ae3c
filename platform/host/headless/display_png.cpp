#include "platform/host/headless/display_png.h"

int WriteDisplayPng(const char*)
{
    return -1;
}
