#pragma once
// Brings a program record of parameter version 1 or 2 up to version 3 in
// place. Every program read from a file passes through here.

#include <cstdint>

class CProgram;

class CParameterConverter {
public:
    CParameterConverter() = default;
    virtual ~CParameterConverter() = default;
    virtual bool Execute() = 0;
};

class CProgramParameterConverter : public CParameterConverter {
public:
    explicit CProgramParameterConverter(CProgram* program) : m_pProgram(program) {}
    ~CProgramParameterConverter() override = default;

    // Both steps; true when the version 2 to 3 step ran. When a PCM wave
    // number was carried over only approximately, the program's name
    // becomes "***P****".
    bool Execute() override;
    // Only for parameter version 1 or below: the PCM wave numbers of
    // oscillator 1 in both timbres; version 2.
    bool Convert1To2();
    // Only for parameter version 2 or below: the long-ribbon bytes move to
    // their place, short-ribbon and category bytes are set; version 3.
    bool Convert2To3();

    bool GetPcmError() const { return m_bPcmError; }
    bool GetConverted() const { return m_bConverted; }

    // Version-2 PCM wave number of a version-1 one, and whether it is only
    // an approximation. Numbers outside 0 to 63 stay and are not marked.
    static int32_t ConvertPcmWave1To2(int32_t number, bool* approximate);

private:
    CProgram* m_pProgram;
    bool m_bPcmError = false;
    bool m_bConverted = false;
};
