// The scripted-answers scope of the tests.
#include "tests/support/CScriptedUi.h"

#include "framework/hfc/HfcString.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CTNWResource.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatScript.h"

#include <gtest/gtest.h>

#include <cstring>

// Puts the prompt script into a known state for one test and checks afterwards what the user would
// have seen. The constructor and destructor bracket the test, so the expectation functions must
// run while the object lives, before its reset. LogLines supplies the log text that these
// functions take, and the three public ones differ only in the file detail they hand to
// ExpectShown, which does the comparing.
CScriptedUi::CScriptedUi()
{
    EXPECT_TRUE(PlatEventLoopInitialise());
    PlatScriptSetEnabled(true);
    PlatScriptReset();
    PlatScriptSetFailureHandler([](const std::string& d) { ADD_FAILURE() << d; });
}

CScriptedUi::~CScriptedUi()
{
    // Checked before the reset, which empties the queue and would hide an answer left over.
    EXPECT_EQ(PlatScriptPending(), 0u) << "an answer queued for a prompt was not taken";
    PlatScriptReset();
    PlatScriptSetFailureHandler(nullptr);
    PlatScriptSetEnabled(false);
}

std::vector<std::string> LogLines(CLogManager& log, int count)
{
    std::vector<std::string> lines;
    // Counts down to the newest line at 0: count 3 asks for 2, 1, 0. Lines the log does not have
    // are skipped, so the result can be shorter than count.
    for (int i = count - 1; i >= 0; --i) {
        char buf[CLogManager::kLineSize];
        if (log.GetLog(buf, sizeof buf, i)) {
            // "hh:mm:ss  text"
            const char* text = std::strstr(buf, "  ");
            // Cuts after the first double space, so "12:34:56  Saved" gives "Saved"; a line
            // without one is kept whole.
            lines.emplace_back(text != nullptr ? text + 2 : buf);
        }
    }
    return lines;
}

namespace {

// True for the operations that read a file: a file of theirs that fails is
// named in the log before its box.
bool Reads(const std::string& operation)
{
    // rfind with position 0 matches only at the start: "LoadBank" counts as reading, "Reload" does
    // not.
    for (const char* prefix : {"Open", "Load", "Import"})
        if (operation.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// detail: under the error's text in the box; detailLog: the file's line,
// before the operation's line for an operation that reads, else after it.
void ExpectShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                 const std::string& error, const std::string& detail, const std::string& detailLog)
{
    auto text = [&](const std::string& key) { return strings.GetLocalizedString(key).toStdString(); };
    std::vector<PlatScriptPrompt> alerts;
    for (const PlatScriptPrompt& p : PlatScriptPrompts())
        if (p.eKind == PlatScriptKind::Alert)
            alerts.push_back(p);
    // ASSERT leaves this function when the count is wrong, which keeps alerts[0] below from
    // reading an empty vector.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].sTitle, text("Title" + operation));
    EXPECT_EQ(alerts[0].sMessage, detail.empty() ? text(error) : text(error) + "\n\n" + detail);
    EXPECT_FALSE(text(error).empty()) << error << " has no text";
    EXPECT_EQ(alerts[0].iIcon, static_cast<int32_t>(PlatAlertIcon::Caution));
    std::vector<std::string> expected = {text("TitleLog" + operation) + " : " + text(error + "Log")};
    if (!detailLog.empty() && Reads(operation))
        expected.insert(expected.begin(), "Can not open file " + detailLog + ".");
    else if (!detailLog.empty())
        expected.push_back(detailLog);
    // Compares the whole list, so an extra, missing or misplaced line fails too.
    EXPECT_EQ(logLines, expected);
    // A text that is empty on both sides would pass the comparisons above, hence these separate
    // checks.
    EXPECT_FALSE(text("TitleLog" + operation).empty());
    EXPECT_FALSE(text(error + "Log").empty());
}

}  // namespace

void ExpectErrorShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                      const std::string& error)
{
    ExpectShown(strings, logLines, operation, error, "", "");
}

void ExpectReadErrorShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                          const std::string& error, const std::string& name)
{
    // The reason goes to the log line only; the box shows just the quoted name.
    const std::string reason = strings.GetLocalizedString(error + "Log").toStdString();
    ExpectShown(strings, logLines, operation, error, "\"" + name + "\"", "\"" + name + "\": " + reason);
}

void ExpectFileErrorShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                          const std::string& error, const std::string& name, const std::string& reasonKey,
                          const std::string& fill)
{
    if (reasonKey.empty()) {
        ExpectShown(strings, logLines, operation, error, "\"" + name + "\"", "\"" + name + "\"");
        return;
    }
    const juce::String filled = HfcStringFromUtf8(fill);
    // The one fill serves whichever placeholder the text has.
    juce::String reason = strings.GetLocalizedString(reasonKey).replace("{folder}", filled).replace("{error}", filled);
    ASSERT_TRUE(reason.isNotEmpty()) << reasonKey << " has no text";
    const std::string said = "\"" + name + "\": " + reason.toStdString();
    // The box text gets its full stop here. For a reading operation ExpectShown adds the log
    // line's own, and for others the log line has none: "a.bin": Disk full. in the box, "a.bin":
    // Disk full in the log.
    ExpectShown(strings, logLines, operation, error, said + ".", said);
}
