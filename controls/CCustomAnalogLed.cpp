// The bound multi-frame LED.
#include "controls/CCustomAnalogLed.h"

void CCustomAnalogLed::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, GetParam().pBmpBack, GetParam().iBackX, GetParam().iBackY);
}
