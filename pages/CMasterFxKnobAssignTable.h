#pragma once
// The parameters of one master effect that the long ribbon may control, for
// the effect's type as the program holds it when the table is made: the
// assignment field of the master-effect page and the ribbon texts of the
// program page read it. The assignment value 31 stands for no assignment;
// control index 0 is that "Assign Off", control index i (1 to the count) is
// the i-th assignable parameter.
//
// A snapshot: made, read and dropped within one edit or one refresh.
//
// Threads: main thread only.
#include <cstdint>

class CProgram;

class CMasterFxKnobAssignTable {
public:
    // The assignment value of "no parameter".
    static constexpr int32_t kAssignOff = 31;
    // Parameters of every effect type, and so the most entries.
    static constexpr int32_t kMaxEntries = 20;
    // What the fields show for no assignment, the quotes included.
    static constexpr const char* kAssignOffText = "\"Assign Off\"";
    // What they show for an assignment no parameter answers to.
    static constexpr const char* kNoParameterText = "(null)";

    // Effect 0 or 1; an empty list without a program or accessor.
    CMasterFxKnobAssignTable(CProgram* program, unsigned int effect);

    int32_t GetCount() const { return m_iCount; }
    int32_t GetEffectType() const { return m_iEffectType; }
    // Entry i (0 to count - 1), -1 outside.
    int32_t GetEntry(int32_t i) const;
    // -1 outside 0 .. count; 31 for 0; else the parameter of entry i - 1.
    int32_t IndexControlToParameter(int32_t index) const;
    // 0 for 31 or an empty list; else the control index of the last entry
    // equal to the parameter, 0 when none is.
    int32_t IndexParameterToControl(int32_t parameter) const;
    // Below 20: the parameter's name when it is assignable, else "Assign
    // Off"; 31: "Assign Off"; anything else "(null)".
    const char* GetParameterNameByParameterIndex(int32_t parameter) const;
    const char* GetParameterNameByControlIndex(int32_t index) const;

private:
    CProgram* m_pProgram;
    unsigned int m_uEffect;
    int32_t m_iEffectType = 0;
    int32_t m_iCount = 0;
    int32_t m_aiEntries[kMaxEntries + 1] = {};
};
