// The list control bound to a page (the CC map of the global settings): the
// widget's own record and behaviour, cells painted without icons. The page
// handles the list's events itself.
#pragma once
#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlList.h"

class CCustomList : public CHfcCtrlList, public CCustomControl {
public:
    int GetControlType() override { return kCustomTypeList; }

    // One cell: the fills, the drop frame, the font choice and the caption
    // cut to whole characters; no icon, no grid lines.
    using CHfcCtrlList::DrawCell;
    void DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int index, int width, int height) override;
};
