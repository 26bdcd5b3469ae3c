/*
 * DrawPointer moves the cursor image to the mouse, then chooses the way to draw it by comparing
 * depths.
 */
#include "editor/view/pointer.h"

#include "gfx/display/draw.h"
#include "gfx/display/image.h"
#include "gfx/input/mouse.h"

void DrawPointer()
{
    Image* cursor = MouseCursor;
    if (!cursor)
        return;
    cursor->x = MouseX;
    cursor->y = MouseY;
    if (cursor->depth == 8 && Screen->depth != 8)
        DrawImage(Screen, cursor, MouseX, MouseY, 0);
    else
        PutImageKey(Screen, cursor->pixels, MouseX, MouseY, cursor->width, cursor->height, 0);
}
