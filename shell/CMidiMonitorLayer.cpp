// The MIDI monitor's page: the pending and shown lines, their displays and
// the tick.
#include "shell/CMidiMonitorLayer.h"

#include <cstdio>
#include <cstring>

#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CSemaphoreLock.h"
#include "shell/ToolWindowLayout.h"

namespace {

// Shows the latest incoming and outgoing MIDI messages as hex text in two read-only displays. The
// setters write only pending text; OnTimer copies it to the shown text and updates the displays
// whose line changed. The pending text is shared between the two sides: the tick reads it under
// the monitor's semaphore, but the setters take no lock themselves, so a caller on another thread
// must hold it.
constexpr tagCustomEditTextParam TextParam(const tagToolTextRow& row)
{
    return tagCustomEditTextParam{
        row.iX, row.iY, nullptr, nullptr, row.iChars, kMidiMonitorTextMin, kMidiMonitorTextMax, nullptr, 0, nullptr};
}

// The line shown differs from the pending one: take it.
bool TakeLine(char* shown, const char* pending)
{
    // The comparison ends at the terminator, so old bytes behind it do not count as a change.
    if (std::strncmp(shown, pending, CMidiMonitorLayer::kTextSize) == 0)
        return false;
    std::memcpy(shown, pending, CMidiMonitorLayer::kTextSize);
    return true;
}

}  // namespace

const tagCustomEditTextParam CMidiMonitorLayer::sm_mTextParam[2] = {TextParam(kMidiMonitorLines[0]),
                                                                    TextParam(kMidiMonitorLines[1])};

CMidiMonitorLayer::CMidiMonitorLayer() = default;

CMidiMonitorLayer::~CMidiMonitorLayer()
{
    // The displays leave the layer before they are deleted.
    if (IsCreated())
        Destroy();
    for (CCustomEditText*& display : m_apDisplay) {
        delete display;
        display = nullptr;
    }
}

bool CMidiMonitorLayer::OnCreate()
{
    RegistToWindowManager();
    LoadBackground("MidiMonitor");
    for (int line = 0; line < 2; ++line) {
        // The shared table has null bitmap pointers, so each display gets a copy with the bitmaps
        // filled in.
        tagCustomEditTextParam param = sm_mTextParam[line];
        param.pBmpChar = GetFontLcdCharWhite();
        param.pBmpBack = GetBackground();
        param.pBmpCharSelected = GetFontLcdCharWhiteSelected();
        auto* display = new CCustomEditText;
        // Display only: no listener hears a press or a drag.
        display->SetControlReadOnly(true);
        // A display that cannot be created is dropped, and the page goes on without that line.
        if (!display->Create(&param, line, 0)) {
            delete display;
            continue;
        }
        AddControl(display, false);
        AddCustomControl(display);
        display->Show(false);
        m_apDisplay[line] = display;
    }
    FinishCreate();
    return true;
}

bool CMidiMonitorLayer::OnDestroy()
{
    BeginDestroy();
    // This takes the displays off the layer; the destructor deletes them afterwards.
    for (CCustomEditText*& display : m_apDisplay)
        DeleteControl(display);
    return CBaseLayer::OnDestroy();
}

void CMidiMonitorLayer::OnTimer()
{
    const CSemaphoreLock redraw(g_sGlobal.pSemaphore);
    bool changed[2] = {false, false};
    {
        // Held only for the two copies, so a thread waiting to write pending text does not wait
        // for the drawing too.
        const CSemaphoreLock monitor(g_sGlobal.pMidiMonitorSemaphore);
        changed[0] = TakeLine(m_szShownIn, m_szPendingIn);
        changed[1] = TakeLine(m_szShownOut, m_szPendingOut);
    }
    const char* shown[2] = {m_szShownIn, m_szShownOut};
    for (int line = 0; line < 2; ++line)
        if (changed[line] && m_apDisplay[line] != nullptr)
            m_apDisplay[line]->SetPtrValue(const_cast<char*>(shown[line]), true);
    RedrawOnTick();
}

void CMidiMonitorLayer::SetMidiInMessage(int length, const unsigned char* bytes)
{
    MidiMessageToStr(m_szPendingIn, bytes, length);
}

void CMidiMonitorLayer::SetMidiOutMessage(int length, const unsigned char* bytes)
{
    MidiMessageToStr(m_szPendingOut, bytes, length);
}

void CMidiMonitorLayer::ClearMidiInMessage()
{
    // Only the pending text is emptied; the display follows on the next tick.
    std::memset(m_szPendingIn, 0, sizeof(m_szPendingIn));
}

void CMidiMonitorLayer::ClearMidiOutMessage()
{
    std::memset(m_szPendingOut, 0, sizeof(m_szPendingOut));
}

void CMidiMonitorLayer::MidiMessageToStr(char* text, const unsigned char* bytes, int length)
{
    if (text == nullptr)
        return;
    static const char kHex[] = "0123456789ABCDEF";
    // Null bytes or a negative length give an empty text, and a longer message is cut to
    // kShownBytes. The bytes 90 3C 40 become "90 3C 40 " with the closing space, and the
    // terminator goes to index 9, so the target needs 3 * kShownBytes + 1 characters.
    const int n = bytes == nullptr || length < 0 ? 0 : (length < kShownBytes ? length : kShownBytes);
    for (int i = 0; i < n; ++i) {
        text[3 * i] = kHex[bytes[i] >> 4];
        text[3 * i + 1] = kHex[bytes[i] & 0x0F];
        text[3 * i + 2] = ' ';
    }
    text[3 * n] = '\0';
}
