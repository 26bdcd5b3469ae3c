#include "editor/extensions/extension_loader.h"

void LoadExtensions()
{
}

void FreeExtensions()
{
}
