// The bound list: its cell painting.
#include "controls/CCustomList.h"

void CCustomList::DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int, int width, int height)
{
    PaintItem(ctx, item, width, height, false);
}
