#pragma once
// The program-information dialog of the program list: the name, category,
// programmer and comment of one program, or of several at once (a field the
// selected programs do not share starts empty).

#include <cstdint>

#include "shell/CModalDialog.h"

// The record the dialog shows and fills; each flag says the field holds a
// value (clear: several programs are edited and they differ).
struct tagProgramInformation {
    char szName[9];
    bool bName;
    int32_t iCategory;
    bool bCategory;
    char szProgrammer[25];
    bool bProgrammer;
    char szComment[65];
    bool bComment;
};

class CProgramInfoDialog : public CModalDialog {
public:
    static constexpr int32_t kItemName = 1020;
    static constexpr int32_t kItemProgrammer = 1017;
    static constexpr int32_t kItemCategory = 1021;
    static constexpr int32_t kItemComment = 1019;
    static constexpr int32_t kNumCategories = 16;
    // Results besides OK (1) and Cancel (-1): a text held a character
    // outside single bytes, and the record was left as it was.
    static constexpr int32_t kResultNotSingleByte = 2;

    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "DialogProgramInfo"; }
    void OnInitialize(void* userData) override;
    void OnEvent(uint32_t command, int32_t param, void* userData) override;

private:
    tagProgramInformation* m_pInfo = nullptr;
};
