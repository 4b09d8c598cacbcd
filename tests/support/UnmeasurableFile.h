// A file whose length cannot be had: the move to its end fails, or the
// position cannot be looked up there or at all, as on a file system or a
// device that will not say. Counts what is asked of it as CCountingFile.
#pragma once

#include <cstdint>

#include "tests/support/CountingFile.h"

class CUnmeasurableFile : public CCountingFile {
public:
    enum class EFault { None, MoveToEnd, PositionAtEnd, Position };
    explicit CUnmeasurableFile(EFault fault) : m_eFault(fault) {}

    bool SetPos(int64_t offset, int32_t origin) override
    {
        if (m_eFault == EFault::MoveToEnd && origin == kPosEnd)
            return false;
        const bool moved = CCountingFile::SetPos(offset, origin);
        if (moved)
            m_bAtEnd = origin == kPosEnd;
        return moved;
    }
    bool GetPos(int64_t* position) override
    {
        if (m_eFault == EFault::Position || (m_eFault == EFault::PositionAtEnd && m_bAtEnd))
            return false;
        return CCountingFile::GetPos(position);
    }
    using CHfcFile::GetPos;

private:
    EFault m_eFault;
    bool m_bAtEnd = false;
};
