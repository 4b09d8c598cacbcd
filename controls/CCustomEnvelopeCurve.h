// The bound envelope curve of the timbre synth page: one per envelope, whose
// points the page sets from Attack, Decay, Sustain and Release and whose
// drags it writes back.
#pragma once
#include "controls/CCustomWidgetGraph.h"
#include "controls/CHfcCtrlEnvelopeCurve.h"

class CCustomEnvelopeCurve
    : public CCustomWidgetGraph<CHfcCtrlEnvelopeCurve, tagHfcCtrlEnvelopeCurveParam, kCustomTypeEnvelopeCurve> {};
