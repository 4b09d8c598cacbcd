// The character display: its text buffer and glyph drawing.
#include "framework/hfc/CHfcCtrlCharStaticText.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/HfcUtility.h"

const tagHfcCtrlCharStaticTextParam CHfcCtrlCharStaticText::sm_mDefaultParam = {0, 0, 0, 0, nullptr, nullptr,
                                                                                0, 0, 1, 1, 0,       0};

CHfcCtrlCharStaticText::CHfcCtrlCharStaticText() : m_sParam(sm_mDefaultParam) {}

CHfcCtrlCharStaticText::~CHfcCtrlCharStaticText()
{
    if (m_bCreated)
        CHfcCtrlCharStaticText::Destroy();
}

bool CHfcCtrlCharStaticText::Create(const tagHfcCtrlCharStaticTextParam* param, int id, int data)
{
    // Dropped before any check, so after a failed Create there is no text buffer, and SetPtrValue
    // does nothing.
    m_pText.reset();
    try {
        // The throws stay inside this function: the handler below prints the message and turns it
        // into a false result.
        if (param == nullptr)
            throw "pParam is invalid.";
        if (param->pBmpChar == nullptr)
            throw "m_pBmpChar is invalid.";
        if (param->iColumns < 1)
            throw "m_iColumns is smaller than 0.";
        if (param->iLines < 1)
            throw "m_iLines is smaller than 0.";
        // Widened before multiplying, so the product is not formed in 32-bit int arithmetic on
        // 64-bit builds.
        const size_t size = static_cast<size_t>(param->iLines) * static_cast<size_t>(param->iColumns);
        m_pText.reset(new (std::nothrow) char[size]);
        if (m_pText == nullptr)
            throw "Failed to allocate memory for text buffer.";
        std::memset(m_pText.get(), 0, size);
        // The record is taken over only after the checks and the allocation succeeded.
        m_sParam = *param;
        if (m_sParam.iAdvance == 0)
            m_sParam.iAdvance = m_sParam.pBmpChar->GetWidth();
        // The font is a vertical strip of 128 equally high glyphs: a bitmap 1280 high gives 10 per
        // character.
        if (m_sParam.iCharHeight == 0)
            m_sParam.iCharHeight = m_sParam.pBmpChar->GetHeight() / 128;
        // An advance of 8 and 16 columns give a width of 128. An explicit size changes the
        // rectangle only, not the spacing of the cells.
        const int width = m_sParam.iWidth != 0 ? m_sParam.iWidth : m_sParam.iAdvance * m_sParam.iColumns;
        const int height = m_sParam.iHeight != 0 ? m_sParam.iHeight : m_sParam.iCharHeight * m_sParam.iLines;
        CreateBase(m_sParam.iX, m_sParam.iY, width, height, id, data);
        return true;
    } catch (const char* error) {
        HfcDebugPrintf("%s", error);
        m_pText.reset();
        return false;
    }
}

void CHfcCtrlCharStaticText::Destroy()
{
    m_pText.reset();
    m_sParam = sm_mDefaultParam;
    CHfcControl::Destroy();
}

void CHfcCtrlCharStaticText::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    CHfcBmp* font = m_sParam.pBmpChar;
    if (m_pText == nullptr || font == nullptr)
        return;
    const int advance = m_sParam.iAdvance, height = m_sParam.iCharHeight;
    for (int line = 0; line < m_sParam.iLines; ++line) {
        for (int column = 0; column < m_sParam.iColumns; ++column) {
            // Plain char may be signed; without the cast a byte of 128 or more could turn
            // negative, pass the test below and address rows above the bitmap.
            const int code =
                static_cast<unsigned char>(m_pText[static_cast<size_t>(line * m_sParam.iColumns + column)]);
            if (code >= 128)
                continue;
            ctx->CopyBmp(m_sRect.left + column * advance, m_sRect.top + line * height, advance, height, font, 0,
                         code * height);
        }
    }
}

void CHfcCtrlCharStaticText::SetPtrValue(void* text, bool dirty)
{
    if (m_pText == nullptr)
        return;
    const char* source = text != nullptr ? static_cast<const char*>(text) : "";
    const size_t columns = static_cast<size_t>(m_sParam.iColumns);
    // Reads at most one line's width, so longer text is cut and a source that fills the columns
    // needs no terminator. No terminator is stored either; Draw goes by cell counts.
    const size_t n = strnlen(source, columns);
    std::memcpy(m_pText.get(), source, n);
    // Clears what a longer earlier text left: with 8 columns, "VOL" copies 3 bytes and zeroes 5.
    // Null text zeroes all 8.
    std::memset(m_pText.get() + n, 0, columns - n);
    if (dirty)
        SetDirty(true);
}
