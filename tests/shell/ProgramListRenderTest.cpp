// The program list as a musician sees it while working in it: a Shift
// selection, a drag resting on a cell with its drop mark and the drag
// image, the name display typing, and the information dialog opened from
// the list. With TL2_RENDER_DIR set each picture is written there as a PNG
// to look at; without it the checks of what is shown still run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "platform/qt/PlatDialog.h"
#include "platform/qt/PlatDrag.h"
#include "shell/CModalDialog.h"
#include "shell/CProgramInfoDialog.h"
#include "tests/support/PixelSupport.h"
#include "tests/support/PngFile.h"
#include "tests/support/ProgramListEnv.h"

using namespace shelltest;

namespace {

std::string RenderPath(const std::string& name)
{
    const char* dir = std::getenv("TL2_RENDER_DIR");
    return dir != nullptr ? std::string(dir) + "/" + name + ".png" : std::string();
}

class ProgramListRenderTest : public ProgramListEnv {
protected:
    void TearDown() override
    {
        PlatDragSetTracker(nullptr);
        ProgramListEnv::TearDown();
    }
};

}  // namespace

TEST_F(ProgramListRenderTest, ASelectionADragOverACellTheDragImageAndTheTypingNameDisplay)
{
    // The factory library in a window of its own, in the fixture's place:
    // the test platform finds a window by its place.
    m_pWindow->CHfcWindow::Destroy();
    m_pWindow = nullptr;
    m_pList = nullptr;
    Deliver();
    CLibraryWindow* window = Made();
    ASSERT_TRUE(window->loadPresetData(0));
    window->Show();
    window->Activate();
    Settle();
    CProgramListLayer* list = window->GetProgramListLayer();
    // A Shift selection of 004 to 009.
    int x = 0;
    int y = 0;
    CellPoint(3, &x, &y, list);
    list->OnHfcMouseLButtonDown(nullptr, x, y, 0);
    list->OnHfcMouseLButtonUp(nullptr, x, y, 0);
    CellPoint(8, &x, &y, list);
    list->OnHfcMouseLButtonDown(nullptr, x, y, 1);
    list->OnHfcMouseLButtonUp(nullptr, x, y, 1);
    Settle();
    Render(window, "programlist-selection");

    // The selection dragged to rest on 015: its drop mark, and the drag
    // image as the pointer carries it.
    CHfcBmp dragImage;
    bool marked = false;
    PlatDragSetTracker([&](PlatDragSession* session) -> uint32_t {
        int tx = 0;
        int ty = 0;
        CellPoint(14, &tx, &ty, list);
        PlatDragSimulate(session, window->GetPlatWindow(), PlatDragStep::Enter, tx, ty + 37, 0, kPlatDropAll);
        PlatDragSimulate(session, window->GetPlatWindow(), PlatDragStep::Move, tx + 1, ty + 37, 0, kPlatDropAll);
        Tick();
        marked = (list->GetCellFlag(14) & CProgramListLayer::kCellDropTarget) != 0;
        Render(window, "programlist-drag-over");
        RenderDetail(window, "programlist-drag-over-detail", 0, 160, 420, 120);
        PlatDragSimulate(session, window->GetPlatWindow(), PlatDragStep::Leave, 0, 0, 0, kPlatDropAll);
        return 0;
    });
    CellPoint(5, &x, &y, list);
    list->OnHfcMouseLButtonDown(nullptr, x, y, 0);
    list->OnHfcMouseMove(nullptr, x + 4, y, 0);
    list->OnHfcMouseLButtonUp(nullptr, x + 4, y, 0);
    PlatDragSetTracker(nullptr);
    EXPECT_TRUE(marked);
    // Nothing dropped: the selection stays.
    for (int i = 3; i <= 8; ++i)
        EXPECT_TRUE(list->GetCellFlag(i) & CProgramListLayer::kCellSelected) << i;

    CHfcOffscreenContext image(list->GetCellWidth() + 1, 13);
    list->PaintDragImage(&image, 5, false);
    if (!RenderPath("programlist-drag-image").empty()) {
        EXPECT_TRUE(WritePngFile(RenderPath("programlist-drag-image"), *pixeltest::Enlarged(*image.GetBmp(), 3)));
    }
    CHfcOffscreenContext favourite(49, 13);
    list->PaintDragImage(&favourite, 0, true);
    if (!RenderPath("programlist-drag-favourite").empty()) {
        EXPECT_TRUE(
            WritePngFile(RenderPath("programlist-drag-favourite"), *pixeltest::Enlarged(*favourite.GetBmp(), 3)));
    }

    // The name display typing, then a press on the list ends the typing.
    ASSERT_TRUE(list->GetNameDisplay()->EnterEdit(nullptr));
    Settle();
    Render(window, "programlist-name-typing");
    RenderDetail(window, "programlist-name-typing-detail", 0, 80, 480, 80);
    CellPoint(20, &x, &y, list);
    list->OnHfcMouseLButtonDown(nullptr, x, y, 0);
    list->OnHfcMouseLButtonUp(nullptr, x, y, 0);
    EXPECT_FALSE(list->GetNameDisplay()->IsEditing());

    // The information dialog of 021, as "I" opens it.
    std::string shown;
    PlatScriptPushDialog(CModalDialog::kCommandCancel, [&](void* context) {
        auto* dialog = static_cast<PlatDialog*>(context);
        shown = PlatGetDialogItemText(dialog, CModalDialog::kSignature, CProgramInfoDialog::kItemName);
        if (!RenderPath("programlist-information").empty()) {
            EXPECT_TRUE(PlatSaveDialogImage(dialog, RenderPath("programlist-information")));
        }
    });
    list->OnHfcKeyChar(nullptr, 'i', 0);
    CProgram* program = window->GetBankList()->GetProgramList()->GetProgram(20);
    EXPECT_EQ(shown, program->GetProgramName());
}
