// The bound LFO wave graph of the timbre synth page: one per LFO, set from
// the LFO's wave, sync and frequency.
#pragma once
#include "controls/CCustomWidgetGraph.h"
#include "controls/CHfcCtrlLfoGraph.h"

class CCustomLfoGraph : public CCustomWidgetGraph<CHfcCtrlLfoGraph, tagHfcCtrlLfoGraphParam, kCustomTypeLfoGraph> {};
