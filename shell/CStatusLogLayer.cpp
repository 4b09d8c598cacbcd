// The status log's page: nine lines read from the log and the LED's fade.
#include "shell/CStatusLogLayer.h"

#include <algorithm>

#include "framework/hfc/CEfResourceManager.h"
#include "framework/services/CLogManager.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CSemaphoreLock.h"

namespace {

constexpr tagCustomStaticTextParam LineParam(int i)
{
    return tagCustomStaticTextParam{kStatusLogFirstLine.iX,
                                    kStatusLogFirstLine.iY + i * kStatusLogLineSpacing,
                                    kStatusLogFirstLine.iChars,
                                    nullptr,
                                    nullptr,
                                    nullptr};
}

constexpr char kLedStrip[] = "LedStepRed";

}  // namespace

const tagCustomStaticTextParam CStatusLogLayer::sm_amTextParam[kLineCount] = {
    LineParam(0), LineParam(1), LineParam(2), LineParam(3), LineParam(4),
    LineParam(5), LineParam(6), LineParam(7), LineParam(8),
};

const tagHfcCtrlLedParam CStatusLogLayer::sm_mLedParam = {
    kStatusLogLed.iX,     kStatusLogLed.iY, 0, 0, nullptr, nullptr, kStatusLogLed.iBackX, kStatusLogLed.iBackY, 0,
    kStatusLogLed.iFrames};

CStatusLogLayer::CStatusLogLayer() = default;

CStatusLogLayer::~CStatusLogLayer()
{
    // The controls leave the layer before they are deleted.
    if (IsCreated())
        Destroy();
    for (CCustomStaticText*& line : m_apLine) {
        delete line;
        line = nullptr;
    }
    delete m_pLed;
    m_pLed = nullptr;
}

bool CStatusLogLayer::OnCreate()
{
    RegistToWindowManager();
    LoadBackground("StatusLog");
    for (int i = 0; i < kLineCount; ++i) {
        tagCustomStaticTextParam param = sm_amTextParam[i];
        param.pBmpChar = GetFontLcdCharWhite();
        param.pBmpBack = GetBackground();
        auto* line = new CCustomStaticText;
        if (!line->Create(&param, i, 0)) {
            delete line;
            continue;
        }
        AddControl(line, false);
        AddCustomControl(line);
        line->Show(false);
        m_apLine[i] = line;
    }
    tagHfcCtrlLedParam led = sm_mLedParam;
    led.pBmpStrip = GetBitmap(kLedStrip);
    led.pBmpBack = GetBackground();
    m_pLed = new CCustomAnalogLed;
    if (m_pLed->Create(&led, kLineCount, 0)) {
        m_pLed->SetIntValue(0, false);
        AddControl(m_pLed, false);
        AddCustomControl(m_pLed);
        m_pLed->Show(false);
    } else {
        delete m_pLed;
        m_pLed = nullptr;
    }
    UpdateLog();
    FinishCreate();
    return true;
}

bool CStatusLogLayer::OnDestroy()
{
    BeginDestroy();
    for (CCustomStaticText*& line : m_apLine)
        DeleteControl(line);
    DeleteControl(m_pLed);
    return CBaseLayer::OnDestroy();
}

void CStatusLogLayer::UpdateLog()
{
    CLogManager* log = g_sGlobal.pLogManager;
    int filled = 0;
    char text[kReadSize];
    for (int n = kLineCount - 1; n >= 0; --n) {
        if (log == nullptr || !log->GetLog(text, kReadSize, n))
            continue;
        if (m_apLine[filled] != nullptr)
            m_apLine[filled]->SetPtrValue(text, true);
        ++filled;
    }
    // Lines below the newest one stay empty.
    for (int i = filled; i < kLineCount; ++i)
        if (m_apLine[i] != nullptr)
            m_apLine[i]->SetPtrValue(const_cast<char*>(""), true);
    if (m_pLed != nullptr)
        m_pLed->SetIntValue(kStatusLogLed.iFrames - 1, true);
}

void CStatusLogLayer::OnTimer()
{
    const CSemaphoreLock redraw(g_sGlobal.pSemaphore);
    ++m_iTicks;
    if (m_pLed != nullptr && m_pLed->GetIntValue() > 0)
        m_pLed->SetIntValue(m_pLed->GetIntValue() - 1, true);
    RedrawOnTick();
}

void CStatusLogLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    if (message.id == kWmLogLineAdded)
        UpdateLog();
}
