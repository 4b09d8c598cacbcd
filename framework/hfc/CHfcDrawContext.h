// Drawing into a target bitmap. A context built on a window's port draws
// into the window's composed image and composites bitmap copies over it with
// their alpha, as the window system does; the offscreen context
// (CHfcOffscreenContext) replaces the copies with exact blending loops.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/hfc/HfcRect.h"

class CHfcBmp;

// A monospace bitmap font: the glyph of code c is the band at y = c * height.
struct tagHfcCharTextParam {
    CHfcBmp* pBmp;
    int iAdvance;
    int iHeight;
};

// A proportional bitmap font laid out the same way.
struct tagHfcBmpFontInfo {
    CHfcBmp* pBmp;
    int aiDrawWidth[128];
    int aiAdvance[128];
    int iHeight;
    int iReserved;
};

int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text);

class CHfcDrawContext {
public:
    // No port: vector drawing does nothing; bitmap copies use the portless
    // forms, which need a target and therefore do nothing either.
    CHfcDrawContext();
    // A window's port: its composed image. `flush` shows what was drawn.
    explicit CHfcDrawContext(CHfcBmp* port, std::function<void()> flush = {});
    CHfcDrawContext(const CHfcDrawContext&) = delete;
    CHfcDrawContext& operator=(const CHfcDrawContext&) = delete;
    virtual ~CHfcDrawContext();

    virtual void MoveTo(float x, float y);
    virtual void MoveTo(int x, int y);
    virtual void LineTo(float x, float y);
    virtual void LineTo(int x, int y);
    virtual void ClearRect(float x, float y, float w, float h);
    virtual void ClearRect(int x, int y, int w, int h);
    virtual void ClearRect(tagHfcRect* rect);
    virtual void FillRect(float x, float y, float w, float h);
    virtual void FillRect(int x, int y, int w, int h);
    virtual void FillRect(tagHfcRect* rect);
    virtual void FrameRect(float x, float y, float w, float h);
    virtual void FrameRect(int x, int y, int w, int h);
    virtual void FrameRect(tagHfcRect* rect);
    virtual void FillCircle(float cx, float cy, float r);
    virtual void FrameCircle(float cx, float cy, float r);
    virtual void FillArc(float cx, float cy, float r, float start, float end, bool clockwise);
    virtual void FillArc(float cx, float cy, float r, float start, float sweep);
    virtual void FrameArc(float cx, float cy, float r, float start, float end, bool clockwise);
    virtual void FrameArc(float cx, float cy, float r, float start, float sweep);
    virtual void ClearArc(float cx, float cy, float r, float start, float end, bool clockwise);
    virtual void ClearArc(float cx, float cy, float r, float start, float sweep);
    virtual void CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY);
    virtual void CopyBmp(tagHfcRect* dst, CHfcBmp* src, int srcX, int srcY);
    virtual void CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int srcX, int srcY);
    virtual void CopyBmpAlpha(tagHfcRect* dst, CHfcBmp* src, float alpha, int srcX, int srcY);
    virtual void CopyBmpMax(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY);
    virtual void Scroll(tagHfcRect* rect, int dx, int dy);
    virtual void SetAlpha(float alpha);
    virtual void MacCopyBmpHIView(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY);
    virtual void MacCopyBmpAlphaHIView(int x, int y, int w, int h, CHfcBmp* src, float alpha, int srcX, int srcY);

    void Flush();
    void SetBrushColor(unsigned int colour);
    void SetPenColor(unsigned int colour);
    void SetPenWidth(float width);
    void SetFont(const char* name, float size);
    void SetFontSize(float size);
    void SetFontCharacterSpacing(float spacing);
    void DrawText(float x, float y, const char* text, unsigned long length);
    void DrawBmpText(int x, int y, const char* text, int length, CHfcBmp* font, int charWidth, int charHeight);
    void DrawBmpTextProportional(int x, int y, const char* text, int maxWidth, tagHfcBmpFontInfo* font,
                                 unsigned int colour);
    void SetSmoothingMode(int mode);

    unsigned int GetBrushColor() const { return m_uBrushColor; }
    unsigned int GetPenColor() const { return m_uPenColor; }
    float GetPenWidth() const { return m_fPenWidth; }
    CHfcBmp* GetPort() const { return m_pPort; }

    // The clipping rule shared by every bitmap copy: first against the source,
    // then (when `dst` is given) against the destination. False when nothing
    // remains to be copied.
    static bool ClipCopy(int& x, int& y, int& w, int& h, int& srcX, int& srcY, const CHfcBmp* src, const CHfcBmp* dst);

protected:
    bool HasPort() const;

    CHfcBmp* m_pPort;
    std::function<void()> m_fnFlush;
    unsigned int m_uBrushColor;
    unsigned int m_uPenColor;
    float m_fPenWidth;
    float m_fAlpha;
    float m_fCurX;
    float m_fCurY;
    std::string m_sFontName;
    float m_fFontSize;
    float m_fFontSpacing;
};
