// A draw context over its own bitmap: a layer's back buffer or a drag image.
// Bitmap copies into it are exact 16-bit fixed-point blending loops.
#pragma once
#include "framework/hfc/CHfcDrawContext.h"

// Lets drawing code use a bitmap as a draw target: the base context's copy calls are overridden to
// work on the bitmap held here, and CopyToContext passes the result on to another context. One
// constructor takes a size and the other an existing bitmap, with m_bOwnsBmp kept beside the
// pointer to record ownership.
class CHfcOffscreenContext : public CHfcDrawContext {
public:
    CHfcOffscreenContext(int width, int height);
    explicit CHfcOffscreenContext(CHfcBmp* bitmap);
    ~CHfcOffscreenContext() override;

    using CHfcDrawContext::CopyBmp;
    using CHfcDrawContext::CopyBmpAlpha;
    // Overriding a name hides the base's other overloads of it, so the using-declarations above
    // keep those callable on this type.
    void CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY) override;
    void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int srcX, int srcY) override;
    void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY) override;
    virtual void MoveRect(tagHfcRect* rect, int dx, int dy);
    virtual void CopyToContext(CHfcDrawContext* dst);
    virtual void CopyToContext(CHfcDrawContext* dst, int x, int y, int w, int h, int srcX, int srcY);

    bool Resize(int width, int height);
    void CharTextOut(tagHfcCharTextParam* param, int x, int y, const char* text, int length);
    void CharTextOutAlpha(tagHfcCharTextParam* param, int x, int y, const char* text, int length, float alpha);
    void CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY);

    CHfcBmp* GetBmp() const { return m_pBmp; }
    int GetWidth() const;
    int GetHeight() const;

private:
    CHfcBmp* m_pBmp;
    bool m_bOwnsBmp;
};
