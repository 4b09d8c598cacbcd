// The pages the editor hands its library windows: a new library window gets
// the global page's frame and both sheets, and the program list opens the
// program editor of the program asked for, once.
#include <gtest/gtest.h>

#include "pages/CGlobalEditLayer.h"
#include "pages/CProgramEditWindow.h"
#include "shell/CLibraryWindow.h"
#include "shell/CProgramListLayer.h"
#include "shell/LibraryPageFactory.h"
#include "tests/support/LibraryWindowEnv.h"

namespace {

class EditorPageFactoryTest : public shelltest::LibraryWindowEnv {
protected:
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        FillEditorPageFactory(&m_sFactory);
        SetLibraryPageFactory(&m_sFactory);
    }
    void TearDown() override
    {
        LibraryWindowEnv::TearDown();
        SetLibraryPageFactory(nullptr);
    }
    tagLibraryPageFactory m_sFactory{};
};

}  // namespace

TEST_F(EditorPageFactoryTest, ALibraryWindowGetsTheGlobalPageAndOpensProgramEditors)
{
    CLibraryWindow* library = OpenNew();
    ASSERT_NE(library, nullptr);
    library->ChangeCurrentPage(1, false);
    Settle();
    EXPECT_NE(dynamic_cast<CGlobalEditLayer*>(library->GetGlobalEditLayer()), nullptr);
    EXPECT_NE(library->GetGlobalPageLayer(0), nullptr);
    EXPECT_NE(library->GetGlobalPageLayer(1), nullptr);
    library->ChangeCurrentPage(0, false);
    Settle();

    CProgramListLayer* list = library->GetProgramListLayer();
    ASSERT_NE(list, nullptr);
    list->OpenEditWindow(5);
    Settle();
    auto* editor = dynamic_cast<CProgramEditWindow*>(list->GetEditWindow(5));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetProgramIndex(), 5);
    EXPECT_NE(editor->GetPage(), nullptr);
    // Asked again, the same window comes forward.
    list->OpenEditWindow(5);
    EXPECT_EQ(list->GetEditWindow(5), editor);
}
