// The status log's page: the log's newest lines in nine rows, each line
// whole, and the LED's fade.
#include "shell/CStatusLogLayer.h"

#include <algorithm>

#include "framework/hfc/CEfResourceManager.h"
#include "framework/services/CLogManager.h"
#include "platform/core/PlatUtf8.h"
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

// The further rows of a long line start past its stamp, under the line's
// text.
constexpr int kTimeStampColumns = static_cast<int>(CLogManager::kStampSize);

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

std::vector<std::string> CStatusLogLayer::WrapLine(const std::string& line, int columns, int indent)
{
    std::vector<std::string> rows;
    if (columns <= indent)
        return {line};
    std::string rest = line;
    std::string lead;  // the indent of the rows after the first
    for (;;) {
        const size_t room = static_cast<size_t>(columns) - lead.size();
        if (rest.size() <= room) {
            rows.push_back(lead + rest);
            return rows;
        }
        // The last blank that fits, past the time stamp on the first row.
        size_t cut = std::string::npos;
        const size_t from = lead.empty() ? static_cast<size_t>(indent) : 0;
        for (size_t i = room; i > from; --i) {
            if (rest[i] == ' ') {
                cut = i;
                break;
            }
        }
        size_t next = cut;
        if (cut == std::string::npos) {
            // No blank: the row ends where it is full, at a character's start.
            cut = PlatUtf8CutLength(rest.data(), rest.size(), room);
            if (cut == 0)
                cut = room;
            next = cut;
        }
        rows.push_back(lead + rest.substr(0, cut));
        while (next < rest.size() && rest[next] == ' ')
            ++next;
        rest.erase(0, next);
        lead.assign(static_cast<size_t>(indent), ' ');
        if (rest.empty())
            return rows;
    }
}

void CStatusLogLayer::UpdateLog()
{
    CLogManager* log = g_sGlobal.pLogManager;
    const int columns = kStatusLogFirstLine.iChars;
    // From the newest line back, as many as fit whole; each line is at
    // least one row, so at most nine are read.
    std::vector<std::string> rows;
    char text[kReadSize];
    for (int n = 0; n < kLineCount && log != nullptr && log->GetLog(text, kReadSize, n); ++n) {
        std::vector<std::string> wrapped = WrapLine(text, columns, kTimeStampColumns);
        if (rows.size() + wrapped.size() > static_cast<size_t>(kLineCount)) {
            // An older line that does not fit whole leaves its row empty
            // at the top: the newest line stays at the bottom.
            rows.insert(rows.begin(), static_cast<size_t>(kLineCount) - rows.size(), std::string());
            break;
        }
        rows.insert(rows.begin(), wrapped.begin(), wrapped.end());
    }
    // Only the rows whose text changed are drawn again; while the log is
    // shorter than the page, the rows below its newest line stay empty.
    for (int i = 0; i < kLineCount; ++i) {
        if (m_apLine[i] == nullptr)
            continue;
        const std::string& row = static_cast<size_t>(i) < rows.size() ? rows[static_cast<size_t>(i)] : std::string();
        m_apLine[i]->SetPtrValue(const_cast<char*>(row.c_str()), true);
    }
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
