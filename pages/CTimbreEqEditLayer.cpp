// The timbre EQ page: its table's controls, the graph kept in step with the
// program and the drag of its points.
#include "pages/CTimbreEqEditLayer.h"

#include <algorithm>
#include <cmath>

#include "controls/CCustomEqGraph.h"
#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/hfc/CHfcControl.h"
#include "pages/TimbreEqEditTable.h"
#include "shell/CBaseWindow.h"

namespace {

// Timbre insert-effect group: the EQ parameters.
constexpr uint32_t kEqGroup = 4;
constexpr uint32_t kLowFreq = 48;
constexpr uint32_t kLowGain = 49;
constexpr uint32_t kHighFreq = 50;
constexpr uint32_t kHighGain = 51;

// The loop keeps the last match, so the table must ascend. With entries 20, 40 and 80, an f of 50
// gives index 1, and an f of 10 matches nothing and gives 0.
template <int N>
int IndexAtOrBelow(const float (&table)[N], float f)
{
    int index = 0;
    for (int i = 0; i < N; ++i)
        if (f >= table[i])
            index = i;
    return index;
}

}  // namespace

bool CTimbreEqEditLayer::Create(CHfcWindow* window)
{
    return CEditLayerBase::Create(0, 0, kWidth, kHeight, window);
}

bool CTimbreEqEditLayer::OnCreate()
{
    LoadBackground("TimbreEqEdit");
    DrawBackground();
    // The table's graph gets the instrument's sample rate as it is made.
    CreateControlsFromTable(kTimbreEqEditControls);
    for (int& v : m_aiShown)
        v = kUnshown;
    m_iDraggedBand = 0;
    // Differs from the dragged band 0 on purpose, so the first refresh also selects a band in the
    // graph.
    m_iSelectedBand = kUnshown;
    UpdateAllParameters();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

void CTimbreEqEditLayer::UpdateParameter(int index)
{
    CHfcControl* control = GetControl(index);
    if (control != nullptr && control->GetData() == kTimbreEqEditGraphKind)
        UpdateEqGraph(index);
    else
        CEditLayerBase::UpdateParameter(index);
}

void CTimbreEqEditLayer::UpdateEqGraph(int index)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    auto* graph = dynamic_cast<CHfcControl*>(GetCustomControl(index));
    if (accessor == nullptr || m_pProgram == nullptr || graph == nullptr)
        return;
    auto value = [&](uint32_t i) {
        tagVxCommonParamId id{kEqGroup, i, 0};
        ConvertControlInfoId(id);
        return accessor->GetParameter(m_pProgram, id);
    };
    const int values[4] = {value(kHighFreq), value(kHighGain), value(kLowFreq), value(kLowGain)};
    // With all four values unchanged the selection below is skipped too, so the selected band
    // moves only together with a value.
    if (std::equal(values, values + 4, m_aiShown))
        return;
    std::copy(values, values + 4, m_aiShown);
    // The copy holds the high pair first, but the call takes the low pair first, hence indexes 2
    // and 3 before 0 and 1.
    CalcEqCoef(index, values[2], values[3], values[0], values[1]);
    if (m_iDraggedBand != m_iSelectedBand) {
        tagEqGraphMessage select{kEqGraphSelect, m_iDraggedBand, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
        graph->SetPtrValue(&select, true);
        m_iSelectedBand = m_iDraggedBand;
    }
}

void CTimbreEqEditLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* message)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (control == nullptr || message == nullptr || control->GetData() != kTimbreEqEditGraphKind ||
        accessor == nullptr || m_pProgram == nullptr)
        return;
    const auto* m = static_cast<const tagEqGraphMessage*>(message);
    // A Q from an Option drag has no parameter on the instrument.
    if (m->iKind != kEqGraphFrequency)
        return;
    // The message carries the frequency, then the gain in decibels. A gain of 3.4 becomes 6 half
    // decibels and -3.4 becomes -6, where rounding down would give -7.
    const float f = m->afValue[0];
    // Half decibels, toward zero.
    const int gain = static_cast<int>(std::trunc(2.0f * m->afValue[1]));
    // Band 1 is the high shelf; any other number is taken as the low one.
    const bool high = m->iBand == 1;
    const int freq = high ? GetEqHighFreqIndex(f) : GetEqLowFreqIndex(f);
    tagVxCommonParamId gainId{kEqGroup, high ? kHighGain : kLowGain, 0};
    tagVxCommonParamId freqId{kEqGroup, high ? kHighFreq : kLowFreq, 0};
    ConvertControlInfoId(gainId);
    ConvertControlInfoId(freqId);
    // Gain and frequency are both stored before the change message goes out, so the refresh
    // computes the graph from a matching pair.
    accessor->SetParameter(m_pProgram, gainId, gain);
    accessor->SetParameter(m_pProgram, freqId, freq);
    SendParameterChange(gainId, gain);
    SendParameterChange(freqId, freq);
    // Set before the change message, because UpdateEqGraph reads it to choose the band to select.
    m_iDraggedBand = m->iBand;
    UpdateControlMessageWindow(control);
    Modified();
    SendChangeParameterMessage(false);
}

bool CTimbreEqEditLayer::OnMessageWindowShowing(CHfcControl* control)
{
    return control->GetData() != kTimbreEqEditGraphKind;
}

int CTimbreEqEditLayer::GetEqLowFreqIndex(float f)
{
    return IndexAtOrBelow(sm_afEqLowFreq, f);
}

// An index means a frequency only together with the table it was found in, so the low and high
// lookups must not be swapped.
int CTimbreEqEditLayer::GetEqHighFreqIndex(float f)
{
    return IndexAtOrBelow(sm_afEqHighFreq, f);
}
